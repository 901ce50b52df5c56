#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

// Checks of what a screen reader hears on a page: every control the user can reach has a
// name, and no two controls share one. Names are read through the accessibility interface,
// as AT-SPI does, so a button's own text counts as its name when none was set.
//
// Controls are the visible (to the page) buttons, sliders, spin boxes, combo boxes and line
// edits, and the controls that visible widgets paint themselves and offer as children of
// their interface (see paintedControls()). Parts that Qt builds into a control and that the control
// already speaks for are left out: the line edit inside a combo box or a spin box, and a scroll
// area's own scroll bars.
namespace accessibility {

inline bool isControl(QWidget* w)
{
    QWidget* parent = w->parentWidget();
    if (qobject_cast<QLineEdit*>(w))
        return !qobject_cast<QComboBox*>(parent) && !qobject_cast<QAbstractSpinBox*>(parent);
    if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        // A scroll area keeps its bars in inner containers: the bar's grandparent.
        auto* area = qobject_cast<QAbstractScrollArea*>(parent ? parent->parentWidget() : nullptr);
        return !area ||
               (area->horizontalScrollBar() != slider && area->verticalScrollBar() != slider);
    }
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
           qobject_cast<QComboBox*>(w);
}

inline QList<QWidget*> visibleControls(QWidget* page)
{
    QList<QWidget*> controls;
    const QList<QWidget*> all = page->findChildren<QWidget*>();
    for (QWidget* w : all)
        if (w->isVisibleTo(page) && isControl(w))
            controls << w;
    return controls;
}

inline QString accessibleName(QAccessibleInterface* iface)
{
    return iface ? iface->text(QAccessible::Name) : QString();
}

inline QString accessibleName(QWidget* w)
{
    return accessibleName(QAccessible::queryAccessibleInterface(w));
}

inline bool isControlRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ComboBox:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonMenu:
        return true;
    default:
        return false;
    }
}

// Controls a widget paints itself and offers only through its interface, as children without
// an object of their own (a mixer cross-point's level and switch), of the visible widgets.
// Each comes with a label for reports: the owner's object or class name and the child index.
inline QList<QPair<QAccessibleInterface*, QString>> paintedControls(QWidget* page)
{
    QList<QPair<QAccessibleInterface*, QString>> controls;
    const QList<QWidget*> all = page->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!w->isVisibleTo(page))
            continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const int count = iface ? iface->childCount() : 0;
        for (int i = 0; i < count; ++i) {
            QAccessibleInterface* c = iface->child(i);
            if (!c || c->object() || !isControlRole(c->role()) || c->state().invisible)
                continue;
            const QString owner = w->objectName().isEmpty()
                                      ? QString::fromLatin1(w->metaObject()->className())
                                      : w->objectName();
            controls.append({c, owner + QStringLiteral(" child ") + QString::number(i)});
        }
    }
    return controls;
}

// The current item of a combo box as assistive technology finds it through Qt's bridge, which
// carries no Value text: the names of the pick list's (child 0) items in the selected state
// (the box's read-only text carries it too).
inline QStringList selectedItemNames(QAccessibleInterface* combo)
{
    QStringList names;
    QAccessibleInterface* list = combo ? combo->child(0) : nullptr;
    if (!list)
        return names;
    for (int i = 0; i < list->childCount(); ++i)
        if (QAccessibleInterface* item = list->child(i); item && item->state().selected)
            names << item->text(QAccessible::Name);
    return names;
}

inline QString describe(QAccessibleInterface* iface)
{
    QString what = QString::number(int(iface->role()), 16);
    if (QObject* o = iface->object())
        what = QString::fromLatin1(o->metaObject()->className()) +
               (o->objectName().isEmpty() ? QString() : QStringLiteral(" ") + o->objectName());
    const QString name = iface->text(QAccessible::Name);
    return name.isEmpty() ? what : what + QStringLiteral(" \"") + name + QStringLiteral("\"");
}

// What a screen reader walking down from root finds wrong, one line each: an object shown and
// focusable without a name, a value-bearing control without a value, a combo box whose current
// item is not its pick list's one selected item. Hidden objects and what lies below them are
// skipped, so a closed pick list is looked at only through its combo box.
inline void sweep(QAccessibleInterface* iface, const QString& path, QStringList& problems,
                  int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 64)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    const QString here = path + QStringLiteral("/") + describe(iface);
    const QString name = iface->text(QAccessible::Name).trimmed();
    if (state.focusable && name.isEmpty())
        problems << here + QStringLiteral(": focusable without a name");
    if (QAccessibleValueInterface* value = iface->valueInterface();
        value && !value->currentValue().isValid())
        problems << here + QStringLiteral(": no value");
    if (auto* box = qobject_cast<QComboBox*>(iface->object()); box && box->count() > 0) {
        const QString current = iface->text(QAccessible::Value);
        if (box->inherits("ComboBox")) {
            // The program's boxes keep their own name and offer the item as their text and
            // as the selected one.
            const QStringList selected = selectedItemNames(iface);
            QAccessibleTextInterface* text = iface->textInterface();
            const QString shown = text ? text->text(0, -1) : QString();
            if (current.isEmpty() || selected != QStringList{current} || shown != current)
                problems << here + QStringLiteral(": current item \"") + current +
                                QStringLiteral("\", selected ") + selected.join(QLatin1Char('|')) +
                                QStringLiteral(", text \"") + shown + QLatin1Char('"');
        } else if (iface->relations(QAccessible::Label).isEmpty()) {
            // Qt's own boxes are named after their current item on Unix: only a label
            // tells what they are for.
            problems << here + QStringLiteral(": no label");
        }
    }
    for (int i = 0; i < iface->childCount(); ++i)
        sweep(iface->child(i), here, problems, depth + 1);
}

inline QStringList sweep(QWidget* root)
{
    QStringList problems;
    sweep(QAccessible::queryAccessibleInterface(root), QString(), problems);
    return problems;
}

} // namespace accessibility

// The toggle action of the accessibility interface, as a screen reader triggers it. False
// when the interface offers no actions.
inline bool accessibleToggle(QAccessibleInterface* iface)
{
    if (!iface || !iface->actionInterface())
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    return true;
}

inline bool accessibleToggle(QWidget* w)
{
    return accessibleToggle(QAccessible::queryAccessibleInterface(w));
}

// The names that more than one visible control of the page carries, each once, sorted.
inline QStringList duplicateAccessibleNames(QWidget* page)
{
    QMap<QString, int> uses;
    for (QWidget* w : accessibility::visibleControls(page)) {
        const QString name = accessibility::accessibleName(w);
        if (!name.isEmpty())
            ++uses[name];
    }
    for (const auto& control : accessibility::paintedControls(page)) {
        const QString name = accessibility::accessibleName(control.first);
        if (!name.isEmpty())
            ++uses[name];
    }
    QStringList duplicates;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it)
        if (it.value() > 1)
            duplicates << it.key();
    return duplicates;
}

// The visible controls of the page without an accessible name: each by its object name, or
// by its class name when it has none.
inline QStringList unnamedControls(QWidget* page)
{
    QStringList unnamed;
    for (QWidget* w : accessibility::visibleControls(page))
        if (accessibility::accessibleName(w).trimmed().isEmpty())
            unnamed << (w->objectName().isEmpty()
                            ? QString::fromLatin1(w->metaObject()->className())
                            : w->objectName());
    for (const auto& control : accessibility::paintedControls(page))
        if (accessibility::accessibleName(control.first).trimmed().isEmpty())
            unnamed << control.second;
    return unnamed;
}
