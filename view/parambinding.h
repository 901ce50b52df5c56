#pragma once

#include "datamanager.h"
#include "paramkey.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <type_traits>

class QAbstractButton;
class QAbstractSlider;
class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class ParamBindingHub;
class QTimer;

// Which value a control shows: a fixed key, or a callable asked again on every redraw, for
// keys that follow the context (the selected channel, the current source).
class KeyRef
{
public:
    KeyRef(const ParamKey& key)
        : m_fn([key] { return key; })
    {
    }
    template <typename F, typename = std::enable_if_t<std::is_invocable_r_v<ParamKey, F> &&
                                                      !std::is_convertible_v<F, ParamKey>>>
    KeyRef(F fn)
        : m_fn(std::move(fn))
    {
    }
    ParamKey operator()() const { return m_fn(); }

private:
    std::function<ParamKey()> m_fn;
};

// Ties one control to one model value, the panel pattern done once:
// - sync() reads the value through DataManager and writes it into the control with the
//   control's signals blocked, so a redraw never produces an edit. It runs on its own when
//   DataManager announces a change of the key (or the wildcard), after a load, and when the
//   selection or the source changes (keys may follow them); a panel's syncDisplay() calls
//   it for everything else;
// - an edit of the user goes to DataManager::setValue; the control then shows what the
//   model kept (a clamped value, or the old one when the model refused);
// - the control's limits, step and decimals come from DataManager::range() (in control units,
//   see the scale), set again whenever the key's range changes. setTakesRange(false) leaves
//   them to the panel;
// - setShownAs() puts a display rule between the model and the control (a master level of
//   -12.7 dB is shown as -12: whole dB by dropping the fraction);
// - after each edit of the user, edited() tells the panel what the value was before, for the
//   rules that join controls (a level moved on one strip moves its link group by as much).
// The binding is a child of the control and goes with it.
class ParamBinding : public QObject
{
    Q_OBJECT
public:
    ParamKey key() const { return m_key(); }
    void setKey(const KeyRef& key);
    // Control units per model unit: 10 for a slider in tenths of a dB.
    double scale() const { return m_scale; }
    void setTakesRange(bool on);
    // The value the control shows for a model value, in model units (before the scale).
    void setShownAs(std::function<double(double)> shownAs);
    DataManager* model() const { return m_model; }
    // v cut toward zero to steps of 10^-decimals, for the display rules that drop a fraction.
    // The unit keeps single-precision floats: -8.2 arrives as -8.1999998, which is -8.2 at the
    // shown precision, not -8.1; only a remainder above float rounding is dropped.
    static double towardZero(double v, int decimals);

signals:
    // The user's edit has gone to the model: before is the value the key had, requested the
    // value the control asked for (model units). Redraws never emit it.
    void edited(double before, double requested);

public slots:
    void sync();

protected:
    ParamBinding(QWidget* control, const KeyRef& key, double scale, DataManager* model);
    ~ParamBinding() override;
    // Whether the control shows the model value v, and writing v into it (signals are already
    // blocked). show() is called only when the control shows something else.
    virtual bool shows(double v) const = 0;
    virtual void show(double v) = 0;
    virtual void applyRange(const ParamRange& range) = 0;
    // An edit of the user that the control shows but that has not gone to the model yet:
    // sync() keeps showing it instead of the model's value.
    virtual std::optional<double> heldEdit() const { return std::nullopt; }
    // Called by the subclasses with the user's edit in model units.
    void edit(double v);
    QWidget* control() const { return m_control; }
    // The limits last applied (or the model's, when the binding takes no range).
    ParamRange currentRange() const;

private:
    friend class ParamBindingHub;
    void onParamChanged(const ParamKey& changed);

    QPointer<ParamBindingHub> m_hub;
    QPointer<QWidget> m_control;
    KeyRef m_key;
    double m_scale;
    QPointer<DataManager> m_model;
    bool m_takesRange = true;
    bool m_rangeApplied = false;
    ParamRange m_range;
    std::function<double(double)> m_shownAs;
};

// A slider (or dial, or scroll bar) showing round(value x scale).
class SliderBinding : public ParamBinding
{
    Q_OBJECT
public:
    SliderBinding(QAbstractSlider* slider, const KeyRef& key, double scale = 1.0,
                  DataManager* model = DataManager::instance());

protected:
    bool shows(double v) const override;
    void show(double v) override;
    void applyRange(const ParamRange& range) override;

private:
    QAbstractSlider* m_slider;
};

// An integer spin box (QSpinBox, the panels' SpinBox) showing round(value x scale).
class SpinBoxBinding : public ParamBinding
{
    Q_OBJECT
public:
    SpinBoxBinding(QSpinBox* box, const KeyRef& key, double scale = 1.0,
                   DataManager* model = DataManager::instance());

protected:
    bool shows(double v) const override;
    void show(double v) override;
    void applyRange(const ParamRange& range) override;

private:
    QSpinBox* m_box;
};

// An integer spin box showing the value as a whole percentage of the key's range: the
// minimum is 0 %, the maximum 100 %, linear in between (a mixer level of -40..0 dB: -10 dB
// shows 75 %, -12 dB 70 %). A value outside the range shows as 0 % or 100 % and is not
// written back; an edit of p % writes min + p / 100 x (max - min). The box's limits are 0..100.
class PercentSpinBoxBinding : public ParamBinding
{
    Q_OBJECT
public:
    PercentSpinBoxBinding(QSpinBox* box, const KeyRef& key,
                          DataManager* model = DataManager::instance());
    // The whole percentage of v within range (0 for a value that is not a number).
    static int percentOf(double v, const ParamRange& range);
    // The value of p % of range.
    static double valueOf(int percent, const ParamRange& range);

protected:
    bool shows(double v) const override;
    void show(double v) override;
    void applyRange(const ParamRange& range) override;

private:
    QSpinBox* m_box;
};

// A decimal spin box (QDoubleSpinBox, DSpinBox, DoubleSpinBox) showing value x scale.
class DoubleSpinBoxBinding : public ParamBinding
{
    Q_OBJECT
public:
    DoubleSpinBoxBinding(QDoubleSpinBox* box, const KeyRef& key, double scale = 1.0,
                         DataManager* model = DataManager::instance());

protected:
    bool shows(double v) const override;
    void show(double v) override;
    void applyRange(const ParamRange& range) override;

private:
    QDoubleSpinBox* m_box;
};

// A combo box: the current index is the value, or (ItemData) the item whose data equals the
// value is current ("-12 dB/Out" at index 1 carrying order 2).
class ComboBoxBinding : public ParamBinding
{
    Q_OBJECT
public:
    enum Mode
    {
        Index,
        ItemData
    };
    ComboBoxBinding(QComboBox* box, const KeyRef& key, Mode mode = Index,
                    DataManager* model = DataManager::instance());
    // The item shown for a value that has none (-1, no item, unless set).
    void setUnmatchedIndex(int index);
    // Steps of the user through a closed ComboBox (arrow keys, wheel) show their item at once
    // but reach the model only when the user stops: ms (real milliseconds, through the time
    // scale) after the last step, or at once on Return, focus loss or hiding. So stepping
    // over ten items writes one value, the last. A pick from the open list, an accessibility
    // pick and a change by the program are written at once. 0 (the default) writes every step.
    void setSettleDelay(int ms);
    // A step shown but not written yet.
    bool hasPendingStep() const { return m_pending.has_value(); }

protected:
    bool shows(double v) const override;
    void show(double v) override;
    void applyRange(const ParamRange&) override {}
    std::optional<double> heldEdit() const override { return m_pending; }

private:
    int indexOf(double v) const;
    void commitStep();
    QComboBox* m_box;
    Mode m_mode;
    int m_unmatched = -1;
    int m_settleMs = 0;
    QTimer* m_settle = nullptr;
    std::optional<double> m_pending;
};

// A check button (made checkable): checked = the value is above the key's minimum, or with
// Inverted checked = at the minimum ("checked = muted"). Checking writes the key's maximum,
// unchecking its minimum: 1 / 0 for flags, 180 / 0 degrees for the polarity. It reacts to
// toggled(), so a toggle through the accessibility interface acts exactly as a click.
class CheckButtonBinding : public ParamBinding
{
    Q_OBJECT
public:
    enum Sense
    {
        CheckedIsOn,
        Inverted
    };
    CheckButtonBinding(QAbstractButton* button, const KeyRef& key, Sense sense = CheckedIsOn,
                       DataManager* model = DataManager::instance());

protected:
    bool shows(double v) const override;
    void show(double v) override;
    void applyRange(const ParamRange&) override {}

private:
    bool checkedFor(double v) const;
    QAbstractButton* m_button;
    Sense m_sense;
};

// An exclusive button group whose checked button's id is the value (the source buttons:
// id = source index). It reacts to a button becoming checked, by click or by the
// accessibility toggle alike. A value without a button unchecks them all.
class ButtonGroupBinding : public ParamBinding
{
    Q_OBJECT
public:
    // owner is the widget that holds the buttons; the binding lives as long as it does.
    ButtonGroupBinding(QButtonGroup* group, QWidget* owner, const KeyRef& key,
                       DataManager* model = DataManager::instance());

protected:
    bool shows(double v) const override;
    void show(double v) override;
    void applyRange(const ParamRange&) override {}

private:
    QButtonGroup* m_group;
};

// A value that its owner widget draws itself instead of keeping a control for it (one cell of
// a large matrix painted as a whole). shows(v) tells whether the owner shows the model value v
// (after setShownAs()), show(v) makes it show v (the owner repaints); the owner's edits go
// to the model through request(), in model units.
class PaintedBinding : public ParamBinding
{
    Q_OBJECT
public:
    PaintedBinding(QWidget* owner, const KeyRef& key, std::function<bool(double)> shows,
                   std::function<void(double)> show, DataManager* model = DataManager::instance());
    // The user's edit: written to the model, then shown as the model kept it.
    void request(double v) { edit(v); }
    // The key's range (the limits of the value shown).
    ParamRange range() const { return currentRange(); }

protected:
    bool shows(double v) const override { return m_shows(v); }
    void show(double v) override { m_show(v); }
    void applyRange(const ParamRange&) override {}

private:
    std::function<bool(double)> m_shows;
    std::function<void(double)> m_show;
};

// Short forms for panels: Bind::slider(ui->dbSlider, key, 10).
namespace Bind {
inline SliderBinding* slider(QAbstractSlider* s, const KeyRef& key, double scale = 1.0)
{
    return new SliderBinding(s, key, scale);
}
inline SpinBoxBinding* spinBox(QSpinBox* b, const KeyRef& key, double scale = 1.0)
{
    return new SpinBoxBinding(b, key, scale);
}
inline PercentSpinBoxBinding* percentBox(QSpinBox* b, const KeyRef& key)
{
    return new PercentSpinBoxBinding(b, key);
}
inline DoubleSpinBoxBinding* spinBox(QDoubleSpinBox* b, const KeyRef& key, double scale = 1.0)
{
    return new DoubleSpinBoxBinding(b, key, scale);
}
inline ComboBoxBinding* comboBox(QComboBox* b, const KeyRef& key,
                                 ComboBoxBinding::Mode mode = ComboBoxBinding::Index)
{
    return new ComboBoxBinding(b, key, mode);
}
inline CheckButtonBinding*
checkButton(QAbstractButton* b, const KeyRef& key,
            CheckButtonBinding::Sense sense = CheckButtonBinding::CheckedIsOn)
{
    return new CheckButtonBinding(b, key, sense);
}
inline ButtonGroupBinding* buttonGroup(QButtonGroup* g, QWidget* owner, const KeyRef& key)
{
    return new ButtonGroupBinding(g, owner, key);
}
} // namespace Bind
