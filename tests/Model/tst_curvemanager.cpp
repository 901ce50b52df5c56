/*
 * Tests how CurveManager keeps 16 visibility flags and a focus id, and how the flags survive in
 * the settings. Each test gets its own temporary settings and a ConfigManger on top of them. The
 * tests look at the result from three sides: the manager's getters, its signals, and the stored
 * keys read through a separate QSettings object.
 */
#include "configmanger.h"
#include "curvemanager.h"
#include "temporarysettings.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class tst_CurveManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsHiddenWithFocusZero();
    void loadsVisibilityFromTheSettings();
    void setCurveVisible_data();
    void setCurveVisible();
    void outOfRangeIndexIsIgnored_data();
    void outOfRangeIndexIsIgnored();
    void setFocusId();

private:
    // Opens the store anew on each call, so a test sees what was really written and not a value
    // cached in the object under test.
    std::unique_ptr<QSettings> reader() const
    {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("mavo"), QStringLiteral("kelt"));
    }

    // The settings must outlive the ConfigManger that uses them; both the declaration order and
    // cleanup release m_cfg first.
    std::unique_ptr<TemporarySettings> m_dir;
    std::unique_ptr<ConfigManger> m_cfg;
};

void tst_CurveManager::init()
{
    m_dir = std::make_unique<TemporarySettings>();
    QVERIFY(m_dir->isValid());
    m_cfg = std::make_unique<ConfigManger>();
    // CurveManager is built without a config argument, so the shared instance has to be the one
    // made for this test.
    QCOMPARE(ConfigManger::instance(), m_cfg.get());
}

void tst_CurveManager::cleanup()
{
    m_cfg.reset();
    m_dir.reset();
}

void tst_CurveManager::startsHiddenWithFocusZero()
{
    CurveManager mgr;
    QCOMPARE(mgr.curveVisible(), QList<bool>(16, false));
    QCOMPARE(mgr.focusId(), 0);
}

void tst_CurveManager::loadsVisibilityFromTheSettings()
{
    {
        // Written and synced in a scope of its own, so the values are stored before the manager
        // loads them. A stored false and a missing key both end up as hidden.
        const auto s = reader();
        s->setValue("curveVisable0", true);
        s->setValue("curveVisable7", true);
        s->setValue("curveVisable15", false);
        s->sync();
    }
    CurveManager mgr;
    QList<bool> expected(16, false);
    expected[0] = expected[7] = true;
    QCOMPARE(mgr.curveVisible(), expected);
}

void tst_CurveManager::setCurveVisible_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("visible");
    QTest::newRow("show 0") << 0 << true;
    QTest::newRow("show 15") << 15 << true;
    QTest::newRow("hide 4 (already hidden)") << 4 << false;
}

void tst_CurveManager::setCurveVisible()
{
    QFETCH(int, index);
    QFETCH(bool, visible);
    CurveManager mgr;
    QSignalSpy spy(&mgr, &CurveManager::curvesVisableChanged);
    mgr.setCurveVisible(index, visible);

    QList<bool> expected(16, false);
    expected[index] = visible;
    QCOMPARE(mgr.curveVisible(), expected);
    // The signal carries the whole list and is sent even for the row that hides a curve already
    // hidden.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QList<bool>>(), expected);

    // All 16 flags are written, and the next run sees them.
    const auto s = reader();
    for (int id = 0; id < 16; ++id)
        QVERIFY(s->contains(QStringLiteral("curveVisable%1").arg(id)));
    QCOMPARE(m_cfg->curveVisibility(), expected);
    CurveManager next;
    QCOMPARE(next.curveVisible(), expected);
}

// The two nearest indices outside 0 to 15.
void tst_CurveManager::outOfRangeIndexIsIgnored_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("16") << 16;
}

void tst_CurveManager::outOfRangeIndexIsIgnored()
{
    QFETCH(int, index);
    CurveManager mgr;
    QSignalSpy spy(&mgr, &CurveManager::curvesVisableChanged);
    mgr.setCurveVisible(index, true);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(mgr.curveVisible(), QList<bool>(16, false));
    QVERIFY(reader()->allKeys().isEmpty());
}

void tst_CurveManager::setFocusId()
{
    CurveManager mgr;
    QSignalSpy spy(&mgr, &CurveManager::focusIdChanged);
    // 0 is already the starting value, so this is no change. The repeated 31 is dropped as well,
    // while -1 is a value like any other: two signals for four calls.
    mgr.setFocusId(0);
    QCOMPARE(spy.count(), 0);
    mgr.setFocusId(31);
    mgr.setFocusId(31);
    mgr.setFocusId(-1);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toInt(), 31);
    QCOMPARE(spy.at(1).at(0).toInt(), -1);
    QCOMPARE(mgr.focusId(), -1);
}

QTEST_GUILESS_MAIN(tst_CurveManager)
#include "tst_curvemanager.moc"
