#include "littlechnsetpanel.h"

#include "crosspointaccessible.h"
#include "datamanager.h"
#include "parambinding.h"
#include "spinbox.h"
#include "uiscale.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QSignalBlocker>
#include <QStyleOptionSpinBox>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <algorithm>

namespace {

// Remembered levels of a cross-point never shown above 0 %.
constexpr int AnalogueStartPercent = 100;
constexpr int DigitalStartPercent = 63;
// One wheel notch, in eighths of a degree.
constexpr int WheelNotch = 120;

// The editor shared by all cross-points: a child of the one it edits (so the style sheet's
// rules for a spin box inside a LittleChnSetPanel reach it), hidden while none is edited.
QPointer<SpinBox> s_editor;

// Counts style changes: part of the names under which the parts' images are kept.
int s_lookGeneration = 0;

// Hidden stand-ins for the parts a cross-point paints: the style draws the level box and the
// switch for them, so the style sheet's rules apply as they would to real controls. They are
// never shown; the state drawn (enabled, focus, checked) comes with each paint.
struct Look
{
    QPointer<QSpinBox> box;
    QPointer<QToolButton> button;
};

const Look& lookFor(LittleChnSetPanel* cell)
{
    static Look look;
    if (!look.box || !look.button) {
        delete look.box;
        delete look.button;
        look.box = new QSpinBox(cell);
        look.box->setObjectName(QStringLiteral("levelBox"));
        look.box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        look.box->setFocusPolicy(Qt::NoFocus);
        look.box->hide();
        look.button = new QToolButton(cell);
        look.button->setObjectName(QStringLiteral("switchBtn"));
        look.button->setCheckable(true);
        look.button->setFocusPolicy(Qt::NoFocus);
        look.button->hide();
    }
    return look;
}

} // namespace

LittleChnSetPanel::LittleChnSetPanel(int input, int chn, int kind, const QColor& color,
                                     QWidget* parent)
    : QWidget(parent)
    , m_input(input)
    , m_chn(chn)
    , m_kind(kind)
    , m_color(color)
    , m_remembered(kind == 0 || kind == 1 ? AnalogueStartPercent : DigitalStartPercent)
{
    // Before anything can ask for this cross-point's interface: the accessibility cache keeps
    // the first interface made for an object.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&CrossPointAccessible::create);
        return true;
    }();
    Q_UNUSED(accessibleInstalled)

    // Keyboard users reach the level by Tab; clicks open the editor themselves, so a click on
    // the switch leaves the focus where it is, as it did for a tool button.
    setFocusPolicy(Qt::TabFocus);

    const auto key = [this](ParamKey::Kind k) {
        return KeyRef([this, k] { return ParamKey::mix(k, m_chn, m_input, m_kind); });
    };
    m_levelBinding = new PaintedBinding(
        this, key(ParamKey::MixGain),
        [this](double v) {
            return m_levelBinding &&
                   m_level == PercentSpinBoxBinding::percentOf(v, m_levelBinding->range());
        },
        [this](double v) {
            if (m_levelBinding)
                showLevel(PercentSpinBoxBinding::percentOf(v, m_levelBinding->range()));
        });
    m_onBinding = new PaintedBinding(
        this, key(ParamKey::MixOn),
        [this](double v) { return m_onBinding && m_on == (v > m_onBinding->range().min); },
        [this](double v) {
            if (m_onBinding)
                showSwitch(v > m_onBinding->range().min);
        });
    m_levelBinding->setShownAs([this](double dB) { return shownLevel(dB); });
    // The level shows 0 % while off, so it follows the switch as well.
    connect(m_onBinding, &ParamBinding::edited, m_levelBinding, &ParamBinding::sync);
    if (DataManager* data = m_levelBinding->model()) {
        connect(data, &DataManager::dspParamLoaded, this, [this] {
            m_editedWhileOff = false;
            m_levelBinding->sync();
        });
    }
    syncDisplay();

    resizeContents();
}

double LittleChnSetPanel::shownLevel(double dB)
{
    if (!m_levelBinding)
        return dB;
    const ParamRange range = m_levelBinding->range();
    const int p = PercentSpinBoxBinding::percentOf(dB, range);
    if (p != 0)
        m_remembered = p;
    const bool on = m_onBinding && m_onBinding->model()->value(m_onBinding->key()) != 0.0;
    // Off shows 0 %, unless the user set a level while off: that level was sent and the unit
    // holds it, so it stays shown until the switch moves or the image is read again.
    return on || m_editedWhileOff ? dB : range.min;
}

void LittleChnSetPanel::showLevel(int p)
{
    m_level = p;
    if (SpinBox* e = editor()) {
        const QSignalBlocker blocker(e);
        e->setValue(p);
    }
    update();
    CrossPointAccessible::levelChanged(this);
}

void LittleChnSetPanel::showSwitch(bool on)
{
    m_on = on;
    update(switchRect());
    CrossPointAccessible::switchChanged(this);
}

QString LittleChnSetPanel::levelText() const
{
    return QString::number(m_level) + QLatin1Char('%');
}

QRect LittleChnSetPanel::switchRect() const
{
    return QRect(UiScale::w(85), UiScale::h(2), UiScale::w(17), UiScale::h(10));
}

SpinBox* LittleChnSetPanel::editor() const
{
    SpinBox* e = s_editor;
    return e && e->parentWidget() == this && !e->isHidden() ? e : nullptr;
}

void LittleChnSetPanel::setRowName(const QString& rowName)
{
    const int n = m_chn + 1;
    m_name = tr("%1 to Output %2").arg(rowName).arg(n);
    m_levelName = tr("%1 to Output %2 level").arg(rowName).arg(n);
    m_switchName = tr("%1 to Output %2 on").arg(rowName).arg(n);
    if (SpinBox* e = editor())
        e->setAccessibleName(m_levelName);
}

QFont LittleChnSetPanel::levelFont() const
{
    QFont font = UiScale::scaledFont(12);
    font.setBold(true);
    return font;
}

void LittleChnSetPanel::resizeContents()
{
    setFixedSize(UiScale::w(105), UiScale::h(30));
    if (SpinBox* e = editor()) {
        e->setFont(levelFont());
        placeEditor();
    }
    update();
}

void LittleChnSetPanel::syncDisplay()
{
    m_onBinding->sync();
    m_levelBinding->sync();
}

void LittleChnSetPanel::editLevel(int p)
{
    p = std::clamp(p, 0, 100);
    if (p == m_level || !m_levelBinding)
        return;
    m_level = p;
    // Shown as the model keeps it, also while the cross-point is off.
    m_editedWhileOff = !m_on && !m_switching;
    m_levelBinding->request(PercentSpinBoxBinding::valueOf(p, m_levelBinding->range()));
    if (SpinBox* e = editor(); e && e->value() != m_level) {
        const QSignalBlocker blocker(e);
        e->setValue(m_level);
    }
    update();
    CrossPointAccessible::levelChanged(this);
}

void LittleChnSetPanel::stepLevel(int steps)
{
    editLevel(m_level + steps);
}

void LittleChnSetPanel::editSwitch(bool on)
{
    if (on != m_on && isEnabled())
        doTBtnClicked(on);
}

void LittleChnSetPanel::doValueChanged(int p)
{
    editLevel(p);
}

void LittleChnSetPanel::doTBtnClicked(bool on)
{
    m_on = on;
    m_editedWhileOff = false;
    update(switchRect());
    // Not a redraw: the level is sent as the user would set it, before the state.
    m_switching = true;
    if (on) {
        editLevel(m_remembered);
    } else {
        if (m_level != 0)
            m_remembered = m_level;
        editLevel(0);
    }
    m_switching = false;
    const ParamRange range = m_onBinding->range();
    m_onBinding->request(on ? range.max : range.min);
    CrossPointAccessible::switchChanged(this);
}

// --- Painting -------------------------------------------------------------------------------

QPixmap LittleChnSetPanel::partImage(bool levelPart) const
{
    // The style draws the parts with rounded borders and images, costly for 352 of them on
    // every page change and redraw; their looks are few (enabled or not, focus, switch state,
    // size), so each is drawn once and kept. A style change starts afresh.
    const bool enabled = isEnabled();
    const bool focus = levelPart && hasFocus();
    const QRect at = levelPart ? levelRect() : switchRect();
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("crosspoint:%1:%2:%3:%4:%5:%6x%7@%8")
                            .arg(s_lookGeneration)
                            .arg(levelPart ? 'L' : 'S')
                            .arg(int(enabled))
                            .arg(int(focus))
                            .arg(int(m_on))
                            .arg(at.width())
                            .arg(at.height())
                            .arg(ratio);
    QPixmap image;
    if (QPixmapCache::find(key, &image))
        return image;

    const Look& look = lookFor(const_cast<LittleChnSetPanel*>(this));
    image = QPixmap((QSizeF(at.size()) * ratio).toSize());
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QStyle* st = style();
    if (levelPart) {
        // The level box, as the spin box draws itself without step buttons.
        QStyleOptionSpinBox box = levelOption();
        box.rect = QRect(QPoint(), at.size());
        st->drawComplexControl(QStyle::CC_SpinBox, &box, &p, look.box);
    } else {
        // The switch, as a checkable tool button draws itself.
        QStyleOptionToolButton sw;
        sw.initFrom(this);
        sw.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
        sw.state |= m_on ? QStyle::State_On : (QStyle::State_Off | QStyle::State_Raised);
        sw.rect = QRect(QPoint(), at.size());
        sw.subControls = QStyle::SC_ToolButton;
        sw.activeSubControls = QStyle::SC_None;
        sw.features = QStyleOptionToolButton::None;
        sw.toolButtonStyle = Qt::ToolButtonIconOnly;
        sw.arrowType = Qt::NoArrow;
        st->drawComplexControl(QStyle::CC_ToolButton, &sw, &p, look.button);
    }
    p.end();
    QPixmapCache::insert(key, image);
    return image;
}

QStyleOptionSpinBox LittleChnSetPanel::levelOption() const
{
    QStyleOptionSpinBox box;
    box.initFrom(this);
    box.state &= ~QStyle::State_MouseOver;
    box.rect = levelRect();
    box.buttonSymbols = QAbstractSpinBox::NoButtons;
    box.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    box.activeSubControls = QStyle::SC_None;
    box.stepEnabled = QAbstractSpinBox::StepNone;
    box.frame = true;
    return box;
}

void LittleChnSetPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(levelRect().topLeft(), partImage(true));

    // The text where the box's line edit puts it: centred in its field less a margin of 2 on
    // each side, the line box centred vertically (a spare pixel goes below).
    const QStyleOptionSpinBox box = levelOption();
    const QRect field = style()->subControlRect(QStyle::CC_SpinBox, &box,
                                                QStyle::SC_SpinBoxEditField, lookFor(this).box);
    const QFont font = levelFont();
    const QFontMetrics fm(font);
    const QString text = levelText();
    const QRect line(field.x() + 2, field.y() + (field.height() - fm.height() + 1) / 2,
                     field.width() - 4, fm.height());
    const int used = qRound(QFontMetricsF(font).horizontalAdvance(text)) + 1;
    const int indent = used <= line.width() ? (used - line.width()) / 2 : 0;
    p.save();
    p.setClipRect(field);
    p.setFont(font);
    p.setPen(m_color);
    p.drawText(QPoint(line.x() - indent, line.y() + fm.ascent()), text);
    p.restore();

    p.drawPixmap(switchRect().topLeft(), partImage(false));
}

// --- Input ----------------------------------------------------------------------------------

void LittleChnSetPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedOnSwitch = switchRect().contains(event->position().toPoint());
    if (!m_pressedOnSwitch)
        openEditor();
    event->accept();
}

void LittleChnSetPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A button toggles when released over it.
    if (m_pressedOnSwitch && switchRect().contains(event->position().toPoint()))
        editSwitch(!m_on);
    m_pressedOnSwitch = false;
    event->accept();
}

void LittleChnSetPanel::wheelEvent(QWheelEvent* event)
{
    // As a spin box: a step a notch, ten with Ctrl; taken even at the limits, so the page
    // does not scroll under the pointer.
    m_wheelRest += event->angleDelta().y();
    const int steps = m_wheelRest / WheelNotch;
    m_wheelRest -= steps * WheelNotch;
    if (steps != 0)
        stepLevel(event->modifiers() & Qt::ControlModifier ? steps * 10 : steps);
    event->accept();
}

void LittleChnSetPanel::keyPressEvent(QKeyEvent* event)
{
    if (editor()) {
        // Keys the editor leaves (Return after a commit) go no further.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            event->accept();
        else
            QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        stepLevel(1);
        break;
    case Qt::Key_Down:
        stepLevel(-1);
        break;
    case Qt::Key_PageUp:
        stepLevel(10);
        break;
    case Qt::Key_PageDown:
        stepLevel(-10);
        break;
    case Qt::Key_Space:
        editSwitch(!m_on);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        openEditor();
        break;
    default:
        if (event->text().size() == 1 && event->text().at(0).isDigit() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            openEditor();
            if (SpinBox* e = editor()) {
                // Typed into the editor, over its selected text.
                QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), event->text());
                QCoreApplication::sendEvent(e, &typed);
            }
            break;
        }
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void LittleChnSetPanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        openEditor();
}

void LittleChnSetPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        ++s_lookGeneration; // the kept images of the parts are out of date
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        closeEditor(false);
    QWidget::changeEvent(event);
}

void LittleChnSetPanel::hideEvent(QHideEvent* event)
{
    closeEditor(false);
    QWidget::hideEvent(event);
}

// --- The shared editor ----------------------------------------------------------------------

void LittleChnSetPanel::openEditor()
{
    if (!isEnabled() || !isVisible())
        return;
    SpinBox* e = s_editor;
    if (!e) {
        e = new SpinBox(this);
        s_editor = e;
        e->setObjectName(QStringLiteral("levelEditor"));
        e->setSuffix(QStringLiteral("%"));
        e->setAlignment(Qt::AlignCenter);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setRange(0, 100);
        connect(e, &QSpinBox::valueChanged, e, [e](int p) {
            if (auto* cell = qobject_cast<LittleChnSetPanel*>(e->parentWidget()))
                cell->doValueChanged(p);
        });
    } else if (e->parentWidget() != this) {
        if (auto* other = qobject_cast<LittleChnSetPanel*>(e->parentWidget())) {
            other->closeEditor(false);
            e->removeEventFilter(other);
        }
        e->setParent(this);
    }
    e->installEventFilter(this);
    // The row colour, as for the painted text (and disabled text alike).
    e->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);")
                         .arg(m_color.red())
                         .arg(m_color.green())
                         .arg(m_color.blue()));
    e->setFont(levelFont());
    e->setAccessibleName(m_levelName);
    {
        const QSignalBlocker blocker(e);
        e->setValue(m_level);
    }
    placeEditor();
    e->show();
    e->raise();
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
}

void LittleChnSetPanel::placeEditor()
{
    SpinBox* e = s_editor;
    if (!e || e->parentWidget() != this)
        return;
    e->setGeometry(levelRect());
    // The switch stays visible and clickable through the editor.
    e->setMask(QRegion(e->rect()).subtracted(QRegion(switchRect())));
}

void LittleChnSetPanel::closeEditor(bool keepFocus)
{
    SpinBox* e = editor();
    if (!e)
        return;
    // The editor's focus-out commits the typed text. Hidden with the focus, it would pass the
    // focus on as Tab does, and another cross-point would open the editor.
    if (keepFocus && isEnabled() && isVisible())
        setFocus(Qt::OtherFocusReason);
    else if (e->hasFocus())
        e->clearFocus();
    e->hide();
    update();
}

bool LittleChnSetPanel::eventFilter(QObject* watched, QEvent* event)
{
    SpinBox* e = editor();
    if (!e || watched != e)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusOut) {
        // The spin box commits its text itself on losing the focus; the editor goes unless
        // only the window or a popup took the focus for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            e->hide();
            update();
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Escape: {
        // The typed text is dropped.
        const QSignalBlocker blocker(e);
        e->setValue(m_level);
        closeEditor(true);
        return true;
    }
    case Qt::Key_Space:
        editSwitch(!m_on);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        // The editor sits outside the cross-points' tab order: commit, then move on from
        // this cross-point.
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        closeEditor(true);
        focusNextPrevChild(forward);
        return true;
    }
    default:
        return false;
    }
}
