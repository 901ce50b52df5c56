#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QStyleOptionSpinBox>
#include <QWidget>

class PaintedBinding;
class SpinBox;

// One cross-point of the mixer: how much of an input (input index and source kind) reaches an
// output channel, as a percentage of the mixer's -40..0 dB (100 % is 0 dB, 0 % is -40 dB), and
// its on/off switch. A switched-off cross-point shows 0 %.
//
// Switching off first remembers the level shown, then writes 0 % (sent as -40 dB) and the off
// state; switching on writes the remembered level and the on state. The remembered level is
// the last non-zero one shown, at first 100 % on analogue rows and 63 % (-15 dB, the device's
// default for its digital pairs) on digital rows.
//
// The page holds 352 of these, so a cross-point is a single widget that paints its level box
// and switch itself, in the look the style sheets give a spin box and a tool button inside a
// LittleChnSetPanel. Typing goes to one spin box shared by all cross-points, put over the
// level of the cross-point being edited while it has the focus:
//  - mouse: a click on the switch toggles it, a click elsewhere opens the editor; the wheel
//    steps the level by 1 % a notch (10 % with Ctrl);
//  - keys: Tab into a cross-point opens the editor; without it, Up / Down / Page Up / Page
//    Down step the level, Space toggles the switch, Return, F2 or a digit opens the editor.
//    In the editor Return commits (the editor stays), Escape drops the typed text and leaves
//    it, and leaving it by focus commits as a spin box does;
//  - assistive technology sees the level (a spin box with a value) and the switch (a
//    checkable button whose toggle acts as a click) as the cross-point's two children.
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
    QColor color() const { return m_color; }

    // What is shown: the level in percent ("75%") and the switch.
    int level() const { return m_level; }
    QString levelText() const;
    bool isOn() const { return m_on; }
    // Where the parts are, in the cross-point's coordinates: the level fills the cell, the
    // switch sits on it.
    QRect levelRect() const { return rect(); }
    QRect switchRect() const;
    // The shared editor while it edits this cross-point, else null.
    SpinBox* editor() const;
    // Names for assistive technology: the cross-point ("High 3 to Output 7"), its level
    // ("High 3 to Output 7 level") and its switch ("... on").
    QString crossPointName() const { return m_name; }
    QString levelName() const { return m_levelName; }
    QString switchName() const { return m_switchName; }

    // An edit of the user: the level in percent (0..100, clamped), the switch (acts as a
    // click when it changes the state), a step of the level.
    void editLevel(int p);
    void editSwitch(bool on);
    void stepLevel(int steps);
    // Opens the shared editor over the level, with the focus.
    void openEditor();

    // Names for assistive technology, from the row's shown name ("High 3").
    void setRowName(const QString& rowName);
    void resizeContents();

public slots:
    // Redraws level and switch from the model; never sends anything.
    void syncDisplay();
    // Sets the level to p % as the user does, and sends it.
    void doValueChanged(int p);
    // The switch changed (click, key or accessibility toggle): the level is written first,
    // see above, then the on/off state.
    void doTBtnClicked(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double shownLevel(double dB);
    void showLevel(int p);
    void showSwitch(bool on);
    void closeEditor(bool keepFocus);
    void placeEditor();
    QFont levelFont() const;
    // The look of the level box (levelPart) or of the switch in the current state.
    QPixmap partImage(bool levelPart) const;
    QStyleOptionSpinBox levelOption() const;

    const int m_input;
    const int m_chn;
    int m_kind;
    const QColor m_color;
    int m_remembered;
    int m_level = 0;
    bool m_on = false;
    // A level the user set while the cross-point is off: shown instead of 0 %.
    bool m_editedWhileOff = false;
    bool m_switching = false; // the switch sends its level
    bool m_pressedOnSwitch = false;
    int m_wheelRest = 0;
    QString m_name;
    QString m_levelName;
    QString m_switchName;
    PaintedBinding* m_levelBinding = nullptr;
    PaintedBinding* m_onBinding = nullptr;
};
