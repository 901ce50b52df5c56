/*
 * Exposes a cross-point that paints its own level and switch to assistive technology as a group
 * with two children. Qt's factory hook builds the group interface for a cell, and the group makes
 * a part object for a child when it is first asked for, then keeps its id until the group is
 * destroyed. Parts hold no values: reads, edits and actions go straight to the cell. While the
 * cell has an editor open, that widget's own interface stands in for the level part. The static
 * notifiers look up the same interfaces to send change events.
 */
#include "crosspointaccessible.h"

#include "littlechnsetpanel.h"
#include "spinbox.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// These numbers are both the child order that clients see and the index into m_parts.
constexpr int LevelChild = 0;
constexpr int SwitchChild = 1;

// One painted part of a cross-point: the level or the switch. It has no object of its own;
// it reads and edits through the cross-point.
class CrossPointPart : public QAccessibleInterface,
                       public QAccessibleValueInterface,
                       public QAccessibleActionInterface
{
public:
    CrossPointPart(LittleChnSetPanel* cell, int index)
        : m_cell(cell)
        , m_index(index)
    {
    }

    // The guarded pointer turns null when the cell is destroyed, so a client still holding this
    // interface gets empty answers instead of reading freed memory.
    bool isValid() const override { return !m_cell.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_cell ? m_cell->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_cell ? QAccessible::queryAccessibleInterface(m_cell.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_cell)
            return QString();
        switch (t) {
        case QAccessible::Name:
            return isLevel() ? m_cell->levelName() : m_cell->switchName();
        case QAccessible::Value:
            return isLevel() ? m_cell->levelText() : QString();
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!m_cell)
            return QRect();
        const QRect r = isLevel() ? m_cell->levelRect() : m_cell->switchRect();
        // The cell gives its rectangles in its own coordinates, but accessibility wants screen
        // ones: a level at (4, 2) in a cell whose corner is at (100, 50) on screen is reported at
        // (104, 52), same size.
        return QRect(m_cell->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override
    {
        return isLevel() ? QAccessible::SpinBox : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_cell) {
            s.invalid = true;
            return s;
        }
        s.disabled = !m_cell->isEnabled();
        s.invisible = !m_cell->isVisible();
        if (isLevel()) {
            // Its set focus action opens the editor.
            s.focusable = m_cell->isEnabled();
            // The part can't hold focus itself, so it mirrors the cell's, in line with
            // focusChild(), which names the level when the cell has the focus.
            s.focused = m_cell->hasFocus();
        } else {
            s.checkable = true;
            s.checked = m_cell->isOn();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The switch shares this class but must not appear to have a percentage, so the value
        // interface is offered for the level only. The casts matter: the result is a void pointer,
        // and each base sits at its own address within the object.
        if (t == QAccessible::ValueInterface && isLevel())
            return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // The level's value, in percent.
    QVariant currentValue() const override { return m_cell ? m_cell->level() : 0; }
    void setCurrentValue(const QVariant& value) override
    {
        if (m_cell && m_cell->isEnabled() && isLevel())
            m_cell->editLevel(value.toInt());
    }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override
    {
        if (isLevel())
            return {increaseAction(), decreaseAction(), setFocusAction()};
        return {toggleAction(), pressAction()};
    }
    void doAction(const QString& actionName) override
    {
        if (!m_cell || !m_cell->isEnabled())
            return;
        if (isLevel()) {
            if (actionName == increaseAction())
                m_cell->stepLevel(1);
            else if (actionName == decreaseAction())
                m_cell->stepLevel(-1);
            else if (actionName == setFocusAction())
                m_cell->openEditor();
            return;
        }
        // Exactly what a click does.
        if (actionName == toggleAction() || actionName == pressAction())
            m_cell->editSwitch(!m_cell->isOn());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isLevel() const { return m_index == LevelChild; }

    QPointer<LittleChnSetPanel> m_cell;
    const int m_index;
};

} // namespace

CrossPointAccessible::CrossPointAccessible(LittleChnSetPanel* cell)
    : QAccessibleWidget(cell, QAccessible::Grouping)
{
}

CrossPointAccessible::~CrossPointAccessible()
{
    // The parts have no QObject whose destruction would make Qt drop them, so they are deleted
    // here by id. An id of 0 marks a part that was never requested.
    for (QAccessible::Id id : m_parts)
        if (id)
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface* CrossPointAccessible::create(const QString& className, QObject* object)
{
    // Returning null lets Qt go on to other factories and to the object's base class names.
    if (className != QLatin1String(LittleChnSetPanel::staticMetaObject.className()))
        return nullptr;
    if (auto* cell = qobject_cast<LittleChnSetPanel*>(object))
        return new CrossPointAccessible(cell);
    return nullptr;
}

LittleChnSetPanel* CrossPointAccessible::cell() const
{
    return qobject_cast<LittleChnSetPanel*>(object());
}

QAccessibleInterface* CrossPointAccessible::part(int index) const
{
    LittleChnSetPanel* c = cell();
    if (!c || index < 0 || index > 1)
        return nullptr;
    // Registering gives Qt ownership and an id; keeping the id means repeated calls return the
    // same interface, so clients can compare pointers.
    if (!m_parts[index])
        m_parts[index] = QAccessible::registerAccessibleInterface(new CrossPointPart(c, index));
    return QAccessible::accessibleInterface(m_parts[index]);
}

void CrossPointAccessible::levelChanged(LittleChnSetPanel* cell)
{
    // With no client listening, this avoids creating interfaces on every level change.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(cell);
    // Going through child() sends the event to the editor's interface while one is open, matching
    // what clients see as child 0.
    QAccessibleInterface* level = iface ? iface->child(LevelChild) : nullptr;
    if (!level)
        return;
    QAccessibleValueChangeEvent event(level, cell->level());
    QAccessible::updateAccessibility(&event);
}

void CrossPointAccessible::switchChanged(LittleChnSetPanel* cell)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(cell);
    QAccessibleInterface* sw = iface ? iface->child(SwitchChild) : nullptr;
    if (!sw)
        return;
    QAccessible::State changed;
    // The event carries which flags changed, not their new values, so this is true when switching
    // off too; the client reads the new value from state().
    changed.checked = true;
    QAccessibleStateChangeEvent event(sw, changed);
    QAccessible::updateAccessibility(&event);
}

QString CrossPointAccessible::text(QAccessible::Text t) const
{
    LittleChnSetPanel* c = cell();
    // A name set explicitly on the widget wins over the generated one.
    if (c && t == QAccessible::Name && c->accessibleName().isEmpty())
        return c->crossPointName();
    return QAccessibleWidget::text(t);
}

int CrossPointAccessible::childCount() const
{
    return cell() ? 2 : 0;
}

QAccessibleInterface* CrossPointAccessible::child(int index) const
{
    LittleChnSetPanel* c = cell();
    if (!c)
        return nullptr;
    if (index == LevelChild)
        if (SpinBox* e = c->editor())
            return QAccessible::queryAccessibleInterface(e);
    return part(index);
}

int CrossPointAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child || !cell())
        return -1;
    // The null test is essential: painted parts have no object, so with no editor open two nulls
    // would compare equal and the switch would be reported as child 0.
    if (child->object() && child->object() == cell()->editor())
        return LevelChild;
    for (int i : {LevelChild, SwitchChild})
        if (m_parts[i] && child == QAccessible::accessibleInterface(m_parts[i]))
            return i;
    return -1;
}

QAccessibleInterface* CrossPointAccessible::childAt(int x, int y) const
{
    // The switch lies on the level.
    for (int i : {SwitchChild, LevelChild})
        if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
            return c;
    return nullptr;
}

QAccessibleInterface* CrossPointAccessible::focusChild() const
{
    LittleChnSetPanel* c = cell();
    if (!c)
        return nullptr;
    // An open editor with the keyboard focus is the real focus widget, so it is checked before the
    // cell.
    if (SpinBox* e = c->editor(); e && e->hasFocus())
        return QAccessible::queryAccessibleInterface(e);
    return c->hasFocus() ? part(LevelChild) : nullptr;
}
