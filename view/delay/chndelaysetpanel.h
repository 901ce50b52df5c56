#pragma once

#include <QWidget>
#include <optional>

class CheckButtonBinding;
class DelayGroupSelPanel;
class DelayUnitConver;
class DoubleSpinBox;
class DoubleSpinBoxBinding;
class QPushButton;
class QSlider;
class SliderBinding;
class SpinBox;
class SpinBoxBinding;

// The delay controls of one output channel on the delay page:
//   row 1: the channel button (number and speaker type; lit while the last delay edit moved
//          this channel), the delay group, the polarity;
//   row 2: mute, the delay as slider (hundredths of a ms), box in ms and box in cm.
// The three delay controls, mute and polarity are bound to the model; the boxes and the
// slider therefore show round(ms x 100) and round(ms x 34 cm). The channel's DelayUnitConver
// follows every entry in the unit it was made in. A delay edit is reported with delayChanged()
// so that the page can move the channel's delay group by as much.
class ChnDelaySetPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChnDelaySetPanel(int chnId, QWidget* parent = nullptr);
    ~ChnDelaySetPanel() override;

    int chnId() const { return m_chnId; }
    // The channel's delay group, -1 for none.
    int delayGroup() const;
    DelayGroupSelPanel* groupSelector() const { return m_groupSel; }
    void setChnBtnChecked(bool checked);
    bool isChnBtnChecked() const;

    // Moves the delay by deltaMs (clamped to 0..15 ms) and writes it; for the members of a
    // delay group that an edit of another channel moved.
    void applyDelayChange(double deltaMs);
    // Sets the delay to ms (clamped to 0..15 ms) and writes it.
    void setDelayMs(double ms);

    void resizeContents();
    // From now on the controls take no more edits: a page going away stops here, so that a
    // box committing its typed text as it loses the focus writes nothing and reports nothing.
    void freeze();

signals:
    // The user changed this channel's delay by deltaDelay ms (after it has been written).
    void delayChanged(int chnId, int group, qreal deltaDelay);
    void phaseChanged(int chnId, int phase);
    // enable: the output plays.
    void muteChanged(int chnId, bool enable);

public slots:
    // Redraws every control from the model, with signals blocked.
    void syncDisplay();
    // The bindings have written the new state; these keep icon and text and report it.
    void doMuteBtnClicked(bool checked);
    void doPhaseBtnClicked(bool checked);
    // A delay edit of the slider (hundredths of a ms), the cm box or the ms box has been
    // written: the converter follows and the change is reported.
    void doMsSliderValueChanged(int value);
    void doCmSpinValueChanged(int cm);
    void doMsSpinValueChanged(double ms);
    void doPhaseChanged(int chnId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void updateTexts();
    void fitChannelText();
    void reportDelayEdit();
    void writeConverter();

    const int m_chnId;
    DelayUnitConver* m_conv;
    QPushButton* m_chBtn;
    DelayGroupSelPanel* m_groupSel;
    QPushButton* m_phaseBtn;
    QPushButton* m_muteBtn;
    int m_iconMuted = -1; // the state the mute icon shows, -1 before the first
    QSlider* m_slider;
    DoubleSpinBox* m_msBox;
    SpinBox* m_cmBox;
    SliderBinding* m_sliderBinding = nullptr;
    DoubleSpinBoxBinding* m_msBinding = nullptr;
    SpinBoxBinding* m_cmBinding = nullptr;
    CheckButtonBinding* m_muteBinding = nullptr;
    CheckButtonBinding* m_phaseBinding = nullptr;
    // The delay before the edit being reported, from the binding's edited(); empty between
    // edits.
    std::optional<double> m_delayBeforeEdit;
};
