// The menu bar's scene entries on the whole program: the Scene button opens a scene dialog on
// every click, and the four scene file entries start their commands.

#include "dialog.h"
#include "hidbus.h"
#include "inprocessbus.h"
#include "lineeditscenepanel.h"
#include "mainwindow.h"
#include "menubar.h"
#include "scriptedprompts.h"
#include "sysmanager.h"
#include "temporarysettings.h"
#include "timescale.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The whole program is built anew for each test function and data row, so no window state passes
// from one to the next. The bus is the exception: as a plain member it lives as long as the test
// object.
class tst_MenuBarScenes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sceneButtonOpensADialogPerClick();
    void fileEntriesStartTheSceneCommands_data();
    void fileEntriesStartTheSceneCommands();

private:
    QList<Dialog*> sceneDialogs() const;
    MenuBar* menu() const { return MainWindow::instance()->menuBar(); }

    std::unique_ptr<TemporarySettings> m_settings;
    InProcessHidBus m_bus;
    std::unique_ptr<SysManager> m_root;
};

void tst_MenuBarScenes::init()
{
    TimeScale::setFactor(0.002);
    m_settings = std::make_unique<TemporarySettings>();
    HidBuses::install({&m_bus});
    m_root = std::make_unique<SysManager>();
    QVERIFY(QTest::qWaitForWindowExposed(MainWindow::instance()));
}

void tst_MenuBarScenes::cleanup()
{
    // Scene dialogs left open by a failed check go first, while the window and the root object
    // still exist. The loop walks a list made before the first delete, so deleting does not
    // disturb it.
    for (Dialog* frame : sceneDialogs())
        delete frame;
    m_root.reset();
    m_settings.reset();
}

QList<Dialog*> tst_MenuBarScenes::sceneDialogs() const
{
    QList<Dialog*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<Dialog*>(w);
        // A closed dialog drops out as soon as it is hidden, even if its object still exists. The
        // content check keeps other dialogs of the same class out of the count.
        if (frame && frame->isVisible() && qobject_cast<LineEditScenePanel*>(frame->content()))
            out << frame;
    }
    return out;
}

void tst_MenuBarScenes::sceneButtonOpensADialogPerClick()
{
    QTest::mouseClick(menu()->sceneButton(), Qt::LeftButton);
    QTRY_COMPARE(sceneDialogs().size(), 1);
    Dialog* frame = sceneDialogs().first();
    QCOMPARE(frame->title(), LineEditScenePanel::tr("Scene"));
    // The dialog is application-modal; the slot opens another one all the same.
    menu()->doSceneBtnClicked();
    QTRY_COMPARE(sceneDialogs().size(), 2);
    for (Dialog* d : sceneDialogs())
        d->closeDialog();
    QTRY_COMPARE(sceneDialogs().size(), 0);
}

void tst_MenuBarScenes::fileEntriesStartTheSceneCommands_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("firstArgument");

    QTest::newRow("load scene") << "Load Scene From File"
                                << "openFileName"
                                << "Select a scene file to import ...";
    QTest::newRow("save scene") << "Save Scene To File"
                                << "saveFileName"
                                << "Select a file to save scene ...";
    // The whole-set commands need a unit (tst_MenuBarDialogs).
}

void tst_MenuBarScenes::fileEntriesStartTheSceneCommands()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, firstArgument);

    // No device: the one-scene commands work on the running configuration. Every question is
    // cancelled.
    ScriptedPrompts prompts;
    QAction* action = nullptr;
    // The lookup goes by the translated text, so it follows the language in use. No match leaves
    // the pointer null, which the check below catches before the trigger.
    for (QAction* a : menu()->fileMenu()->actions())
        if (a->text() == MenuBar::tr(qPrintable(entry)))
            action = a;
    QVERIFY(action);
    action->trigger();
    // The count is read straight after the trigger with no wait, so the question must be put
    // before trigger() returns. A count of one also shows that cancelling the first question
    // brings up no second one.
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls.at(0).kind, kind);
    // What the user reads: the catalog of the language in use renames some texts.
    QCOMPARE(prompts.calls.at(0).args.at(0),
             QCoreApplication::translate("SceneFileFlows", qPrintable(firstArgument)));
}

QTEST_MAIN(tst_MenuBarScenes)
#include "tst_menubarscenes.moc"
