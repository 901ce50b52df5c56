// Closing the window with settings the unit has not stored in its current preset, as a user
// meets it: the whole window on the in-process bus with a simulated 16/16 DSP, an edit typed
// into a level box, the question answered through the prompts seam, and what the unit's
// preset slot holds afterwards.

#include "abcompare.h"
#include "cmdcodes.h"
#include "datamanager.h"
#include "dialog.h"
#include "dialogframes.h"
#include "leavequestion.h"
#include "lineeditscenepanel.h"
#include "mainpanel.h"
#include "menubar.h"
#include "paramdevice.h"
#include "paramsnapshot.h"
#include "recordingfeedback.h"
#include "scriptedprompts.h"
#include "shortdeadlines.h"
#include "spintyping.h"
#include "whatchangeddialog.h"
#include "windowrig.h"
#include "wndtitlebar.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

constexpr int Chn = 2;  // "Output 3"
constexpr int Slot = 3; // the preset the unit runs: "Preset 4"

const QString Question = QStringLiteral(
    "The unit runs settings that differ from its preset 4 \"Golf\" as last stored or recalled. "
    "Store them into preset 4 \"Golf\" before closing?\n\nValues changed: 1");

} // namespace

class tst_LeaveQuestion : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nothingChangedClosesUnasked();
    void answers_data();
    void answers();
    void failedStoreKeepsTheWindow();
    void titleBarCloseButtonAsksToo();
    void whatChangedIsOneClickAway();
    void storedFromTheSceneDialogAsksNoMore();
    void withoutUnitClosesUnasked();

private:
    MainWindow* window() const { return m_rig.window(); }
    DataManager* model() const { return DataManager::instance(); }
    ParamDevice* dev() const { return static_cast<ParamDevice*>(m_rig.dev()); }
    // Types a new level into "Output 3 level in dB" and waits until the unit has it.
    void editLevel(const QString& dB);
    // Output 3's level as preset slot s of the unit holds it.
    double storedLevel(int s) const;
    // Closes the window as the window system's close request does; true when it closed.
    bool closeWindow();

    WindowRig m_rig;
};

void tst_LeaveQuestion::init()
{
    dspsim::DeviceConfig c;
    c.productId = 0x0103;
    QVERIFY(m_rig.start(c));
    // The unit runs preset 4, "Golf", as stored.
    model()->setSceneName(Slot, QStringLiteral("Golf"));
    QVERIFY(model()->storeWorkingScene(Slot));
    QVERIFY(m_rig.settled());
    QCOMPARE(model()->activeSceneIfStored(), Slot);
    QVERIFY(AbCompare::instance()->unstoredChanges().isEmpty());
}

void tst_LeaveQuestion::cleanup()
{
    deleteDialogFrames();
    QVERIFY(m_rig.stop());
}

void tst_LeaveQuestion::editLevel(const QString& dB)
{
    QDoubleSpinBox* box = nullptr;
    for (QDoubleSpinBox* b : MainPanel::instance()->findChildren<QDoubleSpinBox*>("dbSpinBox"))
        if (b->accessibleName() == QStringLiteral("Output %1 level in dB").arg(Chn + 1))
            box = b;
    QVERIFY(box);
    typeInto(box, dB);
    QVERIFY(m_rig.settled());
    QCOMPARE(model()->value(ParamKey::outputLevel(Chn)), dB.toDouble());
}

double tst_LeaveQuestion::storedLevel(int s) const
{
    const std::vector<uint8_t> scene = m_rig.peer->sim().sceneImage(s);
    const QByteArray bytes(reinterpret_cast<const char*>(scene.data()), int(scene.size()));
    return ParamSnapshot::ofScene(dev()->layout(), bytes, dev()->outputCount(), dev()->inputCount())
        .value(ParamKey::outputLevel(Chn), std::numeric_limits<double>::quiet_NaN());
}

bool tst_LeaveQuestion::closeWindow()
{
    window()->close();
    return !window()->isVisible();
}

void tst_LeaveQuestion::nothingChangedClosesUnasked()
{
    ScriptedPrompts prompts;
    QVERIFY(closeWindow());
    QVERIFY(prompts.calls.isEmpty());
}

void tst_LeaveQuestion::answers_data()
{
    QTest::addColumn<int>("answer"); // -1: the box closed without an answer
    QTest::addColumn<bool>("closes");
    QTest::addColumn<double>("stored"); // output 3's level in preset 4 afterwards
    QTest::newRow("store") << int(LeaveQuestion::Store) << true << -6.5;
    QTest::newRow("discard") << int(LeaveQuestion::Discard) << true << 0.0;
    QTest::newRow("cancel") << int(LeaveQuestion::Cancel) << false << 0.0;
    QTest::newRow("box closed") << -1 << false << 0.0;
}

void tst_LeaveQuestion::answers()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(double, stored);
    QCOMPARE(storedLevel(Slot), 0.0);
    editLevel(QStringLiteral("-6.5"));
    ScriptedPrompts prompts;
    RecordingFeedback feedback;
    prompts.answers << answer;
    QCOMPARE(closeWindow(), closes);
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls.at(0).kind, QStringLiteral("chooseAnswer"));
    QCOMPARE(prompts.calls.at(0).args,
             (QStringList{Question, QStringLiteral("Store"), QStringLiteral("Discard"),
                          QStringLiteral("Cancel"), QStringLiteral("What changed ...")}));
    QVERIFY(m_rig.settled());
    QCOMPARE(storedLevel(Slot), stored);
    if (answer == LeaveQuestion::Store) {
        QCOMPARE(feedback.texts(), QStringList{QStringLiteral("Storing preset 4 \"Golf\" ...")});
        QCOMPARE(feedback.closeCount, 1);
    } else {
        QVERIFY(feedback.notices.isEmpty());
    }
    if (closes)
        return;
    // Still open, still unstored: the next close asks again.
    prompts.answers << int(LeaveQuestion::Discard);
    QVERIFY(closeWindow());
    QCOMPARE(prompts.calls.size(), 2);
}

void tst_LeaveQuestion::failedStoreKeepsTheWindow()
{
    editLevel(QStringLiteral("-3"));
    dspsim::Faults faults;
    faults.loseCommands = {quint32(CmdSaveScene)};
    m_rig.peer->sim().setFaults(faults);
    const ShortDeadlines shortened({quint32(CmdSaveScene)});
    ScriptedPrompts prompts;
    RecordingFeedback feedback;
    prompts.answers << int(LeaveQuestion::Store);
    QVERIFY(!closeWindow());
    QCOMPARE(feedback.texts(),
             (QStringList{QStringLiteral("Storing preset 4 \"Golf\" ..."),
                          QStringLiteral("Preset 4 \"Golf\" was not stored: the unit did not take "
                                         "it. The window stays open.")}));
    QVERIFY(feedback.lastHasButton());
    QCOMPARE(storedLevel(Slot), 0.0);
    QCOMPARE(AbCompare::instance()->unstoredChanges().size(), 1);
}

void tst_LeaveQuestion::titleBarCloseButtonAsksToo()
{
    editLevel(QStringLiteral("-6.5"));
    ScriptedPrompts prompts;
    prompts.answers << int(LeaveQuestion::Cancel);
    QTest::mouseClick(window()->titleBar()->closeButton(), Qt::LeftButton);
    QCOMPARE(prompts.calls.size(), 1);
    QVERIFY(window()->isVisible()); // and the program goes on
}

void tst_LeaveQuestion::whatChangedIsOneClickAway()
{
    editLevel(QStringLiteral("-6.5"));
    ScriptedPrompts prompts;
    prompts.answers << int(LeaveQuestion::Cancel);
    QVERIFY(!closeWindow());
    QVERIFY(prompts.lastDetails);
    prompts.lastDetails(); // the "What changed ..." button
    WhatChangedDialog* list = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<Dialog*>(w); frame && frame->isVisible())
            if (auto* c = qobject_cast<WhatChangedDialog*>(frame->content()))
                list = c;
    QVERIFY(list);
    QCOMPARE(list->reference(), int(WhatChangedDialog::StoredPreset));
    QCOMPARE(list->referenceBox()->currentText(),
             QStringLiteral("The preset as stored on the unit"));
    const QVector<ParamChange> changes = list->changes();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).key, ParamKey::outputLevel(Chn));
    QCOMPARE(changes.at(0).oldValue, 0.0);
    QCOMPARE(changes.at(0).newValue, -6.5);
}

void tst_LeaveQuestion::storedFromTheSceneDialogAsksNoMore()
{
    editLevel(QStringLiteral("-6.5"));
    // "Save" in the scene dialog, on the row of the preset the unit runs.
    auto* panel = new LineEditScenePanel;
    Dialog frame(panel, QStringLiteral("Scene"));
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    panel->nameField(Slot)->setFocus();
    QTRY_COMPARE(panel->selectedRow(), Slot);
    ScriptedPrompts prompts;
    RecordingFeedback feedback;
    prompts.answers << true;
    QTest::mouseClick(panel->writeButton(), Qt::LeftButton);
    QVERIFY(m_rig.settled());
    QCOMPARE(storedLevel(Slot), -6.5);
    frame.close();

    QVERIFY(closeWindow());
    QCOMPARE(prompts.calls.size(), 1); // the scene dialog's own question only
}

void tst_LeaveQuestion::withoutUnitClosesUnasked()
{
    editLevel(QStringLiteral("-6.5"));
    m_rig.bus.unplug(m_rig.peer);
    m_rig.peer.reset();
    QTRY_VERIFY(!dev()->isOpen());
    ScriptedPrompts prompts;
    QVERIFY(closeWindow());
    QVERIFY(prompts.calls.isEmpty());
}

QTEST_MAIN(tst_LeaveQuestion)
#include "tst_leavequestion.moc"
