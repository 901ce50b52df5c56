#pragma once

#include <QPointer>
#include <QWidget>

class QAction;
class QToolButton;
class UndoHistory;

// Undo and redo for the whole window: two actions with the keyboard shortcuts (Ctrl+Z;
// Ctrl+Shift+Z and Ctrl+Y) that work on every page and in the windows the program opens
// beside it, and the two icon buttons that sit in the menu bar row. The buttons are disabled
// while there is nothing to undo or redo; their tool tips name what the next step does.
//
// A line edit or spin box whose text is being typed keeps Ctrl+Z (and the redo keys) for its
// own text: Qt asks the focus widget first (ShortcutOverride), and an editable line edit
// claims the keys. It claims them whether or not it has anything to take back, though, so a
// box that merely has the focus would swallow every undo; an application event filter lets
// the keys through to the actions when the box has no typing of its own to undo (redo).
class UndoControls : public QWidget
{
    Q_OBJECT
public:
    // The actions are added to window; the buttons are this widget's children.
    UndoControls(UndoHistory* history, QWidget* window, QWidget* parent = nullptr);

    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    QToolButton* undoButton() const { return m_undoBtn; }
    QToolButton* redoButton() const { return m_redoBtn; }

public slots:
    void updateState();
    void resizeContents();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<UndoHistory> m_history;
    QAction* m_undoAction;
    QAction* m_redoAction;
    QToolButton* m_undoBtn;
    QToolButton* m_redoBtn;
};
