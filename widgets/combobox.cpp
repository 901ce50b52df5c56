#include "combobox.h"

#include "comboboxaccessible.h"
#include "lineedit.h"
#include "textfit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QWheelEvent>

ComboBox::ComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Before anything below can ask for this box's interface: the accessibility cache keeps
    // the first interface made for an object.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(&ComboBoxAccessible::create);
        return true;
    }();
    Q_UNUSED(accessibleInstalled)

    // A styled delegate lets the style sheets reach the list entries.
    setItemDelegate(new QStyledItemDelegate(this));

    m_lineEdit = new LineEdit(this);
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setFrame(false);
    m_lineEdit->setAlignment(Qt::AlignCenter);
    setLineEdit(m_lineEdit);
    m_lineEdit->raise();
    connect(m_lineEdit, &LineEdit::released, this, &ComboBox::lineEditReleased);

    m_selBtn = new QToolButton(this);
    m_selBtn->setCheckable(true);
    m_selBtn->setCursor(Qt::PointingHandCursor);
    m_selBtn->setVisible(false);
    // toggled, not clicked: the accessibility toggle action calls toggle() and emits no click.
    connect(m_selBtn, &QToolButton::toggled, this, &ComboBox::doSelBtnClicked);
    // The line edit's own signal: a box filled with its signals blocked still fits its text.
    connect(m_lineEdit, &QLineEdit::textChanged, this, [this] { fitText(); });
    // The base class lays its line edit out anew at times of its own (an index change among
    // them): the text fits the room it has then.
    m_lineEdit->installEventFilter(this);

    setFrame(false);
    updateLineEditMargins();

    // The base class moves the list's selection only while it shows the list. The line edit
    // follows every change of the current item, also one made with the box's signals blocked.
    connect(this, &QComboBox::currentIndexChanged, this, &ComboBox::selectCurrentItem);
    connect(m_lineEdit, &QLineEdit::textChanged, this, &ComboBox::selectCurrentItem);
}

void ComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The highlight followed the pointer or the keys; a closed list shows the current item.
    // Queued: the base class hides the list before it takes the highlighted item as the pick.
    QMetaObject::invokeMethod(this, &ComboBox::selectCurrentItem, Qt::QueuedConnection);
}

void ComboBox::selectCurrentItem()
{
    QAbstractItemView* list = view();
    QItemSelectionModel* selection = list ? list->selectionModel() : nullptr;
    if (!selection || list->isVisible())
        return;
    const QModelIndex current = model()->index(currentIndex(), modelColumn(), rootModelIndex());
    if (current.isValid())
        selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
    else
        selection->clear();
}

void ComboBox::setPopupEnabled(bool enabled)
{
    m_popupEnabled = enabled;
}

void ComboBox::setMarkerVisible(bool visible)
{
    m_selBtn->setVisible(visible);
    updateGeometries();
    update();
}

bool ComboBox::isMarkerVisible() const
{
    return !m_selBtn->isHidden();
}

void ComboBox::setMarkerChecked(bool checked)
{
    // Programmatic: no selectedChanged() follows.
    const QSignalBlocker blocker(m_selBtn);
    m_selBtn->setChecked(checked);
    update();
}

bool ComboBox::isMarkerChecked() const
{
    return m_selBtn->isChecked();
}

void ComboBox::setTextAlignment(Qt::Alignment alignment)
{
    m_lineEdit->setAlignment(alignment);
    updateLineEditMargins();
}

void ComboBox::setFont(const QFont& font)
{
    m_lineEdit->setFont(font);
    view()->setFont(font);
    QComboBox::setFont(font);
    // The line edit took the font unshrunk; the box's own font may not have changed, so no
    // font change event refits it.
    fitText();
}

void ComboBox::lineEditReleased()
{
    if (m_popupEnabled)
        showPopup();
}

void ComboBox::doSelBtnClicked(bool checked)
{
    emit selectedChanged(checked);
}

void ComboBox::mousePressEvent(QMouseEvent* event)
{
    if (!m_popupEnabled) {
        event->ignore();
        return;
    }
    QComboBox::mousePressEvent(event);
    if (!view()->isVisible())
        showPopup();
}

void ComboBox::keyPressEvent(QKeyEvent* event)
{
    const bool closed = !view()->isVisible();
    const int key = event->key();
    if (closed && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        QComboBox::keyPressEvent(event);
        emit stepsEnded();
        return;
    }
    // Alt+Down opens the list and Ctrl+arrows are not steps; the other arrows, page keys,
    // Home and End move the current item of the closed box by one step.
    const bool step = closed && !(event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) &&
                      (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                       key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End);
    const QScopedValueRollback<bool> stepping(m_stepping, step);
    QComboBox::keyPressEvent(event);
}

void ComboBox::wheelEvent(QWheelEvent* event)
{
    const QScopedValueRollback<bool> stepping(m_stepping, !view()->isVisible());
    QComboBox::wheelEvent(event);
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    // The pick list takes the focus while it is open; the user has not left the box then.
    if (event->reason() != Qt::PopupFocusReason && !view()->isVisible())
        emit stepsEnded();
}

void ComboBox::hideEvent(QHideEvent* event)
{
    QComboBox::hideEvent(event);
    emit stepsEnded();
}

void ComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    updateGeometries();
}

void ComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    updateGeometries();
    // The list may have been replaced (a new model or view) since the last change.
    selectCurrentItem();
}

void ComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    // The base class lays its line edit out again on style and font changes.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        updateGeometries();
}

bool ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && event->type() == QEvent::Resize)
        fitText();
    return QComboBox::eventFilter(watched, event);
}

void ComboBox::updateGeometries()
{
    // The line edit covers the whole box, so a click anywhere lands on it.
    m_lineEdit->setGeometry(0, 0, width(), height());
    if (!m_selBtn->isHidden()) {
        m_selBtn->setGeometry(int(0.7 * width() + 10), int(0.2 * height()), int(0.15 * width()),
                              int(0.3 * height()));
        m_selBtn->raise();
    }
    updateLineEditMargins();
}

void ComboBox::updateLineEditMargins()
{
    if (m_lineEdit->alignment() & Qt::AlignHCenter) {
        m_lineEdit->setContentsMargins(0, 0, 0, 0);
        fitText();
        return;
    }
    // No vertical margin: the line edit centres its text and clips it to what the margins
    // leave, which on a small window cut the descenders. The text ends before the marker.
    int right = 10;
    if (!m_selBtn->isHidden())
        right = qMax(right, width() - m_selBtn->x() + 2);
    m_lineEdit->setContentsMargins(10, 0, right, 0);
    fitText();
}

void ComboBox::fitText()
{
    // Two pixels on each side are the line edit's own, inside its margins.
    const QRect room = m_lineEdit->contentsRect();
    const QFont fitted = TextFit::shrunk(font(), currentText(), room.width() - 4, room.height());
    if (m_lineEdit->font() != fitted)
        m_lineEdit->setFont(fitted);
}
