#pragma once

#include <QPointer>
#include <QWidget>

class ButtonGroupBinding;
class DataManager;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The main source: one checkable button per input the device has (HIGH-IN and LOW-IN, or AUX,
// always; SPDIF, BT and DSD when the device has them). The button ids are the source values
// 0 HIGH-IN, 1 LOW-IN, 2 BT, 3 SPDIF, 4 DSD: 0 and 1 are analogue, 2..4 digital.
//
// The sub source always belongs to the other class than the main source. Choosing a source of
// the sub source's class moves the sub source to the one last used of the other class; the
// panel remembers the last analogue (at first HIGH-IN) and the last digital (at first BT).
class SourceSelPanel : public QWidget
{
    Q_OBJECT
public:
    explicit SourceSelPanel(QWidget* parent = nullptr);

public slots:
    // Checks the current source's button, shows the buttons of the device's inputs, texts.
    void syncDisplay();
    // The user chose source id (by click or accessibility toggle alike): the source is set
    // (the button binding has done so already), then the sub source rule above.
    void doButtonGroupClicked(int id);
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QPointer<DataManager> m_data;
    QVBoxLayout* m_layout;
    QHBoxLayout* m_buttonRow;
    QLabel* m_title;
    QPushButton* m_lowBtn;
    QPushButton* m_highBtn;
    QPushButton* m_spdifBtn;
    QPushButton* m_btBtn;
    QPushButton* m_dsdBtn;
    QButtonGroup* m_group;
    ButtonGroupBinding* m_binding;
    int m_lastAnalogue = 0; // HIGH-IN
    int m_lastDigital = 2;  // BT
};
