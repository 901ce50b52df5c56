#include "parambinding.h"

#include "combobox.h"
#include "outputchannel.h"
#include "timescale.h"
#include "undogesture.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHash>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Rounds to the nearest whole number, where a plain cast would cut off: a product that comes out
// as 56.9999 gives 57, not 56.
int toInt(double v)
{
    return int(std::lround(v));
}

} // namespace

// --- ParamBindingHub ----------------------------------------------------------------------

// The bindings of one model, told of its changes through one connection: a change reaches
// them as plain calls instead of one signal delivery each. The main page alone holds a few
// hundred bindings, and an A/B switch announces dozens of changes before its first packet.
class ParamBindingHub : public QObject
{
public:
    static ParamBindingHub* of(DataManager* model)
    {
        ParamBindingHub*& hub = hubs()[model];
        if (!hub)
            hub = new ParamBindingHub(model);
        return hub;
    }

    ~ParamBindingHub() override { hubs().remove(m_model); }

    void add(ParamBinding* b) { m_bindings.append(b); }
    void remove(ParamBinding* b)
    {
        const qsizetype i = m_bindings.indexOf(b);
        if (i < 0)
            return;
        if (m_depth > 0) {
            m_bindings[i] = nullptr; // the list is being walked: taken out afterwards
            m_holes = true;
        } else {
            m_bindings.removeAt(i);
        }
    }

private:
    explicit ParamBindingHub(DataManager* model)
        : QObject(model)
        , m_model(model)
    {
        connect(model, &DataManager::paramChanged, this,
                [this](const ParamKey& changed) { dispatch(changed); });
    }

    static QHash<const DataManager*, ParamBindingHub*>& hubs()
    {
        // Never destroyed: a hub may go with its model after the statics of the program.
        static auto* all = new QHash<const DataManager*, ParamBindingHub*>;
        return *all;
    }

    void dispatch(const ParamKey& changed)
    {
        // As with a signal: a binding made during the walk hears the next change, one
        // destroyed during it no more.
        ++m_depth;
        const qsizetype n = m_bindings.size();
        for (qsizetype i = 0; i < n; ++i)
            if (ParamBinding* b = m_bindings.at(i))
                b->onParamChanged(changed);
        if (--m_depth == 0 && m_holes) {
            m_bindings.removeAll(nullptr);
            m_holes = false;
        }
    }

    const DataManager* m_model;
    QList<ParamBinding*> m_bindings;
    int m_depth = 0;
    bool m_holes = false;
};

// --- ParamBinding -------------------------------------------------------------------------

ParamBinding::ParamBinding(QWidget* control, const KeyRef& key, double scale, DataManager* model)
    : QObject(control)
    , m_control(control)
    , m_key(key)
    , m_scale(scale)
    , m_model(model)
{
    if (!model)
        return;
    m_hub = ParamBindingHub::of(model);
    m_hub->add(this);
    connect(model, &DataManager::dspParamLoaded, this, &ParamBinding::sync);
    // Keys may follow the selection and the source.
    connect(model, &DataManager::selectedChannelChanged, this, &ParamBinding::sync);
    connect(model, &DataManager::sourceChanged, this, &ParamBinding::sync);
}

ParamBinding::~ParamBinding()
{
    if (m_hub)
        m_hub->remove(this);
}

double ParamBinding::towardZero(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    const double unit = std::pow(10.0, decimals);
    const double scaled = v * unit;
    const double nearest = std::round(scaled);
    // Float carries about seven significant digits; a remainder below that is the widening's.
    const double noise = std::max(1e-6, std::abs(scaled) * 1e-6);
    const double steps = std::abs(scaled - nearest) <= noise ? nearest : std::trunc(scaled);
    return steps / unit;
}

// The new key's range is not forgotten: sync() compares it with the applied one and sets it if it
// differs.
void ParamBinding::setKey(const KeyRef& key)
{
    m_key = key;
    sync();
}

void ParamBinding::setTakesRange(bool on)
{
    m_takesRange = on;
    // Forgets the applied range, so switching on sets the limits again even if they are unchanged,
    // and switching off makes currentRange() ask the model.
    m_rangeApplied = false;
    sync();
}

// The function affects the display alone; edit() writes the widget's value without passing it
// through.
void ParamBinding::setShownAs(std::function<double(double)> shownAs)
{
    m_shownAs = std::move(shownAs);
    sync();
}

// Prefers the range the widget was last set up with, so that conversions agree with its limits.
// Failing that, it is the model's range, or a default one without a model.
ParamRange ParamBinding::currentRange() const
{
    if (m_rangeApplied)
        return m_range;
    return m_model ? m_model->range(key()) : ParamRange{};
}

void ParamBinding::onParamChanged(const ParamKey& changed)
{
    if (key().matches(changed))
        sync();
}

void ParamBinding::sync()
{
    if (!m_control || !m_model)
        return;
    const ParamKey k = key();
    if (!DataManager::isKnown(k))
        return; // e.g. a key of the selected channel while none is selected
    const QSignalBlocker blocker(m_control);
    if (m_takesRange) {
        const ParamRange r = m_model->range(k);
        if (!m_rangeApplied || !(r == m_range)) {
            applyRange(r);
            m_range = r;
            m_rangeApplied = true;
        }
    }
    const double value = m_model->value(k);
    const std::optional<double> held = heldEdit();
    const double v = held ? *held : m_shownAs ? m_shownAs(value) : value;
    // Only a different value is written: a box being typed in keeps its text and cursor.
    if (!shows(v))
        show(v);
}

// The old value has to be read before the write, as listeners need it to work out the change. The
// key is fetched once, so both steps concern the same parameter. edited() carries the requested
// value, which may differ from the one the model kept.
void ParamBinding::edit(double v)
{
    if (!m_model)
        return;
    const ParamKey k = key();
    const double before = m_model->value(k);
    m_model->setValue(k, v);
    // Show what the model kept, also when it refused or clamped and so announced nothing.
    sync();
    emit edited(before, v);
}

// --- Slider -------------------------------------------------------------------------------

SliderBinding::SliderBinding(QAbstractSlider* slider, const KeyRef& key, double scale,
                             DataManager* model)
    : ParamBinding(slider, key, scale, model)
    , m_slider(slider)
{
    // Undoes the scale: with a scale of 10, position -55 is written as -5.5. this-> is needed
    // because the constructor's parameter hides the method scale().
    connect(slider, &QAbstractSlider::valueChanged, this,
            [this](int v) { edit(v / this->scale()); });
    UndoGesture::followSlider(slider);
    sync();
}

// Compares in whole slider units, so a value between two positions counts as shown: at scale 10,
// -5.52 rounds to -55 and a slider standing there is left alone.
bool SliderBinding::shows(double v) const
{
    return m_slider->value() == toInt(v * scale());
}

void SliderBinding::show(double v)
{
    m_slider->setValue(toInt(v * scale()));
}

void SliderBinding::applyRange(const ParamRange& range)
{
    // A step below half a unit would round to 0 and the keys would no longer move the slider. At
    // scale 10, a step of 0.5 gives 5, while 0.01 gives 1.
    const int step = std::max(1, toInt(range.step * scale()));
    m_slider->setRange(toInt(range.min * scale()), toInt(range.max * scale()));
    m_slider->setSingleStep(step);
    m_slider->setPageStep(step);
}

// --- Integer spin box ---------------------------------------------------------------------

SpinBoxBinding::SpinBoxBinding(QSpinBox* box, const KeyRef& key, double scale, DataManager* model)
    : ParamBinding(box, key, scale, model)
    , m_box(box)
{
    connect(box, &QSpinBox::valueChanged, this, [this](int v) { edit(v / this->scale()); });
    sync();
}

bool SpinBoxBinding::shows(double v) const
{
    return m_box->value() == toInt(v * scale());
}

void SpinBoxBinding::show(double v)
{
    m_box->setValue(toInt(v * scale()));
}

void SpinBoxBinding::applyRange(const ParamRange& range)
{
    m_box->setRange(toInt(range.min * scale()), toInt(range.max * scale()));
    m_box->setSingleStep(std::max(1, toInt(range.step * scale())));
}

// --- Percentage spin box ------------------------------------------------------------------

PercentSpinBoxBinding::PercentSpinBoxBinding(QSpinBox* box, const KeyRef& key, DataManager* model)
    : ParamBinding(box, key, 1.0, model)
    , m_box(box)
{
    // The range is looked up at each edit, since it may have changed after the connection was
    // made.
    connect(box, &QSpinBox::valueChanged, this,
            [this](int p) { edit(valueOf(p, currentRange())); });
    sync();
}

// Gives the value's place within the range: -7 in -20 to 6 is 13 of 26, hence 50. Values outside
// are clamped to 0 or 100. An empty range or a value that is not finite gives 0, which also avoids
// a division by zero.
int PercentSpinBoxBinding::percentOf(double v, const ParamRange& range)
{
    const double span = range.max - range.min;
    if (!std::isfinite(v) || !(span > 0.0))
        return 0;
    const double share = (std::clamp(v, range.min, range.max) - range.min) / span;
    return toInt(share * 100.0);
}

// The reverse of percentOf(), up to rounding: 50 in -20 to 6 gives -20 + 0.5 * 26 = -7.
double PercentSpinBoxBinding::valueOf(int percent, const ParamRange& range)
{
    return range.min + std::clamp(percent, 0, 100) / 100.0 * (range.max - range.min);
}

bool PercentSpinBoxBinding::shows(double v) const
{
    return m_box->value() == percentOf(v, currentRange());
}

void PercentSpinBoxBinding::show(double v)
{
    m_box->setValue(percentOf(v, currentRange()));
}

// The box runs from 0 to 100 whatever the parameter's limits are; those come in through
// currentRange() during conversion.
void PercentSpinBoxBinding::applyRange(const ParamRange&)
{
    m_box->setRange(0, 100);
    m_box->setSingleStep(1);
}

// --- Decimal spin box ---------------------------------------------------------------------

DoubleSpinBoxBinding::DoubleSpinBoxBinding(QDoubleSpinBox* box, const KeyRef& key, double scale,
                                           DataManager* model)
    : ParamBinding(box, key, scale, model)
    , m_box(box)
{
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { edit(v / this->scale()); });
    sync();
}

bool DoubleSpinBoxBinding::shows(double v) const
{
    // The box keeps its value rounded to its decimals.
    const double half = 0.5 * std::pow(10.0, -m_box->decimals());
    return std::abs(m_box->value() - v * scale()) < half;
}

void DoubleSpinBoxBinding::show(double v)
{
    m_box->setValue(v * scale());
}

void DoubleSpinBoxBinding::applyRange(const ParamRange& range)
{
    // Decimals first: the box rounds its limits to them. A scale of 10 needs one place less.
    m_box->setDecimals(std::max(0, range.decimals - toInt(std::log10(scale()))));
    m_box->setRange(range.min * scale(), range.max * scale());
    m_box->setSingleStep(range.step * scale());
}

// --- Combo box ----------------------------------------------------------------------------

ComboBoxBinding::ComboBoxBinding(QComboBox* box, const KeyRef& key, Mode mode, DataManager* model)
    : ParamBinding(box, key, 1.0, model)
    , m_box(box)
    , m_mode(mode)
{
    connect(box, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        // A disabled item (a group header, a choice the unit lacks) is never a value: a
        // program or an assistive tool that made it current gets the model's value back.
        if (!(m_box->model()->index(i, m_box->modelColumn(), m_box->rootModelIndex()).flags() &
              Qt::ItemIsEnabled)) {
            sync();
            return;
        }
        const double v = m_mode == Index ? double(i) : m_box->itemData(i).toDouble();
        const auto* stepped = qobject_cast<const ComboBox*>(m_box);
        if (m_settle && stepped && stepped->isStepping()) {
            m_pending = v;
            m_settle->start(TimeScale::scaled(m_settleMs));
            return;
        }
        m_pending.reset();
        if (m_settle)
            m_settle->stop();
        edit(v);
    });
    sync();
}

void ComboBoxBinding::setSettleDelay(int ms)
{
    m_settleMs = ms;
    if (ms <= 0) {
        commitStep();
        delete m_settle;
        m_settle = nullptr;
        return;
    }
    if (m_settle)
        return;
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    connect(m_settle, &QTimer::timeout, this, &ComboBoxBinding::commitStep);
    if (auto* box = qobject_cast<ComboBox*>(m_box))
        connect(box, &ComboBox::stepsEnded, this, &ComboBoxBinding::commitStep,
                Qt::UniqueConnection);
}

void ComboBoxBinding::commitStep()
{
    if (!m_pending)
        return;
    const double v = *m_pending;
    m_pending.reset();
    if (m_settle)
        m_settle->stop();
    edit(v);
}

void ComboBoxBinding::setUnmatchedIndex(int index)
{
    m_unmatched = index;
    sync();
}

// In Index mode the value is the item's position; otherwise the first item with equal data wins.
// With no match the fallback index is used if the list is long enough, so an empty box gives -1.
int ComboBoxBinding::indexOf(double v) const
{
    if (m_mode == Index) {
        const int i = toInt(v);
        if (i >= 0 && i < m_box->count())
            return i;
    } else {
        for (int i = 0; i < m_box->count(); ++i)
            if (m_box->itemData(i).toDouble() == v)
                return i;
    }
    return m_unmatched < m_box->count() ? m_unmatched : -1;
}

bool ComboBoxBinding::shows(double v) const
{
    return m_box->currentIndex() == indexOf(v);
}

void ComboBoxBinding::show(double v)
{
    m_box->setCurrentIndex(indexOf(v)); // a value without an item shows no item
}

// --- Check button -------------------------------------------------------------------------

CheckButtonBinding::CheckButtonBinding(QAbstractButton* button, const KeyRef& key, Sense sense,
                                       DataManager* model)
    : ParamBinding(button, key, 1.0, model)
    , m_button(button)
    , m_sense(sense)
{
    button->setCheckable(true);
    // toggled, not clicked: the accessibility toggle action calls toggle() and emits no click.
    connect(button, &QAbstractButton::toggled, this, [this](bool checked) {
        // The state is written as one end of the range, the maximum for on and the minimum for
        // off; Inverted swaps which check state means on.
        const bool on = m_sense == Inverted ? !checked : checked;
        const ParamRange r = currentRange();
        edit(on ? r.max : r.min);
    });
    sync();
}

// Anything above the minimum counts as on. With a range of 0 to 180, a value of 180 shows as
// checked, or as unchecked when inverted.
bool CheckButtonBinding::checkedFor(double v) const
{
    const bool on = v > currentRange().min;
    return m_sense == Inverted ? !on : on;
}

bool CheckButtonBinding::shows(double v) const
{
    return m_button->isChecked() == checkedFor(v);
}

void CheckButtonBinding::show(double v)
{
    m_button->setChecked(checkedFor(v));
}

// --- Painted value ------------------------------------------------------------------------

PaintedBinding::PaintedBinding(QWidget* owner, const KeyRef& key, std::function<bool(double)> shows,
                               std::function<void(double)> show, DataManager* model)
    : ParamBinding(owner, key, 1.0, model)
    , m_shows(std::move(shows))
    , m_show(std::move(show))
{
    // Possible only here, once both functions have been stored, since sync() relies on them.
    sync();
}

// --- Button group -------------------------------------------------------------------------

ButtonGroupBinding::ButtonGroupBinding(QButtonGroup* group, QWidget* owner, const KeyRef& key,
                                       DataManager* model)
    : ParamBinding(owner, key, 1.0, model)
    , m_group(group)
{
    // idToggled, not idClicked: the accessibility toggle checks a button without a click.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Changing the choice in an exclusive group toggles two buttons, the old one off and the
        // new one on. Only the second is an edit.
        if (checked)
            edit(id);
    });
    sync();
}

bool ButtonGroupBinding::shows(double v) const
{
    // checkedId() is -1 when no button is checked, so a value of -1 would pass as shown without
    // the second test.
    return m_group->checkedId() == toInt(v) && m_group->checkedButton();
}

void ButtonGroupBinding::show(double v)
{
    // sync() blocks the owner widget, not the group, so idToggled must be held back here or the
    // redraw would be written as an edit.
    const QSignalBlocker groupBlocker(m_group);
    if (QAbstractButton* b = m_group->button(toInt(v))) {
        const QSignalBlocker buttonBlocker(b);
        b->setChecked(true);
        return;
    }
    // No button for the value: none is checked.
    QAbstractButton* checked = m_group->checkedButton();
    if (!checked)
        return;
    const bool exclusive = m_group->exclusive();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for this
    // one step and then restored to what it was.
    m_group->setExclusive(false);
    const QSignalBlocker buttonBlocker(checked);
    checked->setChecked(false);
    m_group->setExclusive(exclusive);
}
