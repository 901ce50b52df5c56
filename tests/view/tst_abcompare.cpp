#include "../device/deviceflows.h"
#include "abcompare.h"
#include "abcomparebar.h"
#include "panelrig.h"
#include "paramsnapshot.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

using K = ParamKey;
constexpr int Channels = 2;

// A gain for every band that no band holds in factory state.
double editedGain(int chn, int band)
{
    return (band % 2 ? 1.0 : -1.0) * (1.0 + 0.5 * ((band + chn) % 8));
}

} // namespace

class tst_AbCompare : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void switchSendsExactlyTheChangedGains();
    void switchReturnsBeforeTheWritesAndLocksTheButton();
    void copyAToBThenSwitchSendsNothing();
    void copyAToBWhileBIsLiveBringsBackA();
    void accessibleToggleSwitchesLikeAClick();
    void loadEndsTheComparison();
    void subBlockReadJoinsBothVersions();
    void storedPresetFollowsStoresAndLoads();
    void controlsAreNamed();

private:
    // Clicks the switching part of the button (its arrow opens the menu).
    void clickSwitch();
    bool waitSwitched(QSignalSpy& spy);
    QStringList requestsSince(size_t mark) { return hostRequests(m_rig.sim(), mark); }
    size_t logMark() { return m_rig.sim().packetLog().size(); }
    // Edits 2 channels x 31 band gains as the user would have on the live version.
    void editGains();

    PanelRig m_rig;
    std::unique_ptr<AbCompare> m_compare;
    std::unique_ptr<AbCompareBar> m_bar;
};

void tst_AbCompare::init()
{
    dspsim::DeviceConfig c;
    c.packetLog = true;
    QVERIFY(m_rig.start(c));
    m_compare = std::make_unique<AbCompare>(m_rig.data.get());
    m_bar = std::make_unique<AbCompareBar>(m_compare.get());
    m_bar->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_bar.get()));
}

void tst_AbCompare::cleanup()
{
    m_bar.reset();
    m_compare.reset();
    m_rig.stop();
}

void tst_AbCompare::clickSwitch()
{
    QToolButton* b = m_bar->switchButton();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
}

bool tst_AbCompare::waitSwitched(QSignalSpy& spy)
{
    return (!spy.isEmpty() || spy.wait(30000)) && m_rig.inStep();
}

void tst_AbCompare::editGains()
{
    for (int c = 0; c < Channels; ++c)
        for (int b = 0; b < DataManager::EqBands; ++b)
            m_rig.data->setValue(K::bandGain(c, b), editedGain(c, b),
                                 DataManager::EqScope::Channel);
}

void tst_AbCompare::switchSendsExactlyTheChangedGains()
{
    const Bytes versionA = m_rig.sim().image();
    // B starts as a copy of A and takes the edits.
    m_bar->copyAction()->trigger();
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    clickSwitch();
    QVERIFY(waitSwitched(switched));
    QCOMPARE(m_compare->liveVersion(), int(AbCompare::B));
    editGains();
    QVERIFY(m_rig.inStep());
    const Bytes versionB = m_rig.sim().image();

    for (int round = 0; round < 2; ++round) {
        const bool toA = round == 0;
        switched.clear();
        const size_t mark = logMark();
        clickSwitch();
        QVERIFY(waitSwitched(switched));
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.at(0).at(0).toInt(), toA ? int(AbCompare::A) : int(AbCompare::B));
        // Exactly one band record per changed gain, each carrying the version's gain.
        const QStringList sent = requestsSince(mark);
        QCOMPARE(sent.size(), Channels * DataManager::EqBands);
        QStringList expected;
        for (int c = 0; c < Channels; ++c)
            for (int b = 0; b < DataManager::EqBands; ++b)
                expected << QStringLiteral("CmdSetEqBand chn=%1 band=%2 gain=%3dB")
                                .arg(c)
                                .arg(b)
                                .arg(toA ? 0.0 : editedGain(c, b));
        QStringList got;
        static const QRegularExpression fields(
            QStringLiteral("^(CmdSetEqBand chn=\\d+ band=\\d+) .*(gain=\\S+)"));
        for (const QString& r : sent) {
            const QRegularExpressionMatch m = fields.match(r);
            got << (m.hasMatch() ? m.captured(1) + QLatin1Char(' ') + m.captured(2) : r);
        }
        QCOMPARE(got, expected);
        QVERIFY(m_rig.sim().image() == (toA ? versionA : versionB));
        QCOMPARE(m_bar->liveLabel()->text(), toA ? QStringLiteral("A") : QStringLiteral("B"));
        QCOMPARE(m_bar->switchButton()->isChecked(), !toA);
        QVERIFY(m_bar->switchButton()->isEnabled());
    }
}

void tst_AbCompare::switchReturnsBeforeTheWritesAndLocksTheButton()
{
    editGains(); // A differs from B (the loaded configuration) in 62 gains
    QVERIFY(m_rig.inStep());
    QSignalSpy switching(m_compare.get(), &AbCompare::switching);
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    // What a listener of switching() finds: the switch under way, the version it leaves still
    // live, and the button already locked.
    bool switchingSeen = false;
    int liveSeen = -1;
    bool lockedSeen = false;
    connect(m_compare.get(), &AbCompare::switching, this, [&] {
        switchingSeen = m_compare->isSwitching();
        liveSeen = m_compare->liveVersion();
        lockedSeen = !m_bar->switchButton()->isEnabled();
    });
    clickSwitch();
    QVERIFY(switchingSeen);
    QCOMPARE(liveSeen, int(AbCompare::A));
    QVERIFY(lockedSeen);
    // The click is handled and the writes are still on their way: the window keeps running.
    QCOMPARE(switching.size(), 1);
    QCOMPARE(switching.at(0).at(0).toInt(), int(AbCompare::B));
    QVERIFY(m_compare->isSwitching());
    QVERIFY(switched.isEmpty());
    QVERIFY(!m_bar->switchButton()->isEnabled());
    QVERIFY(!m_bar->copyAction()->isEnabled());
    // A second click, or a toggle from elsewhere, while switching does nothing.
    clickSwitch();
    m_compare->toggle();
    QCOMPARE(switching.size(), 1);
    QVERIFY(waitSwitched(switched));
    QCOMPARE(switched.size(), 1);
    QCOMPARE(m_compare->liveVersion(), int(AbCompare::B));
    QVERIFY(m_bar->switchButton()->isEnabled());
    QCOMPARE(m_rig.data->value(K::bandGain(1, 30)), 0.0);
}

void tst_AbCompare::copyAToBThenSwitchSendsNothing()
{
    editGains();
    QVERIFY(m_rig.inStep());
    const Bytes edited = m_rig.sim().image();
    m_bar->copyAction()->trigger();
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    const size_t mark = logMark();
    clickSwitch();
    QVERIFY(waitSwitched(switched));
    QCOMPARE(m_compare->liveVersion(), int(AbCompare::B));
    QVERIFY(requestsSince(mark).isEmpty());
    QVERIFY(m_rig.sim().image() == edited);
}

void tst_AbCompare::copyAToBWhileBIsLiveBringsBackA()
{
    m_rig.data->setChnVolume(4, -9.0, true);
    QVERIFY(m_rig.inStep());
    const Bytes versionA = m_rig.sim().image();
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    clickSwitch(); // B: the loaded configuration
    QVERIFY(waitSwitched(switched));
    m_rig.data->setValue(K::bandQ(4, 2), 6.0, DataManager::EqScope::Channel);
    QVERIFY(m_rig.inStep());

    // B becomes A while it stays live: the device gets A's level and Q.
    QSignalSpy switching(m_compare.get(), &AbCompare::switching);
    switched.clear();
    const size_t mark = logMark();
    m_bar->copyAction()->trigger();
    QVERIFY(waitSwitched(switched));
    QCOMPARE(switching.size(), 1);
    QCOMPARE(switching.at(0).at(0).toInt(), int(AbCompare::B));
    QCOMPARE(switched.at(0).at(0).toInt(), int(AbCompare::B));
    QCOMPARE(m_compare->liveVersion(), int(AbCompare::B));
    QCOMPARE(requestsSince(mark).size(), 2);
    QVERIFY(m_rig.sim().image() == versionA);

    // Both versions are the same now.
    switched.clear();
    clickSwitch();
    QVERIFY(waitSwitched(switched));
    QVERIFY(m_rig.sim().image() == versionA);
}

void tst_AbCompare::accessibleToggleSwitchesLikeAClick()
{
    m_rig.data->setChnDelay(7, 2.5);
    QVERIFY(m_rig.inStep());
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    const size_t mark = logMark();
    QVERIFY(accessibleToggle(m_bar->switchButton()));
    QVERIFY(waitSwitched(switched));
    QCOMPARE(m_compare->liveVersion(), int(AbCompare::B));
    QCOMPARE(m_rig.data->value(K::delay(7)), 0.0);
    QCOMPARE(requestsSince(mark).size(), 1);
    QVERIFY(m_bar->switchButton()->isChecked());
}

void tst_AbCompare::loadEndsTheComparison()
{
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    m_rig.data->setChnVolume(3, -2.0, true);
    clickSwitch();
    QVERIFY(waitSwitched(switched));
    QCOMPARE(m_bar->liveLabel()->text(), QStringLiteral("B"));

    // The device holds a level the program never sent; a reload brings it into both versions.
    unsigned char payload[24] = {};
    const float level = -11.0f;
    const float on = 1.0f;
    payload[0] = 3;
    std::memcpy(payload + 4, &level, 4);
    std::memcpy(payload + 16, &on, 4);
    QVERIFY(m_rig.dev->writeAndWait(CmdSetChnOutput, payload, sizeof payload));
    QSignalSpy restarted(m_compare.get(), &AbCompare::restarted);
    QSignalSpy model(m_rig.dev, &DSPDevice::modeInfoLoaded);
    m_rig.dev->loadDspConfigs();
    QVERIFY(restarted.wait(30000));
    QVERIFY(model.wait(30000));
    QCOMPARE(m_compare->liveVersion(), int(AbCompare::A));
    QCOMPARE(m_bar->liveLabel()->text(), QStringLiteral("A"));
    QVERIFY(!m_bar->switchButton()->isChecked());
    QCOMPARE(m_rig.data->value(K::outputLevel(3)), -11.0);
    QVERIFY(ParamSnapshot::diff(m_compare->otherVersion(), m_compare->working()).isEmpty());
    QVERIFY(ParamSnapshot::diff(m_compare->lastLoaded(), m_compare->working()).isEmpty());

    // A switch now sends nothing.
    switched.clear();
    const size_t mark = logMark();
    clickSwitch();
    QVERIFY(waitSwitched(switched));
    QVERIFY(requestsSince(mark).isEmpty());
}

void tst_AbCompare::subBlockReadJoinsBothVersions()
{
    // The device holds a sub source the program has not read yet; the sub block read after a
    // load is part of the loaded configuration, not a difference between A and B.
    QVERIFY(m_rig.deviceHoldsSubSource(4));
    QCOMPARE(m_compare->otherVersion().value(K::global(K::SubSource)), 4.0);
    QCOMPARE(m_compare->lastLoaded().value(K::global(K::SubSource)), 4.0);
    QSignalSpy switched(m_compare.get(), &AbCompare::switched);
    const size_t mark = logMark();
    clickSwitch();
    QVERIFY(waitSwitched(switched));
    QVERIFY(requestsSince(mark).isEmpty());
}

// The preset as the unit holds it: what the last load brought or the last store took; only
// what a scene slot holds counts (not the source or the master levels).
void tst_AbCompare::storedPresetFollowsStoresAndLoads()
{
    QVERIFY(m_compare->unstoredChanges().isEmpty());
    m_rig.data->setValue(K::outputLevel(3), -2.0);
    m_rig.data->setValue(K::global(K::OutputMasterLevel), -10.0);
    QVector<ParamChange> changes = m_compare->unstoredChanges();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.at(0).key, K::outputLevel(3));
    QCOMPARE(changes.at(0).oldValue, 0.0);
    QCOMPARE(changes.at(0).newValue, -2.0);

    // A store that the unit does not take changes nothing; one it takes leaves nothing over.
    QVERIFY(!m_rig.data->storeWorkingScene(10));
    QCOMPARE(m_compare->unstoredChanges().size(), 1);
    QVERIFY(m_rig.data->storeWorkingScene(1));
    QVERIFY(m_compare->unstoredChanges().isEmpty());
    QCOMPARE(m_compare->storedPreset().value(K::outputLevel(3)), -2.0);
    QVERIFY(!m_compare->storedPreset().contains(K::global(K::OutputMasterLevel)));

    // A load reads the current preset's slot into the working image: nothing differs after it.
    m_rig.data->setValue(K::outputLevel(3), -4.0);
    QCOMPARE(m_compare->unstoredChanges().size(), 1);
    QSignalSpy restarted(m_compare.get(), &AbCompare::restarted);
    m_rig.dev->loadDspConfigs();
    QVERIFY(restarted.wait(30000));
    QVERIFY(m_compare->unstoredChanges().isEmpty());
    QCOMPARE(m_rig.data->value(K::outputLevel(3)), -2.0);
    QCOMPARE(m_compare->storedPreset().value(K::outputLevel(3)), -2.0);
}

void tst_AbCompare::controlsAreNamed()
{
    QCOMPARE(accessibleName(m_bar->switchButton()), QStringLiteral("A/B comparison"));
    QCOMPARE(accessibleName(m_bar->liveLabel()), QStringLiteral("Live version"));
    QCOMPARE(accessibleDescription(m_bar->switchButton()), QStringLiteral("Version A is live"));
    QVERIFY(!m_bar->switchButton()->toolTip().isEmpty());
    QCOMPARE(m_bar->copyAction()->text(), QStringLiteral("Copy A to B"));
    QCOMPARE(m_bar->whatChangedAction()->text(), QStringLiteral("What changed ..."));
    QVERIFY(unnamedControls(m_bar.get()).isEmpty());
}

QTEST_MAIN(tst_AbCompare)
#include "tst_abcompare.moc"
