#include "comboboxaccessible.h"

#include "combobox.h"
#include "lineedit.h"

#include <QAbstractItemView>
#include <QToolButton>

namespace {

constexpr int ListChild = 0;
constexpr int MarkerChild = 1;

bool isPickListAction(const QString& actionName)
{
    return actionName == QAccessibleActionInterface::showMenuAction() ||
           actionName == QAccessibleActionInterface::pressAction();
}

} // namespace

ComboBoxAccessible::ComboBoxAccessible(ComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QAccessibleInterface* ComboBoxAccessible::create(const QString& className, QObject* object)
{
    // Qt offers every factory the most derived class name first and walks up from there, so
    // this answer for ComboBox comes before Qt's own one for QComboBox. Classes derived from
    // ComboBox arrive here under the ComboBox name.
    if (className != QLatin1String(ComboBox::staticMetaObject.className()))
        return nullptr;
    if (auto* box = qobject_cast<ComboBox*>(object))
        return new ComboBoxAccessible(box);
    return nullptr;
}

ComboBox* ComboBoxAccessible::box() const
{
    // qobject_cast, not static_cast: while a box is destroyed, its ComboBox part is gone
    // before the cache drops this interface.
    return qobject_cast<ComboBox*>(object());
}

bool ComboBoxAccessible::markerShown() const
{
    const ComboBox* b = box();
    return b && b->marker() && b->isMarkerVisible();
}

QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    const ComboBox* b = box();
    if (!b)
        return QString();
    switch (t) {
    case QAccessible::Name: {
        // The base class gives the accessible name, else a buddy label's text.
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? b->currentText() : name;
    }
    case QAccessible::Value:
        return b->currentText();
    default:
        return QAccessibleWidget::text(t);
    }
}

void ComboBoxAccessible::setText(QAccessible::Text t, const QString& text)
{
    ComboBox* b = box();
    if (!b || t != QAccessible::Value || !b->isEnabled())
        return;
    const int index = b->findText(text, Qt::MatchExactly);
    if (index >= 0)
        b->setCurrentIndex(index);
}

QAccessible::State ComboBoxAccessible::state() const
{
    const ComboBox* b = box();
    if (!b) {
        QAccessible::State gone;
        gone.invalid = true;
        return gone;
    }
    QAccessible::State s = QAccessibleWidget::state();
    // The inner line edit is read-only: items are picked, never typed.
    s.editable = false;
    if (b->isPopupEnabled()) {
        s.expandable = true;
        s.expanded = b->view()->isVisible();
        s.collapsed = !s.expanded;
    }
    return s;
}

int ComboBoxAccessible::childCount() const
{
    if (!box())
        return 0;
    return markerShown() ? 2 : 1;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const
{
    const ComboBox* b = box();
    if (!b)
        return nullptr;
    if (index == ListChild)
        return QAccessible::queryAccessibleInterface(b->view());
    if (index == MarkerChild && markerShown())
        return QAccessible::queryAccessibleInterface(b->marker());
    return nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const ComboBox* b = box();
    if (!b || !child)
        return -1;
    if (child->object() == b->view())
        return ListChild;
    if (markerShown() && child->object() == b->marker())
        return MarkerChild;
    return -1;
}

QAccessibleInterface* ComboBoxAccessible::childAt(int x, int y) const
{
    // Screen coordinates. The marker lies above the line edit; anywhere else on the box is
    // the box itself, which callers learn from a null child.
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* c = child(i);
        if (c && !c->state().invisible && c->rect().contains(x, y))
            return c;
    }
    return nullptr;
}

QAccessibleInterface* ComboBoxAccessible::focusChild() const
{
    // The box is the focus proxy of its line edit, so of the children only the marker can
    // hold the focus.
    if (markerShown() && box()->marker()->hasFocus())
        return child(MarkerChild);
    return nullptr;
}

QStringList ComboBoxAccessible::actionNames() const
{
    const ComboBox* b = box();
    if (!b)
        return QStringList();
    QStringList names;
    if (b->isPopupEnabled())
        names << showMenuAction() << pressAction();
    return names + QAccessibleWidget::actionNames();
}

void ComboBoxAccessible::doAction(const QString& actionName)
{
    ComboBox* b = box();
    if (!b)
        return;
    if (!isPickListAction(actionName)) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!b->isPopupEnabled() || !b->isEnabled())
        return;
    if (b->view()->isVisible())
        b->hidePopup();
    else
        b->showPopup();
}

QStringList ComboBoxAccessible::keyBindingsForAction(const QString& actionName) const
{
    if (!box() || isPickListAction(actionName))
        return QStringList();
    return QAccessibleWidget::keyBindingsForAction(actionName);
}

void* ComboBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface && box())
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ComboBoxAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString ComboBoxAccessible::text(int startOffset, int endOffset) const
{
    const ComboBox* b = box();
    if (!b)
        return QString();
    const QString current = b->currentText();
    // -1 as the end: to the end of the text, as AT-SPI asks for all of it.
    if (endOffset < 0 || endOffset > current.size())
        endOffset = int(current.size());
    startOffset = qBound(0, startOffset, endOffset);
    return current.mid(startOffset, endOffset - startOffset);
}

int ComboBoxAccessible::characterCount() const
{
    const ComboBox* b = box();
    return b ? int(b->currentText().size()) : 0;
}

QAccessibleTextInterface* ComboBoxAccessible::paintedText() const
{
    const ComboBox* b = box();
    QAccessibleInterface* edit =
        b ? QAccessible::queryAccessibleInterface(b->innerLineEdit()) : nullptr;
    return edit ? edit->textInterface() : nullptr;
}

QRect ComboBoxAccessible::characterRect(int offset) const
{
    QAccessibleTextInterface* t = paintedText();
    return t ? t->characterRect(offset) : QRect();
}

int ComboBoxAccessible::offsetAtPoint(const QPoint& point) const
{
    QAccessibleTextInterface* t = paintedText();
    return t ? t->offsetAtPoint(point) : -1;
}

QString ComboBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run without attributes over the whole text.
    Q_UNUSED(offset)
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}
