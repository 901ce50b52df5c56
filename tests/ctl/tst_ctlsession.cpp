// ruvoctl's session opens only a unit whose lock the run holds: a unit plugged in between
// taking the locks and opening is refused before anything reaches it.

#include "cmdcodes.h"
#include "configmanger.h"
#include "ctlerror.h"
#include "ctlfeedback.h"
#include "ctlsession.h"
#include "dspdevice.h"
#include "hidbus.h"
#include "hidwatcher.h"
#include "shortdeadlines.h"
#include "simpeer.h"
#include "temporarysettings.h"
#include "timescale.h"
#include "ucharbuffer.h"

#include <QTest>

#include <memory>

class tst_CtlSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unitPluggedInAfterTheLockIsRefusedUntouched();
    void lockedUnitIsOpened();
    void unitLeavingAFollowUpReadUnansweredFailsTheOpen();

private:
    std::shared_ptr<SimPeer> plug(const char* serial);
    // The reports the host sent to peer (the log's "H>D" lines).
    static int reportsIn(const std::shared_ptr<SimPeer>& peer);

    std::unique_ptr<TemporarySettings> m_settings;
    std::unique_ptr<ConfigManger> m_config;
    std::unique_ptr<InProcessHidBus> m_bus;
};

void tst_CtlSession::init()
{
    registerUCharBuffer();
    TimeScale::setFactor(0.02);
    m_settings = std::make_unique<TemporarySettings>();
    m_config = std::make_unique<ConfigManger>();
    m_bus = std::make_unique<InProcessHidBus>();
    HidBuses::install({m_bus.get()});
}

void tst_CtlSession::cleanup()
{
    delete HidWatcher::instance();
    HidBuses::install({});
    m_bus.reset();
    m_config.reset();
    m_settings.reset();
    DSPDevice::setCurrent(nullptr);
}

std::shared_ptr<SimPeer> tst_CtlSession::plug(const char* serial)
{
    dspsim::DeviceConfig config;
    config.serial = serial;
    config.packetLog = true;
    auto peer = std::make_shared<SimPeer>(config);
    m_bus->plug(peer);
    return peer;
}

int tst_CtlSession::reportsIn(const std::shared_ptr<SimPeer>& peer)
{
    int n = 0;
    for (const std::string& line : peer->sim().packetLog())
        n += line.find(" H>D ") != std::string::npos ? 1 : 0;
    return n;
}

void tst_CtlSession::unitPluggedInAfterTheLockIsRefusedUntouched()
{
    // The run locked the units present then (none here); this one came after.
    const auto late = plug("LATE-1");
    CtlFeedback feedback;
    int code = CtlExit::Ok;
    QString message;
    {
        CtlSession session(&feedback);
        try {
            session.open(QString(), QStringList());
        } catch (const CtlError& e) {
            code = e.code;
            message = e.message;
        }
    }
    QCOMPARE(code, CtlExit::Busy);
    QVERIFY2(message.contains(QStringLiteral("LATE-1")), qPrintable(message));
    // Let anything the session might have queued run out: still no report reached the unit.
    QTest::qWait(100);
    QCOMPARE(reportsIn(late), 0);
}

void tst_CtlSession::lockedUnitIsOpened()
{
    const auto unit = plug("LOCKED-1");
    CtlFeedback feedback;
    CtlSession session(&feedback);
    session.open(QString(), QStringList{QStringLiteral("LOCKED-1")});
    QVERIFY(session.device()->isOpen());
    QCOMPARE(session.device()->serialNumberString(), QStringLiteral("LOCKED-1"));
    QVERIFY(reportsIn(unit) > 0);
}

void tst_CtlSession::unitLeavingAFollowUpReadUnansweredFailsTheOpen()
{
    // The load goes on past the unanswered scene names; a backup would lack them.
    dspsim::DeviceConfig config;
    config.serial = "MUTE-1";
    config.faults.neverAck = {CmdReadSceneNames};
    m_bus->plug(std::make_shared<SimPeer>(config));
    const ShortDeadlines shortened({CmdReadSceneNames});
    CtlFeedback feedback;
    CtlSession session(&feedback);
    int code = CtlExit::Ok;
    QString message;
    try {
        session.open(QString(), QStringList{QStringLiteral("MUTE-1")});
    } catch (const CtlError& e) {
        code = e.code;
        message = e.message;
    }
    QCOMPARE(code, CtlExit::Failed);
    QVERIFY2(message.startsWith(QStringLiteral("the unit did not finish loading")),
             qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_CtlSession)
#include "tst_ctlsession.moc"
