// The user-prompts seam: installing and restoring implementations, and the real file and
// directory dialogs behind it.

#include "scriptedprompts.h"
#include "userprompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs action on the file dialog once it is shown.
void whenFileDialogShown(std::function<void(QFileDialog*)> action, int triesLeft = 300)
{
    // Must be called before the dialog is opened: the prompt call blocks in the dialog's own event
    // loop, and that loop fires this timer. With the default of 300 the lookup runs at most 301
    // times, 10 ms apart, so it gives up after roughly three seconds.
    QTimer::singleShot(10, [action, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            // A dialog can exist before it is on screen, so an invisible one counts as not found
            // yet and is looked for again.
            if (dialog && dialog->isVisible()) {
                action(dialog);
                return;
            }
        }
        if (triesLeft > 0)
            whenFileDialogShown(action, triesLeft - 1);
        else
            qWarning("no file dialog appeared");
    });
}

// Types text into the dialog's file name field and presses its accept button, as a user
// would after picking entries.
void typeAndAccept(QFileDialog* dialog, const QString& text)
{
    // The field is found by the object name Qt gives it inside its own widget dialog. A native
    // dialog has no such child, which is why initTestCase() turns native dialogs off.
    auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!nameEdit) {
        // Close the dialog before failing: QFAIL only returns from this helper, and the test would
        // stay blocked inside the prompt call.
        static_cast<QDialog*>(dialog)->reject();
        QFAIL("the file dialog has no file name field");
    }
    nameEdit->setText(text);
    // QFileDialog declares accept() protected. Through the QDialog base it is public, and the
    // virtual call still reaches the QFileDialog version that checks the typed names.
    static_cast<QDialog*>(dialog)->accept(); // what its "Open"/"Save"/"Choose" button does
}

void touch(const QString& path)
{
    // The file is closed when f goes out of scope, so it is complete on disk before a dialog looks
    // for it. A failed QVERIFY leaves only this helper; the calling test carries on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class tst_UserPrompts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void realDialogsByDefault();
    void installReturnsPreviousAndNullRestores();
    void scriptedPromptsNestAndRestore();
    void scriptedPromptsRecordEveryKind();

    void realOpenFileName();
    void realOpenFileNames();
    void realSaveFileName();
    void realExistingDirectory();
    void realFileDialogCancelGivesEmpty();

private:
    // Shared by all tests and removed with the test object. Files stay from one test to the next,
    // so each test uses names of its own.
    QTemporaryDir m_dir;
};

void tst_UserPrompts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The framework's own dialog, the same on every platform the tests run on.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

void tst_UserPrompts::cleanup()
{
    // Runs after each test, failed ones included, so an implementation left installed cannot reach
    // the next test.
    UserPrompts::install(nullptr);
    // Deleting one window can also delete others that it owns. The QPointers turn null when that
    // happens, and deleting null does nothing, so no window is deleted twice.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        windows.append(w);
    qDeleteAll(windows);
}

void tst_UserPrompts::realDialogsByDefault()
{
    QVERIFY(dynamic_cast<DialogPrompts*>(UserPrompts::current()));
}

void tst_UserPrompts::installReturnsPreviousAndNullRestores()
{
    UserPrompts* real = UserPrompts::current();
    DialogPrompts other;
    // The default implementation is not reported as a previous one: install() returns null here
    // although current() was already giving a usable object.
    QCOMPARE(UserPrompts::install(&other), nullptr);
    QCOMPARE(UserPrompts::current(), &other);
    QCOMPARE(UserPrompts::install(nullptr), &other);
    QCOMPARE(UserPrompts::current(), real);
}

void tst_UserPrompts::scriptedPromptsNestAndRestore()
{
    UserPrompts* real = UserPrompts::current();
    {
        // Constructing a ScriptedPrompts installs it and leaving the scope puts back what was
        // current before, so nested objects unwind in reverse order: inner, outer, then the real
        // one.
        ScriptedPrompts outer;
        QCOMPARE(UserPrompts::current(), &outer);
        {
            ScriptedPrompts inner;
            QCOMPARE(UserPrompts::current(), &inner);
        }
        QCOMPARE(UserPrompts::current(), &outer);
    }
    QCOMPARE(UserPrompts::current(), real);
}

void tst_UserPrompts::scriptedPromptsRecordEveryKind()
{
    ScriptedPrompts prompts;
    // One queue serves every kind of prompt and is consumed from the front, so the answers must
    // stand in the order of the calls below. There are four answers for five calls.
    prompts.answers << QStringLiteral("/a.bin") << QStringList{QStringLiteral("/x.dspcfg3")}
                    << QStringLiteral("/out.wdspcfg3") << QStringLiteral("/dir");
    UserPrompts* p = UserPrompts::current();
    QCOMPARE(p->openFileName(QStringLiteral("Select a upgrade file ..."), QString(),
                             QStringLiteral("*.bin")),
             QStringLiteral("/a.bin"));
    QCOMPARE(p->openFileNames(QStringLiteral("Select scene files ..."), QString(),
                              QStringLiteral("*.dspcfg3")),
             QStringList{QStringLiteral("/x.dspcfg3")});
    QCOMPARE(
        p->saveFileName(QStringLiteral("Save Scenes ..."), QString(), QStringLiteral("*.wdspcfg3")),
        QStringLiteral("/out.wdspcfg3"));
    QCOMPARE(
        p->existingDirectory(QStringLiteral("Select a directory to save scene ..."), QString()),
        QStringLiteral("/dir"));
    // Nothing left: answered as a cancel.
    QVERIFY(p->openFileName(QStringLiteral("c"), QString(), QString()).isEmpty());

    // The fifth call found the queue empty. It counts as unexpected and is still recorded, hence
    // five calls in total.
    QCOMPARE(prompts.unexpected, 1);
    QCOMPARE(prompts.calls.size(), 5);
    QCOMPARE(prompts.calls.at(0).kind, QStringLiteral("openFileName"));
    QCOMPARE(prompts.calls.at(0).args, (QStringList{QStringLiteral("Select a upgrade file ..."),
                                                    QString(), QStringLiteral("*.bin")}));
    QCOMPARE(prompts.calls.at(1).kind, QStringLiteral("openFileNames"));
    QCOMPARE(prompts.calls.at(2).kind, QStringLiteral("saveFileName"));
    QCOMPARE(prompts.calls.at(3).kind, QStringLiteral("existingDirectory"));
    // A directory prompt has no filter, so only the caption and the start directory are recorded.
    QCOMPARE(prompts.calls.at(3).args,
             (QStringList{QStringLiteral("Select a directory to save scene ..."), QString()}));
}

void tst_UserPrompts::realOpenFileName()
{
    const QString file = m_dir.filePath(QStringLiteral("VLN310.4_APP_V2.2.76.bin"));
    touch(file);
    QString caption;
    QStringList filters;
    // Starts at a value other than the expected one, so the check below fails if the callback
    // never ran.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // Capturing locals by reference works because openFileName() does not return until the dialog
    // closes, so they are still alive when the callback runs.
    whenFileDialogShown([&](QFileDialog* dialog) {
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        mode = dialog->fileMode();
        typeAndAccept(dialog, file);
    });
    const QString chosen = UserPrompts::current()->openFileName(
        QStringLiteral("Select a upgrade file ..."), m_dir.path(), QStringLiteral("*.bin"));
    QCOMPARE(chosen, file);
    QCOMPARE(caption, QStringLiteral("Select a upgrade file ..."));
    QCOMPARE(filters, QStringList{QStringLiteral("*.bin")});
    QCOMPARE(mode, QFileDialog::ExistingFile);
}

void tst_UserPrompts::realOpenFileNames()
{
    const QString a = m_dir.filePath(QStringLiteral("scene-1.dspcfg3"));
    const QString b = m_dir.filePath(QStringLiteral("scene-2.dspcfg3"));
    touch(a);
    touch(b);
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // The bare names resolve against the start directory passed below, which is where touch() put
    // both files.
    whenFileDialogShown([&](QFileDialog* dialog) {
        mode = dialog->fileMode();
        // Several names are typed quoted.
        typeAndAccept(dialog, QStringLiteral("\"scene-1.dspcfg3\" \"scene-2.dspcfg3\""));
    });
    QStringList chosen = UserPrompts::current()->openFileNames(
        QStringLiteral("Select scene files ..."), m_dir.path(), QStringLiteral("*.dspcfg3"));
    // Sorted because the order of the returned names is not what is tested here.
    chosen.sort();
    QCOMPARE(chosen, (QStringList{a, b}));
    QCOMPARE(mode, QFileDialog::ExistingFiles);
}

void tst_UserPrompts::realSaveFileName()
{
    // This file is deliberately not created: the save dialog must accept a new name, and no
    // overwrite question can interrupt accept().
    const QString file = m_dir.filePath(QStringLiteral("new.dspcfg3"));
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    whenFileDialogShown([&](QFileDialog* dialog) {
        acceptMode = dialog->acceptMode();
        typeAndAccept(dialog, file);
    });
    const QString chosen =
        UserPrompts::current()->saveFileName(QStringLiteral("Select a file to save scene ..."),
                                             m_dir.path(), QStringLiteral("*.dspcfg3"));
    QCOMPARE(chosen, file);
    QCOMPARE(acceptMode, QFileDialog::AcceptSave);
    QVERIFY(!QFile::exists(file)); // choosing a name writes nothing
}

void tst_UserPrompts::realExistingDirectory()
{
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("presets")));
    const QString sub = m_dir.filePath(QStringLiteral("presets"));
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    bool dirsOnly = false;
    whenFileDialogShown([&](QFileDialog* dialog) {
        mode = dialog->fileMode();
        dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        typeAndAccept(dialog, sub);
    });
    const QString chosen = UserPrompts::current()->existingDirectory(
        QStringLiteral("Select a directory to save scene ..."), m_dir.path());
    // Compared in canonical form, since the same directory can be spelled differently, for example
    // when the temporary path runs through a symbolic link.
    QCOMPARE(QDir(chosen).canonicalPath(), QDir(sub).canonicalPath());
    QCOMPARE(mode, QFileDialog::Directory);
    QVERIFY(dirsOnly);
}

void tst_UserPrompts::realFileDialogCancelGivesEmpty()
{
    whenFileDialogShown([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(UserPrompts::current()
                ->openFileName(QStringLiteral("c"), m_dir.path(), QStringLiteral("*.bin"))
                .isEmpty());
    // The helper acts on one dialog only, so it has to be armed again for the second prompt.
    whenFileDialogShown([](QFileDialog* dialog) { dialog->reject(); });
    QVERIFY(UserPrompts::current()->existingDirectory(QStringLiteral("c"), m_dir.path()).isEmpty());
}

QTEST_MAIN(tst_UserPrompts)
#include "tst_userprompts.moc"
