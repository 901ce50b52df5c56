#pragma once

#include <QFrame>

class MenuBar;
class UndoControls;
class QScreen;
class QStackedWidget;
class WndTitleBar;

// The program's one window: frameless, with its own title bar, the menu bar and a stack of
// three pages (main, mixer, delay; the last two built on first use). Every resize hands the
// window-scaling ratios to SysManager. Letters typed into the window switch the hidden debug mode:
// "debug" on, "q" off.
class MainWindow : public QFrame
{
    Q_OBJECT
public:
    // Created on the first request, under a process-wide lock.
    static MainWindow* instance();
    static void destroy();

    WndTitleBar* titleBar() const { return m_titleBar; }
    MenuBar* menuBar() const { return m_menuBar; }
    QStackedWidget* pages() const { return m_pages; }
    // Undo and redo: the actions and the two buttons in the menu bar row.
    UndoControls* undoControls() const { return m_undo; }
    QString typedText() const { return m_typed; }

    static constexpr int TypedLimit = 128;

    // Shows the window where it was last time when that still lies on a screen, else at the
    // size that fits the screen it opens on, centred; maximized again when it was.
    void showFitted();
    // The size and place for the window's current screen, as after moving it there.
    void refit();
    // Closes the window without asking about settings the unit has not stored (a termination
    // request from outside: nobody may be there to answer).
    void closeWithoutQuestion();

public slots:
    void updateVersion();
    void doCurrPageChanged(int currPage);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    // Keeps size, place and maximized state for the next run.
    void saveWindowState();
    // Follows the screen the window is on: a new screen or a new area or scale re-fits.
    void watchScreen(QScreen* screen);
    // The mixer and delay pages are built when first shown: together they hold most of the
    // window's widgets, and many runs of the program never open them. Until then an empty stand-in
    // keeps the page's index.
    void buildPage(int index);

    WndTitleBar* m_titleBar;
    MenuBar* m_menuBar;
    QStackedWidget* m_pages;
    UndoControls* m_undo;
    QString m_typed;
    QScreen* m_watchedScreen = nullptr;
    bool m_stateSaved = false;
    // The close question is open: another close request waits for its answer.
    bool m_askingToLeave = false;
    bool m_leaveUnasked = false;
};
