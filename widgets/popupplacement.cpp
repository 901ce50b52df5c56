/*
 * Watches the events of the whole application and adjusts windows as they open, without ever
 * swallowing an event. A combo box gets its row minimum when it is polished, before it is first
 * shown; a window is handled when its Show event arrives, a dialog by placeDialog() and a pick
 * list by widenList(). Both keep the resulting rectangle within the screen's available area.
 */
#include "popupplacement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

PopupPlacement::PopupPlacement(QWidget* anchor, QObject* parent)
    : QObject(parent)
    , m_anchor(anchor)
{
    qApp->installEventFilter(this);
}

PopupPlacement::~PopupPlacement()
{
    qApp->removeEventFilter(this);
}

QRect PopupPlacement::centredOn(const QRect& anchor, const QSize& size, const QRect& area)
{
    QRect r(QPoint(0, 0), size);
    r.moveCenter(anchor.center());
    if (!area.isValid())
        return r;
    // The qMax comes last so that the top-left corner wins: in an area starting at 0 and 1920
    // wide, a box 400 wide may start at 1520 at most, while one 2000 wide gets -80 from the qMin
    // and is brought back to 0.
    r.moveLeft(qMax(area.left(), qMin(r.left(), area.x() + area.width() - size.width())));
    r.moveTop(qMax(area.top(), qMin(r.top(), area.y() + area.height() - size.height())));
    return r;
}

bool PopupPlacement::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Polish)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    if (type == QEvent::Polish) {
        // A box that already allows more rows keeps its larger number.
        if (auto* box = qobject_cast<QComboBox*>(w))
            box->setMaxVisibleItems(qMax(box->maxVisibleItems(), MinimumListRows));
        return false;
    }
    if (!w->isWindow())
        return false;
    if (qobject_cast<QDialog*>(w)) {
        placeDialog(w);
    } else if (auto* box = qobject_cast<QComboBox*>(w->parentWidget())) {
        // The pick list's container: a window whose parent is its combo box.
        widenList(box, w);
    }
    return false;
}

void PopupPlacement::placeDialog(QWidget* dialog)
{
    QWidget* anchor = dialog->parentWidget() ? dialog->parentWidget()->window() : m_anchor.data();
    // A hidden or minimized anchor gives no useful position, so the dialog is centred on its
    // screen instead, as it is when m_anchor has become null.
    if (anchor == dialog || (anchor && (!anchor->isVisible() || anchor->isMinimized())))
        anchor = nullptr;
    const QRect anchorRect = anchor ? anchor->frameGeometry() : QRect();
    const QScreen* screen = anchor ? anchor->screen() : dialog->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame around a dialog is the window manager's: keep the whole frame inside.
    const QSize frame = dialog->frameGeometry().size().expandedTo(dialog->size());
    const QRect placed = centredOn(anchor ? anchorRect : area, frame, area);
    // move() places a window by the corner of its frame, so the result needs no offset for the
    // title bar.
    dialog->move(placed.topLeft());
}

void PopupPlacement::widenList(QComboBox* box, QWidget* container)
{
    QAbstractItemView* view = box->view();
    if (!view)
        return;
    // Whole item texts: the widest item, the list's frame and, when the list scrolls, the bar.
    int needed = view->sizeHintForColumn(0) + 2 * container->contentsMargins().left() +
                 2 * view->frameWidth();
    if (box->count() > box->maxVisibleItems())
        needed += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    QRect r = container->geometry();
    if (r.width() < needed)
        r.setWidth(needed);
    if (const QScreen* screen = box->screen()) {
        const QRect area = screen->availableGeometry();
        r.setWidth(qMin(r.width(), area.width()));
        r.moveLeft(qMax(area.left(), qMin(r.left(), area.x() + area.width() - r.width())));
        r.moveTop(qMax(area.top(), qMin(r.top(), area.y() + area.height() - r.height())));
    }
    if (r != container->geometry())
        container->setGeometry(r);
}
