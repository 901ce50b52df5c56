#pragma once

#include <QFrame>
#include <QList>

class ComboBox;
class ComboBoxBinding;

// The speaker type of one output on the mixer page. Every speaker type but "NOTUSED" belongs
// to one output at most: a type another shown output holds is hidden from this list and
// cannot be chosen. Choosing a type applies it with its default crossover.
//
// All panels register themselves in one process-wide list, in output order, and leave it when
// destroyed; every assignment, load and speaker type change recomputes every list.
class MixSpeakerPanel : public QFrame
{
    Q_OBJECT
public:
    explicit MixSpeakerPanel(int chn, QWidget* parent = nullptr);
    ~MixSpeakerPanel() override;

    // The registered panels, in output order.
    static QList<MixSpeakerPanel*> panels();

    int channel() const { return m_chn; }
    ComboBox* box() const { return m_box; }
    // Whether the list offers the type code (a shown, selectable item).
    bool offers(int code) const;
    void resizeContents();

public slots:
    // Picks item index as the user does; the binding applies its type.
    void doSpeakerTypeChanged(int index);
    // Selects the channel's type and hides the types other outputs hold.
    void syncDisplay();

protected:
    void changeEvent(QEvent* event) override;

private:
    void fillItems();
    void retranslate();

    const int m_chn;
    ComboBox* m_box;
    ComboBoxBinding* m_binding = nullptr;
};
