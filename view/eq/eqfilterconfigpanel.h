#pragma once

#include <QFrame>

class DSpinBox;
class DoubleSpinBox;
class DoubleSpinBoxBinding;
class QSlider;
class SliderBinding;

// One column of the EQ row: the gain, frequency and Q of one band (0..30) of the selected
// channel, top to bottom:
//   vSlider  the gain in tenths of a dB (-120..120, steps of 5), shown truncated toward zero;
//            its tool tip tells the gain with two decimals ("Band 12: -8.25 dB");
//   freqSpin the centre frequency in whole Hz (20..20000);
//   qSpin    the Q (one decimal, steps of 0.1; the model keeps it in its limits).
// The controls are bound to the band's keys of the selected channel: an edit goes to the model,
// which applies it to the whole EQ group (relative gain and Q, each member clamped), and a
// redraw writes nothing. Touching the column (an edit, or keyboard focus on one of its controls)
// makes its band the focused one of every EQ widget; the focused column is marked.
class EqFilterConfigPanel : public QFrame
{
    Q_OBJECT
public:
    // band: the EQ band of the column, 0..30.
    explicit EqFilterConfigPanel(int band, QWidget* parent = nullptr);

    int band() const { return m_band; }
    bool isFocused() const { return m_focused; }
    // Marks the column as holding the focused band (repaints when it changes).
    void setFocused(bool focused);

    // Sizes and fonts for the current window scale.
    void resizeContents();

public slots:
    // The user's edits, after the bindings have written them: each makes the band the focused
    // one. v in the control's units (tenths of a dB, Hz, Q).
    void doSliderChanged(int v);
    void doGainSpinChanged(double v);
    void doFreqSpinChanged(double v);
    void doQSpinChanged(double v);
    // Redraws the three controls from the selected channel, with signals blocked.
    void syncDisplay();
    // Keyboard focus moving onto one of the column's controls focuses the band.
    void doFocusWidgetChanged(QWidget* old, QWidget* now);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void focusBand();
    // The slider's tool tip names the band and its gain as the unit holds it.
    void updateGainTip();
    bool owns(QWidget* w) const;

    const int m_band;
    bool m_focused = false;
    QSlider* m_vSlider;
    DoubleSpinBox* m_freqSpin;
    DSpinBox* m_qSpin;
    SliderBinding* m_gainBinding = nullptr;
    DoubleSpinBoxBinding* m_freqBinding = nullptr;
    DoubleSpinBoxBinding* m_qBinding = nullptr;
};
