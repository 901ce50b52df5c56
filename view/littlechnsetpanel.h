#pragma once

#include <QColor>
#include <QWidget>

class CheckButtonBinding;
class PercentSpinBoxBinding;
class QToolButton;
class SpinBox;

// One cross-point of the mixer: how much of an input (input index and source kind) reaches an
// output channel, as a percentage of the mixer's -40..0 dB (100 % is 0 dB, 0 % is -40 dB), and
// its on/off switch. A switched-off cross-point shows 0 %.
//
// Switching off first remembers the level shown, then writes 0 % (sent as -40 dB) and the off
// state; switching on writes the remembered level and the on state. The remembered level is
// the last non-zero one shown, at first 100 % on analogue rows and 63 % (-15 dB, the device's
// default for its digital pairs) on digital rows.
class LittleChnSetPanel : public QWidget
{
    Q_OBJECT
public:
    LittleChnSetPanel(int input, int chn, int kind, const QColor& color, QWidget* parent = nullptr);

    int input() const { return m_input; }
    int channel() const { return m_chn; }
    int kind() const { return m_kind; }
    // The row's source kind changed (analogue rows follow the source); the caller redraws.
    void setKind(int kind) { m_kind = kind; }
    int rememberedPercent() const { return m_remembered; }
    SpinBox* levelBox() const { return m_box; }
    QToolButton* switchButton() const { return m_btn; }

    // Names for assistive technology, from the row's shown name ("High 3").
    void setRowName(const QString& rowName);
    void resizeContents();

public slots:
    // Redraws level and switch from the model, with signals blocked.
    void syncDisplay();
    // Sets the level to p % as the user does; the binding sends it.
    void doValueChanged(int p);
    // The switch changed (click or accessibility toggle): the level is written first, see above.
    void doTBtnClicked(bool on);

private:
    double shownLevel(double dB);

    const int m_input;
    const int m_chn;
    int m_kind;
    int m_remembered;
    SpinBox* m_box;
    QToolButton* m_btn;
    PercentSpinBoxBinding* m_levelBinding = nullptr;
    CheckButtonBinding* m_onBinding = nullptr;
};
