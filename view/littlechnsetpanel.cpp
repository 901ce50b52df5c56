/*
 * Ties a percentage box and an on/off button to the gain and switch parameters of one mixer
 * cross-point. Edits reach the model through two bindings, while the button's toggled signal first
 * moves the box to the remembered level or to 0. Redraws come back through shownLevel(), which
 * shows the minimum while the switch is off but still notes the stored level for the next
 * switch-on.
 */
#include "littlechnsetpanel.h"

#include "datamanager.h"
#include "parambinding.h"
#include "spinbox.h"
#include "uiscale.h"

#include <QToolButton>

namespace {

// Remembered levels of a cross-point never shown above 0 %.
constexpr int AnalogueStartPercent = 100;
constexpr int DigitalStartPercent = 63;

} // namespace

LittleChnSetPanel::LittleChnSetPanel(int input, int chn, int kind, const QColor& color,
                                     QWidget* parent)
    : QWidget(parent)
    , m_input(input)
    , m_chn(chn)
    , m_kind(kind)
    , m_remembered(kind == 0 || kind == 1 ? AnalogueStartPercent : DigitalStartPercent)
    , m_box(new SpinBox(this))
    , m_btn(new QToolButton(this))
{
    m_box->setObjectName(QStringLiteral("levelBox"));
    m_box->setSuffix(QStringLiteral("%"));
    m_box->setAlignment(Qt::AlignCenter);
    m_box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_box->setRange(0, 100);
    m_box->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);")
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    m_btn->setObjectName(QStringLiteral("switchBtn"));
    m_btn->setCheckable(true);
    // Tab reaches the button, but clicking it does not take the focus from another control.
    m_btn->setFocusPolicy(Qt::TabFocus);
    // The button lies over the right end of the box and must be on top to be seen and clicked.
    m_btn->raise();

    // Before the switch's binding: the level goes out ahead of the on/off state.
    connect(m_btn, &QToolButton::toggled, this, &LittleChnSetPanel::doTBtnClicked);

    // The key is worked out at each call, not stored, so a later setKind() redirects both bindings
    // without rebuilding them.
    const auto key = [this](ParamKey::Kind k) {
        return KeyRef([this, k] { return ParamKey::mix(k, m_chn, m_input, m_kind); });
    };
    m_levelBinding = Bind::percentBox(m_box, key(ParamKey::MixGain));
    m_levelBinding->setShownAs([this](double dB) { return shownLevel(dB); });
    m_onBinding = Bind::checkButton(m_btn, key(ParamKey::MixOn));
    // The level shows 0 % while off, so it follows the switch as well.
    connect(m_onBinding, &ParamBinding::edited, m_levelBinding, &ParamBinding::sync);
    // Repeated now that both bindings exist: until m_onBinding is set, shownLevel() takes the
    // cross-point as off.
    m_levelBinding->sync();

    resizeContents();
}

// Besides converting for display, this updates m_remembered. With -15 dB stored and the switch
// off, 63 is remembered and the range's minimum returned, so the box shows 0 %. A stored level of
// 0 % leaves the remembered one alone.
double LittleChnSetPanel::shownLevel(double dB)
{
    if (!m_levelBinding)
        return dB;
    const ParamRange range = m_levelBinding->model()->range(m_levelBinding->key());
    const int p = PercentSpinBoxBinding::percentOf(dB, range);
    if (p != 0)
        m_remembered = p;
    const bool on = m_onBinding && m_onBinding->model()->value(m_onBinding->key()) != 0.0;
    return on ? dB : range.min;
}

void LittleChnSetPanel::setRowName(const QString& rowName)
{
    const int n = m_chn + 1;
    m_box->setAccessibleName(tr("%1 to Output %2 level").arg(rowName).arg(n));
    m_btn->setAccessibleName(tr("%1 to Output %2 on").arg(rowName).arg(n));
}

void LittleChnSetPanel::resizeContents()
{
    setFixedSize(UiScale::w(105), UiScale::h(30));
    m_box->setGeometry(0, 0, width(), height());
    m_btn->setGeometry(UiScale::w(85), UiScale::h(2), UiScale::w(17), UiScale::h(10));
    QFont font = UiScale::scaledFont(12);
    font.setBold(true);
    m_box->setFont(font);
}

void LittleChnSetPanel::syncDisplay()
{
    m_onBinding->sync();
    m_levelBinding->sync();
}

void LittleChnSetPanel::doValueChanged(int p)
{
    m_box->setValue(p);
}

// With the box at 70, switching off remembers 70 and sets 0; switching on sets 70 again.
void LittleChnSetPanel::doTBtnClicked(bool on)
{
    // Not blocked: the level is sent as the user would set it.
    if (on) {
        m_box->setValue(m_remembered);
        return;
    }
    // Must run before the box is cleared. A box already at 0 keeps the earlier remembered level,
    // so switching on does not bring back silence.
    if (m_box->value() != 0)
        m_remembered = m_box->value();
    m_box->setValue(0);
}
