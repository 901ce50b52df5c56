#include "accessibility.h"
#include "alloutputconfigpanel.h"
#include "datamanager.h"
#include "devicerig.h"
#include "mainpanel.h"
#include "outputconfigpanel.h"
#include "outputselpanel.h"
#include "paintcount.h"
#include "paramdevice.h"
#include "sourandmainvolpanel.h"

#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <algorithm>
#include <memory>

// The main page as a whole, with a simulated DSP: the panels in their places, a load that
// redraws every panel and sends nothing, and what a screen reader meets on the page.
class tst_MainPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void panelsTakeTheirPlaces();
    void loadRedrawsAndSendsNothing_data();
    void loadRedrawsAndSendsNothing();
    void redrawLeavesWhatIsBeneathThePage();
    void everyControlHasItsOwnName();

private:
    void start(quint16 productId);

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    DSPDevice* m_dev = nullptr;
};

void tst_MainPanel::init()
{
    m_rig = std::make_unique<DeviceRig>();
}

void tst_MainPanel::cleanup()
{
    delete MainPanel::instance();
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
}

void tst_MainPanel::start(quint16 productId)
{
    dspsim::DeviceConfig c;
    c.productId = productId;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = productId == ParamDevice::ProductI16O16 ? m_rig->i16o16() : m_rig->i8o12();
    // The product model read comes last after a load and clears what is pending: a reload
    // started before it would be cut off.
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    MainPanel* page = MainPanel::instance();
    page->resize(1450, 818);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    QVERIFY(m_rig->waitLoaded(m_dev));
    QVERIFY(!model.isEmpty() || model.wait(30000));
    QVERIFY(m_rig->drainWrites(m_dev));
}

void tst_MainPanel::panelsTakeTheirPlaces()
{
    start(ParamDevice::ProductI16O16);
    MainPanel* page = MainPanel::instance();
    QCOMPARE(page->outputStrips()->geometry(), QRect(5, 5, 1440, 128));
    // The area sizes itself from its panels once placed.
    QCOMPARE(page->sourceAndLevels()->pos(), QPoint(5 + 289 + 289 + 356, 137));
    QCOMPARE(page->outputSelector()->geometry(), QRect(5 + 1286, 137 + 184 + 5, 153, 273));
    // The style sheet binds to these names.
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("AllOutputConfigPanel")));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("SourceSelPanel")));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("SubMixPanel")));
    QCOMPARE(page->findChildren<OutputConfigPanel*>().size(), 16);
}

void tst_MainPanel::loadRedrawsAndSendsNothing_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("outputs");
    QTest::newRow("16/16") << int(ParamDevice::ProductI16O16) << 16;
    QTest::newRow("8/12") << int(ParamDevice::ProductI8O12) << 12;
}

void tst_MainPanel::loadRedrawsAndSendsNothing()
{
    QFETCH(int, productId);
    QFETCH(int, outputs);
    start(quint16(productId));
    MainPanel* page = MainPanel::instance();
    QList<OutputConfigPanel*> strips = page->findChildren<OutputConfigPanel*>();
    std::sort(strips.begin(), strips.end(),
              [](auto* a, auto* b) { return a->index() < b->index(); });
    for (int i = 0; i < 16; ++i)
        QCOMPARE(strips.at(i)->isVisibleTo(page), i < outputs);
    QCOMPARE(page->outputSelector()->polarityButton(outputs - 1)->isVisibleTo(page), true);
    if (outputs < 16)
        QCOMPARE(page->outputSelector()->polarityButton(outputs)->isVisibleTo(page), false);

    // A value written past the model (as an old scene would bring it) shows after the next load.
    const int last = outputs - 1;
    QSlider* level = strips.at(last)->findChild<QSlider*>(QStringLiteral("dbSlider"));
    m_dev->setOutputLevel(last, -7.5, true);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(level->value(), 0);
    QSignalSpy loaded(m_dev, &DSPDevice::dspParamLoaded);
    QSignalSpy changes(m_data.get(), &DataManager::paramChanged);
    m_dev->loadDspConfigs();
    QVERIFY(loaded.wait(30000));
    QCOMPARE(level->value(), -75);
    // Every panel redrew; not one wrote anything back. Loads announce their keys with a NaN
    // old value, edits with the value they replaced.
    QCOMPARE(m_dev->queuedWrites(), 0);
    QVERIFY(!changes.isEmpty());
    for (const QList<QVariant>& change : std::as_const(changes))
        QVERIFY2(
            qIsNaN(change.at(1).toDouble()),
            qPrintable(QStringLiteral("edit of kind %1").arg(change.at(0).value<ParamKey>().kind)));
    const ParamImage& image = static_cast<ParamDevice*>(m_dev)->image();
    QCOMPARE(m_peer->sim().image(),
             std::vector<uint8_t>(image.data(), image.data() + image.size()));
}

void tst_MainPanel::redrawLeavesWhatIsBeneathThePage()
{
    // The page paints its whole area, so its redraws never paint the page stack and the
    // window beneath it.
    start(ParamDevice::ProductI16O16);
    MainPanel* page = MainPanel::instance();
    QWidget beneath;
    QPalette red;
    red.setColor(QPalette::Window, Qt::red);
    beneath.setPalette(red);
    beneath.setAutoFillBackground(true);
    beneath.resize(page->size());
    page->setParent(&beneath);
    page->move(0, 0);
    QPalette blue;
    blue.setColor(QPalette::Window, Qt::blue);
    page->setPalette(blue);
    beneath.show();
    QVERIFY(QTest::qWaitForWindowExposed(&beneath));
    QCoreApplication::processEvents();
    PaintCount below(&beneath);
    PaintCount pagePaints(page);

    page->sourceAndLevels()->update();
    page->outputSelector()->update();
    QCoreApplication::processEvents();
    QVERIFY(pagePaints.count() > 0);
    QCOMPARE(below.count(), 0);
    // Between the panels the page's own background shows.
    const QImage shot = beneath.grab().toImage();
    const QPoint gap(page->outputStrips()->x() - 2, page->outputStrips()->y() - 2);
    QCOMPARE(shot.pixelColor(gap), QColor(Qt::blue));
    page->setParent(nullptr);
}

void tst_MainPanel::everyControlHasItsOwnName()
{
    start(ParamDevice::ProductI16O16);
    MainPanel* page = MainPanel::instance();
    QCOMPARE(duplicateAccessibleNames(page), QStringList());
    QCOMPARE(unnamedControls(page), QStringList());
}

QTEST_MAIN(tst_MainPanel)
#include "tst_mainpanel.moc"
