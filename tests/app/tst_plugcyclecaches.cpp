// Plug/unplug cycles with the whole window: what the style and the icons cache for painting
// stays as it is once each family has been shown. A widget that hands the style a new icon or
// palette on every load leaves one more pixmap in the cache per cycle, until the cache is full.

// The pixmap cache tells its use only to code that asks for it before the Qt headers (this
// file is built without the precompiled ones).
#define Q_TEST_QPIXMAPCACHE

#include "menubar.h"
#include "paramdevice.h"
#include "windowrig.h"

#include <QPixmapCache>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

QPixmap smallest()
{
    QPixmap p(1, 1);
    p.fill(Qt::black);
    return p;
}

// What the pixmap cache holds, KiB. The cache counts its pixmaps in KiB, each at least 1, but
// totalUsed() rounds the sum up to whole MiB: pixmaps of 1 KiB are added until the rounded
// figure steps (the sum is then one past a whole MiB) and taken away again.
int pixmapCacheKiB()
{
    const int mib = QPixmapCache::totalUsed();
    const QPixmap filler = smallest();
    int added = 0;
    while (QPixmapCache::totalUsed() == mib) {
        if (!QPixmapCache::insert(QStringLiteral("tst_filler_%1").arg(added), filler))
            return -1;
        ++added;
    }
    for (int i = 0; i < added; ++i)
        QPixmapCache::remove(QStringLiteral("tst_filler_%1").arg(i));
    return mib * 1024 + 1 - added;
}

} // namespace

class tst_PlugCycleCaches : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pixmapCacheStaysFlat_data();
    void pixmapCacheStaysFlat();

private:
    // Pulls the unit out and plugs in one of the given product; true once its load and the
    // follow-up reads have ended. The window is painted with and without a unit.
    bool replug(quint16 productId);
    // What the window's pixmaps take in the cache, KiB.
    int windowPixmapsKiB() const { return pixmapCacheKiB() - (m_marker.isValid() ? 1 : 0); }

    WindowRig m_rig;
    QPixmapCache::Key m_marker;
};

void tst_PlugCycleCaches::init()
{
    // The cache trims itself 30 s after an insertion, by one KiB at least and least recently
    // used first: a marker that nothing looks up, as its oldest entry, is what goes then.
    QPixmapCache::clear();
    m_marker = QPixmapCache::insert(smallest());
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    QVERIFY(m_rig.start(c));
}

void tst_PlugCycleCaches::cleanup()
{
    QVERIFY(m_rig.stop());
}

bool tst_PlugCycleCaches::replug(quint16 productId)
{
    m_rig.peer->sim().unplug();
    m_rig.bus.unplug(m_rig.peer);
    if (!QTest::qWaitFor([] { return !HidDevice::anyDeviceOpen(); }, 30000))
        return false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_rig.window()->repaint();

    dspsim::DeviceConfig c;
    c.productId = productId;
    DSPDevice* dev = DSPDevice::model(productId == ParamDevice::ProductI16O16 ? 1 : 0);
    QSignalSpy productModel(dev, &DSPDevice::modeInfoLoaded);
    m_rig.peer = std::make_shared<SimPeer>(c);
    m_rig.bus.plug(m_rig.peer);
    // The product model name is read last.
    if (!productModel.wait(30000))
        return false;
    if (!QTest::qWaitFor(
            [dev] { return dev->queuedWrites() == 0 && dev->transfer()->pendingCount() == 0; },
            30000))
        return false;
    // The notices of the load get their paint events too.
    QCoreApplication::processEvents();
    m_rig.window()->repaint();
    return true;
}

void tst_PlugCycleCaches::pixmapCacheStaysFlat_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("main page") << 0;
    QTest::newRow("mixer page") << 1;
    QTest::newRow("delay page") << 2;
}

void tst_PlugCycleCaches::pixmapCacheStaysFlat()
{
    QFETCH(int, page);
    QTest::mouseClick(m_rig.window()->menuBar()->pageButton(page), Qt::LeftButton);
    QCOMPARE(m_rig.window()->pages()->currentIndex(), page);
    const quint16 products[] = {ParamDevice::ProductI8O12, ParamDevice::ProductI16O16};
    // Each family and its notices once on this page.
    for (int i = 0; i < 2; ++i)
        QVERIFY(replug(products[i % 2]));
    const int used = windowPixmapsKiB();
    QVERIFY(used >= 0);
    for (int i = 0; i < 4; ++i) {
        QVERIFY(replug(products[i % 2]));
        QCOMPARE(windowPixmapsKiB(), used);
    }
}

QTEST_MAIN(tst_PlugCycleCaches)
#include "tst_plugcyclecaches.moc"
