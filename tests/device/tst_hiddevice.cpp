/*
 * Exercises HidDevice and HidWatcher against an in-process bus whose peers are plugged and
 * unplugged by the test itself. The bus is installed globally around each test, so devices and
 * watchers built in a test find it without being handed a pointer. Results are read back from the
 * object under test, from the process-wide open state and from the bus counters. Objects that use
 * the bus must be gone before it is uninstalled and destroyed.
 */
#include "hidbus.h"
#include "hiddevice.h"
#include "hidwatcher.h"
#include "inprocessbus.h"
#include "scriptedpeer.h"
#include "timescale.h"

#include <QtTest>
#include <memory>

namespace {
// Counts hidapi-style library releases (one per close).
class CountingBus : public InProcessHidBus
{
public:
    void release() override { ++releases; }
    int releases = 0;
};
} // namespace

class tst_HidDevice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensFirstListedProductPresent();
    void noDeviceGivesUpAtOnce();
    void oneDeviceOpenAtATime();
    void otherFamilyOpensAfterUnplug();
    void closesWithLastReference();
    void withoutHandleReadWriteFail();
    void usbStrings();
    void watcherFamilies_data();
    void watcherFamilies();

private:
    std::unique_ptr<CountingBus> m_bus;
};

void tst_HidDevice::init()
{
    TimeScale::setFactor(0.05);
    m_bus = std::make_unique<CountingBus>();
    // Installed as a raw pointer: m_bus keeps ownership, so cleanup() uninstalls the bus before
    // destroying it.
    HidBuses::install({m_bus.get()});
}

void tst_HidDevice::cleanup()
{
    // The test's locals are already destroyed here, so a link still held would come from a device
    // that outlived its test or did not clear the open state.
    QVERIFY(!HidDevice::anyDeviceOpen());
    HidBuses::install({});
    m_bus.reset();
}

void tst_HidDevice::opensFirstListedProductPresent()
{
    // Plugged in the reverse of the id list, so getting 0x0101 shows that the list order decides
    // and not the order of arrival.
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0102));
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0101));
    HidDevice dev(0x2018, {0x0101, 0x0102});
    QVERIFY(dev.isOpen());
    QCOMPARE(dev.productId(), quint16(0x0101));
    QVERIFY(HidDevice::anyDeviceOpen());
}

void tst_HidDevice::noDeviceGivesUpAtOnce()
{
    // The product id matches the request and only the vendor differs; the open count of 0 below
    // shows that the mismatch is found before an open.
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0103, 0x1234)); // other vendor
    HidDevice dev(0x2018, {0x0103});
    QVERIFY(!dev.isOpen());
    QCOMPARE(dev.productId(), quint16(0));
    QCOMPARE(m_bus->openCount(), 0);
}

void tst_HidDevice::oneDeviceOpenAtATime()
{
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0101));
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0103));
    HidDevice first(0x2018, {0x0101, 0x0102});
    QVERIFY(first.isOpen());
    // The 16/16 device is present but the link is taken: three attempts, then nothing.
    HidDevice second(0x2018, {0x0103});
    QVERIFY(!second.isOpen());
    QCOMPARE(m_bus->openCount(), 1); // no open was even tried while the link was held
}

void tst_HidDevice::otherFamilyOpensAfterUnplug()
{
    auto small = std::make_shared<ScriptedPeer>(0x0101);
    m_bus->plug(small);
    {
        // The inner scope ends this device's life: its link must be given up before the other
        // family can open.
        HidDevice first(0x2018, {0x0101, 0x0102});
        QVERIFY(first.isOpen());
        m_bus->unplug(small);
    }
    QCOMPARE(m_bus->releases, 1);
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0103));
    HidDevice big(0x2018, {0x0103});
    QVERIFY(big.isOpen());
    QCOMPARE(big.productId(), quint16(0x0103));
}

void tst_HidDevice::closesWithLastReference()
{
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0103));
    HidDevicePtr a(new HidDevice(0x2018, {0x0103}));
    HidDevicePtr b = a;
    a.reset();
    QVERIFY(HidDevice::anyDeviceOpen());
    // The last reference may go in another thread (the reader's, for example).
    QThread* t = QThread::create([&b] { b.reset(); });
    t->start();
    // Joining the thread makes sure the reset of b has finished before the open state and the
    // release count are read.
    QVERIFY(t->wait());
    delete t;
    QVERIFY(!HidDevice::anyDeviceOpen());
    QCOMPARE(m_bus->releases, 1);
}

void tst_HidDevice::withoutHandleReadWriteFail()
{
    HidDevice dev(0x2018, {0x0103});
    unsigned char buf[65] = {};
    QCOMPARE(dev.read(buf, 64), -1);
    QCOMPARE(dev.write(buf, 65), -1);
    QCOMPARE(m_bus->releases, 0); // nothing to close
}

void tst_HidDevice::usbStrings()
{
    m_bus->plug(std::make_shared<ScriptedPeer>(0x0103));
    HidDevice dev(0x2018, {0x0103});
    QCOMPARE(dev.manufacturer(), QStringLiteral("Test Maker"));
    QCOMPARE(dev.product(), QStringLiteral("Test DSP"));
    QCOMPARE(dev.serialNumber(), QStringLiteral("T-0001"));
}

void tst_HidDevice::watcherFamilies_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    QTest::addColumn<QList<int>>("counts"); // i8o12 connected, i16o16 connected, removed, removed

    // For 0x0101 the 8/12 signals fire once each, at index 0 on plugging and index 2 on
    // unplugging, while the 16/16 entries at 1 and 3 stay 0.
    QTest::newRow("0101") << 0x2018 << 0x0101 << QList<int>{1, 0, 1, 0};
    QTest::newRow("0102") << 0x2018 << 0x0102 << QList<int>{1, 0, 1, 0};
    QTest::newRow("0103") << 0x2018 << 0x0103 << QList<int>{0, 1, 0, 1};
    QTest::newRow("other product") << 0x2018 << 0x0104 << QList<int>{0, 0, 0, 0};
    QTest::newRow("other vendor") << 0x1234 << 0x0103 << QList<int>{0, 0, 0, 0};
}

void tst_HidDevice::watcherFamilies()
{
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(QList<int>, counts);

    std::unique_ptr<HidWatcher> watcher(HidWatcher::create(0x2018));
    QCOMPARE(HidWatcher::instance(), watcher.get());
    QVERIFY(watcher->i8o12Ids().contains(QStringLiteral("VID_2018&PID_0102")));
    // A spy counts only what is emitted after its construction, so all four exist before the peer
    // is plugged.
    QSignalSpy c8(watcher.get(), &HidWatcher::i8o12DevConnected);
    QSignalSpy c16(watcher.get(), &HidWatcher::i16o16DevConnected);
    QSignalSpy r8(watcher.get(), &HidWatcher::i8o12DevRemoved);
    QSignalSpy r16(watcher.get(), &HidWatcher::i16o16DevRemoved);

    auto peer = std::make_shared<ScriptedPeer>(quint16(product), quint16(vendor));
    m_bus->plug(peer);
    // Compared with no event loop run in between, so the signal has to arrive during plug()
    // itself.
    QCOMPARE(c8.size(), counts[0]);
    QCOMPARE(c16.size(), counts[1]);
    QCOMPARE(r8.size() + r16.size(), 0);
    m_bus->unplug(peer);
    QCOMPARE(r8.size(), counts[2]);
    QCOMPARE(r16.size(), counts[3]);
    // The connect counts are checked again to show that unplugging did not announce another
    // connection.
    QCOMPARE(c8.size(), counts[0]);
    QCOMPARE(c16.size(), counts[1]);
}

QTEST_GUILESS_MAIN(tst_HidDevice)
#include "tst_hiddevice.moc"
