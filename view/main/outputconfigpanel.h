#pragma once

#include <QFrame>
#include <optional>

class CheckButtonBinding;
class ComboBox;
class ComboBoxBinding;
class DSpinBox;
class DoubleSpinBoxBinding;
class LinkBtn;
class OutputChannel;
class QPushButton;
class QSlider;
class SliderBinding;

// The strip of one output channel in the row of the main page:
//   "Output n" (selects the channel), the output's on/off button, its link button;
//   the level as slider (tenths of a dB) and box (dB);
//   the speaker type, with the selection marker.
// Level, on/off and speaker type are bound to the model: an edit sends exactly its own packet,
// a redraw sends nothing. The rules that join strips (link groups, the joint EQ set) belong to
// AllOutputConfigPanel; a strip reports its level edits (volChanged) and its link changes.
class OutputConfigPanel : public QFrame
{
    Q_OBJECT
public:
    // index: the output channel, 0..15.
    explicit OutputConfigPanel(int index, QWidget* parent = nullptr);

    int index() const { return m_index; }
    LinkBtn* linkBtn() const { return m_linkBtn; }

    // Sizes and fonts for the current window scale.
    void resizeContents();

signals:
    void linkGroupChanged();
    void linkOnChanged();
    // The user moved this channel's level by change dB (after it has been written).
    void volChanged(int channel, float change);

public slots:
    // Redraws every control from the model, with signals blocked.
    void syncDisplay();
    // The on/off button changed (the binding has written level and flag): the level and
    // speaker controls are usable only while the output plays.
    void doDbEnableClicked(bool on);
    // Picks item index of the speaker type list as the user does; the binding writes its code.
    void doSpeakerTypeChanged(int index);
    void doSpeakerBoxSelected(bool selected);
    // A level edit of the slider (tenths of a dB) or the box (dB) has been written: reports
    // the change to the link group.
    void doDbSliderChanged(int tenths);
    void doDbVolChanged(double dB);
    void doOutputBtnClicked(bool checked);
    void doSelectedChnChanged(OutputChannel* chn);
    void doChnVolumeChanged(int chnId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildSpeakerTypes();
    void retranslate();
    void setLevelControlsEnabled(bool on);
    void reportLevelEdit(double requested);

    const int m_index;
    QPushButton* m_outputBtn;
    QPushButton* m_dbEnableBtn;
    LinkBtn* m_linkBtn;
    QSlider* m_dbSlider;
    DSpinBox* m_dbSpinBox;
    ComboBox* m_speakerBox;
    SliderBinding* m_sliderBinding = nullptr;
    DoubleSpinBoxBinding* m_spinBinding = nullptr;
    CheckButtonBinding* m_onBinding = nullptr;
    ComboBoxBinding* m_speakerBinding = nullptr;
    // The level before the edit being reported, from the binding's edited(); empty between
    // edits.
    std::optional<double> m_levelBeforeEdit;
};
