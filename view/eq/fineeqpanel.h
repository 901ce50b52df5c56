#pragma once

#include <QFrame>
#include <QList>

class ComboBox;
class ComboBoxBinding;
class DSpinBox;
class DoubleSpinBox;
class OutputChannel;
class ParamBinding;
class QGridLayout;
class QLabel;
class QSlider;
class QStackedWidget;
class SliderBinding;
class SpinBox;

// Fine tuning of one EQ band of the selected channel, the band that has the focus across the EQ
// widgets (CurveManager::focusId). The page list picks what the band is:
//   " Fine EQ"    a peaking band: gain, frequency and Q, each as box and slider; the frequency
//                 slider covers the one-third-octave slot of the band's frequency;
//   " Allpass EQ" an all-pass band (its gain is unused): the band number, which moves the focus,
//                 its frequency and Q.
// The value controls are bound to the band's keys of the selected channel: an edit goes to the
// model (the whole EQ group, relative gain and Q, clamped per member), a redraw writes nothing.
class FineEqPanel : public QFrame
{
    Q_OBJECT
public:
    explicit FineEqPanel(QWidget* parent = nullptr);

    // The band shown, 0..30.
    int band() const { return m_band; }

    // Sizes and fonts for the current window scale; 153 x 189 at the design size.
    void resizeContents();

public slots:
    // Follows the focused band; -1 (no band) and the crossover bands leave the band shown.
    void doEqFilterIdChanged(int id);
    // The user's edits, after the bindings have written them (v in the control's units):
    // the page is redrawn, so that the twin control and the frequency slider's slot follow
    // also when the model kept another value.
    void doFreqSpinBoxChanged(double v);
    void doFreqSliderChanged(int v);
    void doDbSliderChanged(int v);
    void doDbSpinBoxChanged(double v);
    void doQSliderChanged(int v);
    void doQSpinBoxChanged(double v);
    void doQ2SpinBoxChanged(double v);
    void doFreq2SpinBoxChanged(double v);
    void doDspParamLoaded();
    // A new channel starts at band 0.
    void doSelectedChannelChanged(OutputChannel* chn);
    void doEqParamChanged();
    // Shows page index; the binding of the list has made the band peaking (0) or all-pass (1).
    void doComboBoxChanged(int index);
    // Band number n (1..31) chosen: band n - 1 gets the focus everywhere.
    void doBandSpinBoxChanged(int n);

protected:
    void changeEvent(QEvent* event) override;

private:
    void syncDisplay();
    void retranslate();
    void applyOwnLimits();
    void applyFreqWindow();
    template <typename Slot, typename Convert>
    void afterEdit(ParamBinding* binding, Slot slot, Convert convert);

    int m_band = 0;
    ComboBox* m_pageComboBox;
    QStackedWidget* m_stackedPage;
    QWidget* m_page1;
    QWidget* m_page2;
    QGridLayout* m_page1Layout;
    QGridLayout* m_page2Layout;
    DSpinBox* m_dbSpinBox;
    DoubleSpinBox* m_freqSpinBox;
    DSpinBox* m_qSpinBox;
    QSlider* m_dbSlider;
    QSlider* m_freqSlider;
    QSlider* m_qSlider;
    QLabel* m_dbLabel;
    QLabel* m_freqLabel;
    QLabel* m_qLabel;
    QLabel* m_bandLabel;
    QLabel* m_freq2Label;
    QLabel* m_q2Label;
    SpinBox* m_bandSpinBox;
    DoubleSpinBox* m_freq2SpinBox;
    DSpinBox* m_q2SpinBox;
    ComboBoxBinding* m_typeBinding = nullptr;
    QList<ParamBinding*> m_bindings;
};
