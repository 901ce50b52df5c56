#pragma once

#include <QFrame>

class ComboBox;
class ComboBoxBinding;
class DataManager;
class FilterEnableBtn;
class OutputChannel;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSlider;
class SliderBinding;
class SpinBox;
class SpinBoxBinding;

// One crossover filter of the channels being edited: the high-pass (band 31) or the low-pass
// (band 32). A title with the on/off button, then three rows: frequency (slider over the ISO
// third-octave centres, box in whole Hz), characteristic (Butterworth, Bessel, Linkwitz) and
// slope (-6 to -48 dB per octave, order 1..8; order 0 is "off"). Linkwitz-Riley filters
// have even orders only: with Linkwitz the slope controls offer 12, 24, 36 and 48 dB.
//
// It shows the selected channel's band; every edit goes through DataManager, which applies it
// to the whole EQ group. The frequency box and the characteristic controls are bound to their
// keys. The slope controls are not: while the filter is off they only choose the slope that
// switching on will send, so the device's order 0 must not be overwritten by them.
class FilterConfigPanel : public QFrame
{
    Q_OBJECT
public:
    // lowPass: edit band 32 instead of band 31.
    explicit FilterConfigPanel(bool lowPass, QWidget* parent = nullptr);

    int band() const { return m_band; }

    FilterEnableBtn* enableBtn() const { return m_enableBtn; }
    QSlider* freqSlider() const { return m_freqSlider; }
    SpinBox* freqSpinBox() const { return m_freqSpinBox; }
    QSlider* typeSlider() const { return m_typeSlider; }
    ComboBox* typeComboBox() const { return m_typeComboBox; }
    QSlider* slopeSlider() const { return m_slopeSlider; }
    ComboBox* slopeComboBox() const { return m_slopeComboBox; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* freqLabel() const { return m_freqLabel; }
    QLabel* characLabel() const { return m_characLabel; }
    QLabel* slopeLabel() const { return m_slopeLabel; }

    // Whether the slope shown has no filter of the characteristic shown (a unit holding
    // Linkwitz with an odd order): the box is marked and says what the curve draws.
    bool isSlopeMarked() const;

    // Sizes and fonts for the current window scale (designed for a 290 x 185 frame).
    void resizeContents();

public slots:
    // Redraws every control from the selected channel's band, with signals blocked.
    void syncDisplay();
    void doSelectedChannelChanged(OutputChannel* chn);
    // The slope controls follow one another; with the filter on the order is sent.
    void doSlopeComboBoxChanged(int index);
    void doSlopeSliderChanged(int index);
    // The characteristic controls: the bindings have sent the Q by now; the other control
    // follows.
    void doTypeComboBoxChanged(int index);
    void doTypeSliderChanged(int index);
    // The frequency box: the binding has sent the frequency; the slider follows.
    void doFreqSpinBoxChanged(int hz);
    // The frequency slider: index into the ISO third-octave table, sent as that frequency.
    void doFreqSliderChanged(int index);
    // On sends the slope the combo box shows, off sends order 0.
    void doEnableClicked(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void display(OutputChannel* chn);
    int characteristic() const;
    // Shows slope index on both slope controls, sends it while the filter is on.
    void chooseSlope(int index);
    void characteristicChosen();
    // Linkwitz offers even slopes only; marks an undefined slope the unit holds.
    void updateSlopeChoices();
    void setGridEnabled(bool on);
    void retranslate();

    const int m_band;
    DataManager* m_data;

    QHBoxLayout* m_titleLayout;
    QGridLayout* m_grid;
    QLabel* m_title;
    FilterEnableBtn* m_enableBtn;
    QLabel* m_freqLabel;
    QSlider* m_freqSlider;
    SpinBox* m_freqSpinBox;
    QLabel* m_characLabel;
    QSlider* m_typeSlider;
    ComboBox* m_typeComboBox;
    QLabel* m_slopeLabel;
    QSlider* m_slopeSlider;
    ComboBox* m_slopeComboBox;

    SpinBoxBinding* m_freqBinding = nullptr;
    SliderBinding* m_typeSliderBinding = nullptr;
    ComboBoxBinding* m_typeBoxBinding = nullptr;
};
