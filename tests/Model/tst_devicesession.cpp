/*
 * Runs a DeviceSession against simulated units on a DeviceRig and checks its states, its relayed
 * signals, the order of its reads and its teardown. A fresh rig is made before each test, and the
 * test itself starts the session, since some cases need units plugged in before that moment. Tests
 * then plug or unplug units and wait for a state, while a StateLog or signal spies attached
 * beforehand record what happened on the way. The session has to go before the rig it talks to.
 */
#include "../device/deviceflows.h"
#include "cmdcodes.h"
#include "datamanager.h"
#include "datatransfer.h"
#include "devicerig.h"
#include "devicesession.h"
#include "eventwait.h"
#include "hidwatcher.h"
#include "paramdevice.h"
#include "shortdeadlines.h"

#include <QtTest>
#include <memory>

namespace {

using State = DeviceSession::State;
using States = QList<State>;

// The path of a freshly plugged unit. Logs are compared with it for equality, so a state that is
// skipped, repeated or out of order fails the test.
const States WholeLoad = {State::Connected, State::Identified, State::Loaded, State::FullyLoaded};

// The serial tells two plugged units apart: theEightTwelveUnitWinsWhenBothArePluggedAtStart reads
// it back to see which one was loaded.
dspsim::DeviceConfig unit(uint16_t productId, const char* serial = "SIM0001")
{
    dspsim::DeviceConfig c;
    c.productId = productId;
    c.serial = serial;
    c.packetLog = true;
    return c;
}

// Every state the session passes through, in order.
class StateLog
{
public:
    // Records from construction on, so states reached earlier are missing from the list. m_context
    // is the receiver of the connection, which therefore ends with the log even though the session
    // lives on.
    explicit StateLog(DeviceSession* session)
    {
        QObject::connect(session, &DeviceSession::stateChanged, &m_context,
                         [this](State s) { states << s; });
    }
    States states;

private:
    QObject m_context;
};

} // namespace

class tst_DeviceSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildsTheFamiliesInStartUpOrder();
    void theEightTwelveUnitWinsWhenBothArePluggedAtStart();
    void statesFollowPlugUnplugAndReplug();
    void aFamilyChangeMovesTheRelays();
    void relaysOnlyTheCurrentDevice_data();
    void relaysOnlyTheCurrentDevice();
    void fullyLoadedComesAfterTheFollowUpReads();
    void aReloadGoesThroughLoadedAgain();
    void anUnansweredFollowUpReadStillEndsTheLoad();

private:
    // Looks at the state of the moment, not at the ones passed on the way; tests that care about
    // the path add a StateLog.
    bool waitState(State s, int timeoutMs = 60000)
    {
        return waitUntil([&] { return m_session->state() == s; }, timeoutMs);
    }
    void startSession()
    {
        m_session = std::make_unique<DeviceSession>(DeviceSession::Build::WithModel);
    }

    // Declared before m_session, so that implicit destruction, too, takes the session down first.
    std::unique_ptr<DeviceRig> m_rig;
    std::unique_ptr<DeviceSession> m_session;
};

void tst_DeviceSession::init()
{
    m_rig = std::make_unique<DeviceRig>();
}

void tst_DeviceSession::cleanup()
{
    // The session goes first, while the rig with its simulated units still exists. After
    // buildsTheFamiliesInStartUpOrder the pointer is already null and this does nothing.
    m_session.reset();
    m_rig.reset();
}

void tst_DeviceSession::buildsTheFamiliesInStartUpOrder()
{
    startSession();
    QVERIFY(HidWatcher::instance());
    QVERIFY(qobject_cast<I8O12Param*>(m_session->family(0)));
    QVERIFY(qobject_cast<I16O16Param*>(m_session->family(1)));
    QCOMPARE(m_session->family(0), DSPDevice::model(0));
    QCOMPARE(m_session->family(1), DSPDevice::model(1));
    QCOMPARE(m_session->family(2), nullptr);
    // The 16/16 object is current until a unit identifies itself.
    QCOMPARE(m_session->current(), m_session->family(1));
    QVERIFY(m_session->model());
    QCOMPARE(m_session->model(), DataManager::instance());
    QCOMPARE(m_session->state(), State::Disconnected);

    // Taken down model first, then the families.
    QPointer<DataManager> model = m_session->model();
    // A QPointer turns null when its object is destroyed, so the check after the reset proves that
    // the session deleted the model and the family, not just that the static lookups were cleared.
    QPointer<DSPDevice> eightTwelve = m_session->family(0);
    m_session.reset();
    QVERIFY(!model && !eightTwelve);
    QCOMPARE(DataManager::instance(), nullptr);
    QCOMPARE(DSPDevice::model(0), nullptr);
    QCOMPARE(DSPDevice::model(1), nullptr);
}

void tst_DeviceSession::theEightTwelveUnitWinsWhenBothArePluggedAtStart()
{
    // The 16/16 unit goes in first, so the order of plugging cannot be what makes the 8/12 unit
    // win.
    m_rig->plug(unit(dspsim::kProduct1616, "SIM1616"));
    m_rig->plug(unit(dspsim::kProduct812, "SIM0812"));
    startSession();
    // No event loop has run since the start: a unit that is already present is opened while the
    // session is being built.
    QCOMPARE(m_session->state(), State::Connected);
    QVERIFY(m_session->family(0)->isOpen());
    QVERIFY(!m_session->family(1)->isOpen());
    QVERIFY(waitState(State::FullyLoaded));
    QCOMPARE(m_session->current(), m_session->family(0));
    QCOMPARE(m_session->current()->serialNumberString(), QStringLiteral("SIM0812"));
}

void tst_DeviceSession::statesFollowPlugUnplugAndReplug()
{
    startSession();
    StateLog log(m_session.get());
    QSignalSpy full(m_session.get(), &DeviceSession::fullyLoaded);

    auto peer = m_rig->plug(unit(dspsim::kProduct1616));
    QVERIFY(waitState(State::FullyLoaded));
    QCOMPARE(log.states, WholeLoad);
    QCOMPARE(full.count(), 1);

    m_rig->unplug(peer);
    QVERIFY(waitState(State::Disconnected));
    // The log was not cleared after the load, so it holds five entries: the four of WholeLoad and
    // the disconnect.
    QCOMPARE(log.states, WholeLoad + States{State::Disconnected});
    QVERIFY(!m_session->isFullyLoaded());

    log.states.clear();
    peer = m_rig->plug(unit(dspsim::kProduct1616));
    QVERIFY(waitState(State::FullyLoaded));
    QCOMPARE(log.states, WholeLoad);
    // The spy has counted since before the first plug, which makes one signal for each of the two
    // loads.
    QCOMPARE(full.count(), 2);
    QCOMPARE(m_session->current(), m_session->family(1));
}

void tst_DeviceSession::aFamilyChangeMovesTheRelays()
{
    startSession();
    auto peer = m_rig->plug(unit(dspsim::kProduct1616));
    QVERIFY(waitState(State::FullyLoaded));
    m_rig->unplug(peer);
    QVERIFY(waitState(State::Disconnected));

    // Log, list and spies are attached after the first unit has left, so the counts below belong
    // to the 8/12 unit alone.
    StateLog log(m_session.get());
    QList<DSPDevice*> current;
    connect(m_session.get(), &DeviceSession::currentChanged, this,
            [&current](DSPDevice* d) { current << d; });
    QSignalSpy counts(m_session.get(), &DeviceSession::chnCntChanged);
    QSignalSpy loaded(m_session.get(), &DeviceSession::dspParamLoaded);
    peer = m_rig->plug(unit(dspsim::kProduct812));
    QVERIFY(waitState(State::FullyLoaded));
    QCOMPARE(log.states, WholeLoad);
    // A list with exactly one entry: the switch of family is announced once, not again at later
    // steps of the load.
    QCOMPARE(current, QList<DSPDevice*>{m_session->family(0)});
    QCOMPARE(m_session->current(), m_session->family(0));
    // The 8/12 unit's signals reach a client that connected to the session only.
    QCOMPARE(counts.count(), 1);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(m_session->current()->outputCount(), 12);
}

void tst_DeviceSession::relaysOnlyTheCurrentDevice_data()
{
    QTest::addColumn<bool>("fromCurrent");
    QTest::newRow("current") << true;
    QTest::newRow("other family") << false;
}

void tst_DeviceSession::relaysOnlyTheCurrentDevice()
{
    QFETCH(bool, fromCurrent);
    startSession();
    // Without a plugged unit the 16/16 family, index 1, is the current one. The signals can
    // therefore be emitted by hand, with no device traffic.
    DSPDevice* source = fromCurrent ? m_session->family(1) : m_session->family(0);
    QSignalSpy names(m_session.get(), &DeviceSession::sceneNameLoaded);
    QSignalSpy sub(m_session.get(), &DeviceSession::mixChnLoad);
    QSignalSpy failed(m_session.get(), &DeviceSession::writeFailed);
    QSignalSpy connection(m_session.get(), &DeviceSession::connectStateChanged);
    emit source->sceneNameLoaded();
    emit source->mixChnLoad();
    emit source->writeFailed(CmdSetEqBand);
    emit source->connectStateChanged();
    const int expected = fromCurrent ? 1 : 0;
    QCOMPARE(names.count(), expected);
    QCOMPARE(sub.count(), expected);
    QCOMPARE(failed.count(), expected);
    // In the other row the spy is empty and has no entry 0 to read. Here the command code must
    // come through the relay unchanged.
    if (fromCurrent)
        QCOMPARE(failed.at(0).at(0).value<CmdCode>(), CmdCode(CmdSetEqBand));
    // A connection change of either family is a change of the session's unit.
    QCOMPARE(connection.count(), 1);
}

void tst_DeviceSession::fullyLoadedComesAfterTheFollowUpReads()
{
    startSession();
    auto peer = m_rig->plug(unit(dspsim::kProduct1616));
    DSPDevice* dev = m_session->family(1);
    bool linkIdleWhenFull = false;
    QStringList requestsWhenFull;
    // Samples the link and the request log inside the signal. Read after waitState returned, they
    // could already include later traffic.
    connect(m_session.get(), &DeviceSession::fullyLoaded, this, [&] {
        linkIdleWhenFull = dev->transfer()->pendingCount() == 0;
        requestsWhenFull = hostRequests(peer->sim());
    });
    QVERIFY(waitState(State::FullyLoaded));
    QVERIFY(linkIdleWhenFull);
    QVERIFY(m_session->followUpsAnswered());
    // The three follow-up reads went, in their order, before the unit counted as loaded.
    const int sub = requestIndex(requestsWhenFull, QStringLiteral("CmdReadSubChnMix"));
    const int names = requestIndex(requestsWhenFull, QStringLiteral("CmdReadSceneNames"));
    const int model = requestIndex(requestsWhenFull, QStringLiteral("CmdReadProductModel"));
    // Checking sub alone against 0 is enough: the strict order then forces the other two indexes
    // above 0 as well.
    QVERIFY2(sub >= 0 && sub < names && names < model, qPrintable(requestsWhenFull.join(u'\n')));
}

void tst_DeviceSession::aReloadGoesThroughLoadedAgain()
{
    startSession();
    m_rig->plug(unit(dspsim::kProduct1616));
    QVERIFY(waitState(State::FullyLoaded));
    StateLog log(m_session.get());
    QSignalSpy full(m_session.get(), &DeviceSession::fullyLoaded);
    // QSignalSpy::wait below needs an emission that comes after it is called, so this relies on
    // the reload finishing from the event loop and not within the call.
    m_session->model()->loadDspConfigs();
    QVERIFY(full.wait(60000));
    QCOMPARE(log.states, (States{State::Loaded, State::FullyLoaded}));
    QVERIFY(m_session->followUpsAnswered());
}

void tst_DeviceSession::anUnansweredFollowUpReadStillEndsTheLoad()
{
    dspsim::DeviceConfig c = unit(dspsim::kProduct1616);
    c.faults.neverAck = {CmdReadSceneNames};
    // Stays in scope until the test ends and is made before the session starts, so it covers the
    // whole load with its unanswered read.
    const ShortDeadlines shortened({CmdReadSceneNames});
    startSession();
    m_rig->plug(c);
    QVERIFY(waitState(State::FullyLoaded));
    QVERIFY(!m_session->followUpsAnswered());
}

QTEST_MAIN(tst_DeviceSession)
#include "tst_devicesession.moc"
