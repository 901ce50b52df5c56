#pragma once

#include "dialogcontent.h"

#include <QList>
#include <QPointer>

class DataManager;
class QGridLayout;
class QLabel;
class QPushButton;

// "Sub Setup": up to four of output channels 1..12 are chosen as subwoofers. "OK" makes them
// Subwoofer_1..Subwoofer_4 in channel order (a channel that already is a subwoofer keeps its
// crossover; a new one gets the subwoofer crossover defaults), turns subwoofers that are no
// longer chosen into NOTUSED and announces the chosen channels, so that the output row links
// them in group 9. Polarity and mute act on the chosen channels at once.
//
// A channel button is flat (green in the style sheet) while its channel is a subwoofer. The
// view keeps the checked buttons in the order they were checked; a fifth choice drops the
// oldest. Channels 13..16 of a 16-output device have no button and are never touched.
class SubSetView : public DialogContent
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 12;
    static constexpr int MaxSubwoofers = 4;

    explicit SubSetView(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize contentSize() const override;

    QPushButton* channelButton(int index) const { return m_chnBtns.value(index); }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* phaseButton() const { return m_phaseBtn; }
    QPushButton* muteButton() const { return m_muteBtn; }
    // The checked channel buttons' channels, oldest choice first.
    QList<int> checkedChannels() const;

public slots:
    // Rebuilds the checked list from the speaker types; runs whenever the view is shown.
    void syncDisplay();
    // A channel button changed its checked state (sender() is the button). Connected to
    // toggled(), so the accessibility toggle acts as a click does.
    void doBtnClicked();
    void doOKBtnClicked();
    void doPhaseBtnClicked();
    void doMuteBtnClicked();
    void resizeContents();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void setChecked(QPushButton* button, bool checked);
    int channelOf(const QPushButton* button) const;

    QPointer<DataManager> m_data;
    QGridLayout* m_layout;
    QLabel* m_tips;
    QList<QPushButton*> m_chnBtns;
    QPushButton* m_okBtn;
    QPushButton* m_phaseBtn;
    QPushButton* m_muteBtn;
    // Checked channel buttons in the order they were checked, at most four.
    QList<QPushButton*> m_checked;
};
