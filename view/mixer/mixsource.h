#pragma once

#include <QFrame>

class ComboBox;
class ComboBoxBinding;
class QLabel;
class QVBoxLayout;

// The top-left corner of the mixer: "SOURCE" and the playing source, one of HIGH-IN, LOW-IN
// (AUX on devices with the two-channel AUX input), BT, SPDIF and DSD. SPDIF and DSD are greyed
// and cannot be chosen on devices without them.
class MixSource : public QFrame
{
    Q_OBJECT
public:
    explicit MixSource(QWidget* parent = nullptr);

    ComboBox* sourceBox() const { return m_box; }
    QLabel* label() const { return m_label; }
    // Whether item i can be chosen.
    bool isSelectable(int i) const;
    void resizeContents();

public slots:
    // Picks source item currIndex as the user does, unless it is greyed; the binding sets it.
    void doSourceBoxChanged(int currIndex);
    // Label, the five items with their selectable state, and the current source.
    void doDevChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    QVBoxLayout* m_layout;
    QLabel* m_label;
    ComboBox* m_box;
    ComboBoxBinding* m_binding = nullptr;
};
