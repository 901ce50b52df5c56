/*
 * Key presses and button clicks both end in two actions, which call the history. The history's
 * changed signal comes back to updateState(), which sets the enabled state and texts of actions
 * and buttons together. An event filter on the application decides, before the focused box sees an
 * undo or redo key, whether the box or the actions get it. Icons are painted once in the
 * constructor; sizes follow the window ratios.
 */
#include "undocontrols.h"

#include "paramdisplayname.h"
#include "uiscale.h"
#include "undohistory.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// A curved arrow pointing left (undo) or right (redo), drawn in one colour.
QIcon arrowIcon(bool redo, const QColor& color)
{
    constexpr int Size = 32;
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        QPixmap pm(Size, Size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Redo is the undo arrow mirrored: x becomes 32 - x, so the tip at x = 7 lands at x = 25.
        if (redo) {
            p.translate(Size, 0);
            p.scale(-1, 1);
        }
        QColor c = color;
        // Same colour at 35 % opacity, so the disabled icon fades with whatever colour was passed
        // in.
        if (mode == QIcon::Disabled)
            c.setAlphaF(0.35f);
        QPen pen(c, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath arc;
        arc.moveTo(8, 13);
        arc.lineTo(20, 13);
        arc.cubicTo(30, 13, 30, 27, 20, 27);
        arc.lineTo(12, 27);
        p.drawPath(arc);
        QPainterPath head;
        head.moveTo(13, 7);
        head.lineTo(7, 13);
        head.lineTo(13, 19);
        p.drawPath(head);
        p.end();
        icon.addPixmap(pm, mode);
    }
    return icon;
}

QToolButton* makeButton(QWidget* parent, const char* name)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    // Without this a click could take the focus from the box being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    return b;
}

} // namespace

UndoControls::UndoControls(UndoHistory* history, QWidget* window, QWidget* parent)
    : QWidget(parent)
    , m_history(history)
    , m_undoAction(new QAction(window))
    , m_redoAction(new QAction(window))
    , m_undoBtn(makeButton(this, "undoBtn"))
    , m_redoBtn(makeButton(this, "redoBtn"))
{
    // Every window of the program, unless a modal dialog blocks it.
    for (QAction* a : {m_undoAction, m_redoAction})
        a->setShortcutContext(Qt::ApplicationShortcut);
    m_undoAction->setShortcuts(QKeySequence::Undo);
    // Both redo keys, each once: QKeySequence::Redo already holds one of them on some
    // platforms, and a key bound twice is ambiguous and does nothing.
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // A shortcut works only through a widget its action was added to; being the window's child is
    // not enough.
    window->addAction(m_undoAction);
    window->addAction(m_redoAction);

    // The history is held by a QPointer, which turns null when the history is deleted; hence the
    // check at each use.
    connect(m_undoAction, &QAction::triggered, this, [this] {
        if (m_history)
            m_history->undo();
    });
    connect(m_redoAction, &QAction::triggered, this, [this] {
        if (m_history)
            m_history->redo();
    });
    // A click triggers the action rather than the history, so mouse and keyboard share one path.
    connect(m_undoBtn, &QToolButton::clicked, m_undoAction, &QAction::trigger);
    connect(m_redoBtn, &QToolButton::clicked, m_redoAction, &QAction::trigger);
    // Without a history nothing is connected, and updateState() leaves both actions and both
    // buttons disabled.
    if (history)
        connect(history, &UndoHistory::changed, this, &UndoControls::updateState);

    const QColor ink = palette().color(QPalette::ButtonText);
    m_undoBtn->setIcon(arrowIcon(false, ink));
    m_redoBtn->setIcon(arrowIcon(true, ink));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_undoBtn);
    layout->addWidget(m_redoBtn);

    connect(UiScale::instance(), &UiScale::windowRatioChanged, this, &UndoControls::resizeContents);
    resizeContents();
    updateState();
    // On the application object the filter sees events before the widgets they are meant for. Qt
    // drops it when this object is destroyed.
    qApp->installEventFilter(this);
}

// Runs for events throughout the program, so the cheap type test comes first. Returning false lets
// the event take its normal course.
bool UndoControls::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Key and modifiers together, to compare with the shortcut lists of the actions; that way the
    // filter follows whatever keys the platform assigns to undo.
    const QKeySequence pressed(key->keyCombination());
    const bool undo = m_undoAction->shortcuts().contains(pressed);
    const bool redo = m_redoAction->shortcuts().contains(pressed);
    if (!undo && !redo)
        return false;
    // A spin box receives the key itself, but its typed text and undo steps live in the line edit
    // that is its direct child.
    const QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit && qobject_cast<QAbstractSpinBox*>(watched))
        edit = watched->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    // Other widgets and read-only boxes are left to Qt's normal handling.
    if (!edit || edit->isReadOnly())
        return false;
    // Example: after typing in a box, Ctrl+Z undoes the typing; once the box has no step left, the
    // next Ctrl+Z reaches the history.
    if (undo ? edit->isUndoAvailable() : edit->isRedoAvailable())
        return false; // the box takes back its own typing
    // Not claimed: the key goes on to the shortcut.
    event->ignore();
    // True ends delivery here. If the box still got the event, it would accept it and claim the
    // key.
    return true;
}

// Needs the layout to exist, so the constructor calls it only after creating one.
void UndoControls::resizeContents()
{
    const QSize button(UiScale::w(36), UiScale::h(42));
    for (QToolButton* b : {m_undoBtn, m_redoBtn}) {
        b->setFixedSize(button);
        // Two thirds of the shorter side: at ratio 1.0 the button is 36 x 42 and the icon 24. The
        // lower bound keeps the size positive when a tiny ratio truncates the button to 0.
        const int side = qMax(1, qMin(button.width(), button.height()) * 2 / 3);
        b->setIconSize(QSize(side, side));
    }
    layout()->setSpacing(UiScale::w(4));
}

// Safe to repeat: it rebuilds everything from the history's current state. Keys and counts are
// read only after canUndo or canRedo is true, which also proves that the history exists.
void UndoControls::updateState()
{
    const bool canUndo = m_history && m_history->canUndo();
    const bool canRedo = m_history && m_history->canRedo();
    m_undoAction->setEnabled(canUndo);
    m_redoAction->setEnabled(canRedo);
    m_undoBtn->setEnabled(canUndo);
    m_redoBtn->setEnabled(canRedo);

    const QString note =
        tr("A load from the device, a preset recall or a change of device starts a new history.");
    QString undoText = tr("Nothing to undo");
    if (canUndo) {
        const QString name = paramDisplayName(m_history->undoKey());
        // The count excludes the named parameter: with 2 more, the text reads "Undo: name and 2
        // more". It is passed to tr() as well, so that a catalog can choose the plural form.
        const int more = m_history->undoMoreCount();
        undoText = more > 0 ? tr("Undo: %1 and %n more", nullptr, more).arg(name)
                            : tr("Undo: %1").arg(name);
    }
    QString redoText = tr("Nothing to redo");
    if (canRedo) {
        const QString name = paramDisplayName(m_history->redoKey());
        const int more = m_history->redoMoreCount();
        redoText = more > 0 ? tr("Redo: %1 and %n more", nullptr, more).arg(name)
                            : tr("Redo: %1").arg(name);
    }
    m_undoAction->setText(tr("Undo"));
    m_redoAction->setText(tr("Redo"));
    m_undoBtn->setAccessibleName(tr("Undo"));
    m_redoBtn->setAccessibleName(tr("Redo"));
    m_undoBtn->setToolTip(undoText + QLatin1Char('\n') + note);
    m_redoBtn->setToolTip(redoText + QLatin1Char('\n') + note);
    m_undoBtn->setAccessibleDescription(undoText);
    m_redoBtn->setAccessibleDescription(redoText);
}

void UndoControls::changeEvent(QEvent* event)
{
    // The texts are stored in the widgets already translated, so a new language needs them built
    // again.
    if (event->type() == QEvent::LanguageChange)
        updateState();
    QWidget::changeEvent(event);
}
