/*
 * Sends mouse, wheel and key events to an eqwin and reads the outcome from the image and the
 * report counter of a simulated 16/16 device, from the model, and from the painted pixels. An edit
 * goes from the view through the DataManager to the device, so a test calls drainWrites() before
 * it looks at the image or the counter. How often a drag sends depends on a step counter and on
 * pauses measured in scaled time; the drag tests therefore set the time scale themselves. The
 * CurveManager is a singleton, and init() resets its visible curves and its focus.
 */
#include "channelcolor.h"
#include "chncurve.h"
#include "curvemanager.h"
#include "curvepoints.h"
#include "curvescale.h"
#include "datamanager.h"
#include "devicerig.h"
#include "eqwin.h"
#include "imagelayout.h"
#include "outputchannel.h"
#include "paramdevice.h"
#include "speakertype.h"
#include "timescale.h"

#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the four bytes instead of casting the pointer, because offset need not be aligned for a
// float. There is no range check: offset + 4 must lie inside the image.
float floatAt(const Bytes& b, int offset)
{
    float f = 0;
    std::memcpy(&f, b.data() + offset, 4);
    return f;
}

// One field of a band of the 16/16 device's image.
float bandField(const Bytes& image, int chn, int band, int field)
{
    // The channels follow each other in blocks of chnSize bytes, with the bands inside each block.
    // field is the byte offset of a value within its band, so channel 2 is read from 2 * chnSize +
    // bandOffset(band) + field.
    return floatAt(image, chn * I16O16Layout.chnSize + I16O16Layout.bandOffset(band) + field);
}

// Holds the pause time scale for a scope. A large factor makes sure that no drag step, however
// slow the machine, counts as a pause; the rig's own factor comes back afterwards.
class ScopedTimeScale
{
public:
    // The old factor is saved in the initialiser list, before the body replaces it.
    explicit ScopedTimeScale(double factor)
        : m_old(TimeScale::factor())
    {
        TimeScale::setFactor(factor);
    }
    // Puts back the factor found at construction, so two scopes that overlap have to end in
    // reverse order.
    ~ScopedTimeScale() { TimeScale::setFactor(m_old); }

private:
    double m_old;
};

constexpr double NoPauses = 1000.0; // a 300 ms pause becomes 5 minutes

// Widget position of the plot at hz and gain dB.
QPoint widgetPosAt(double hz, double dB)
{
    // The scale works in plot coordinates; widgetPoint() turns them into the widget coordinates
    // that mouse events need.
    const CurveScale& s = *CurveScale::instance();
    return widgetPoint(QPointF(s.freqToX(float(hz)), s.dbToPx(float(dB))));
}

// Compares red, green and blue one by one, each within tolerance, and leaves alpha out.
bool near(QRgb a, const QColor& b, int tolerance)
{
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

// The EQ curve view driven with mouse, wheel and keys against a simulated 16/16 DSP: what
// reaches the device, how often, and what the view draws.
class tst_EqWin : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pressOnEmptySpaceClearsTheFocus();
    void dragSendsFirstEveryFifteenthAndOnRelease();
    void pauseInDragSendsAgain();
    void dragMovesInControlStepsWithAReadout();
    void lowPassDragMovesOnlyTheFrequency();
    void wheelOnHandle_data();
    void wheelOnHandle();
    void allPassBandLeavesTheSumButKeepsItsHandle();
    void curveBelowMinus20dBIsCut();
    void badBandValuesPaintHarmlessly();
    void keysEditTheFocusedBand_data();
    void keysEditTheFocusedBand();
    void eqGroupMembersBecomeVisible();
    void dragStepRepaintsPartOfTheViewAsAWholePaintWould_data();
    void dragStepRepaintsPartOfTheViewAsAWholePaintWould();

private:
    // A copy of the simulator's memory at this moment, so an image taken before an edit can be
    // compared with a later one.
    Bytes simImage() const { return m_peer->sim().image(); }
    // Counts the reports that reached the simulator. The tests look at differences, since loading
    // the device has already raised it.
    uint64_t reportsIn() const { return m_peer->sim().stats().reportsIn; }
    // The handle position of band of the main curve, checked to hit that band.
    QPoint handlePos(int band) const;
    // Paints the whole widget afresh into a pixmap, whatever parts the window itself has
    // repainted.
    QImage render() const { return m_view->grab().toImage(); }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<eqwin> m_view;
    // Borrowed from m_rig and set again by init() for each test.
    DSPDevice* m_dev = nullptr;
};

// Brings up the simulated device, then the model, then the view, and ends with no write under way
// so that report counts start from rest.
void tst_EqWin::init()
{
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = m_rig->i16o16();
    QVERIFY(m_rig->waitLoaded(m_dev));
    // Let the follow-up reads (the product model name comes last) pass first.
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    QVERIFY(model.wait(5000));
    CurveManager* curves = CurveManager::instance();
    // Visibility and focus live in a singleton and would otherwise come over from the test before.
    for (int i = 0; i < CurveManager::ChannelCount; ++i)
        curves->setCurveVisible(i, false);
    curves->setFocusId(0);

    m_view = std::make_unique<eqwin>();
    m_view->resize(1287, 273); // its size in the design-size window
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Selecting a channel makes its curve the main one and shows it, even though the curves were
    // hidden above.
    m_data->setSelectedChannel(m_data->channel(0));
    QCOMPARE(m_view->mainCurve(), m_view->curve(0));
    QVERIFY(m_view->curve(0)->isVisible());
    QVERIFY(m_rig->drainWrites(m_dev));
}

void tst_EqWin::cleanup()
{
    // The view goes first, while the model and the device it draws from still exist.
    m_view.reset();
    // The reader may sit in a read begun under a long time scale; the unplug ends it at once.
    m_rig->unplug(m_peer);
    // The data manager is dropped before the rig that holds the device.
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
}

// Gives the widget position at which a band can be grabbed.
QPoint tst_EqWin::handlePos(int band) const
{
    m_view->repaint(); // handles are recentred while painting
    const QPoint pos = bandHandlePoint(*m_view, band);
    const QPoint plot = CurveScale::instance()->toPlot(pos);
    // Only a warning, because QVERIFY returns without a value and cannot be used in a function
    // that returns a point. The checks on dragBand() after a press then fail.
    if (m_view->mainCurve()->hitTest(plot) != band)
        qWarning("handle of band %d not hit at (%d, %d)", band, pos.x(), pos.y());
    return pos;
}

void tst_EqWin::pressOnEmptySpaceClearsTheFocus()
{
    // A band is focused first; otherwise clearing the focus would change nothing and send no
    // signal.
    CurveManager::instance()->setFocusId(5);
    QSignalSpy focus(CurveManager::instance(), &CurveManager::focusIdChanged);
    const uint64_t before = reportsIn();
    // +10 dB at 30 Hz: no handle there.
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, widgetPosAt(30, 10));
    QCOMPARE(CurveManager::instance()->focusId(), -1);
    QCOMPARE(focus.count(), 1);
    QCOMPARE(m_view->dragBand(), -1);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, widgetPosAt(30, 10));
    QVERIFY(m_rig->drainWrites(m_dev));
    // A press and release beside the handles must not write anything to the device.
    QCOMPARE(reportsIn(), before);
}

// Counts reports over one long drag. Steps 1, 16 and 31 are sent, the steps between are not, and
// the release is sent as well, which makes four reports in all.
void tst_EqWin::dragSendsFirstEveryFifteenthAndOnRelease()
{
    const int band = 10;
    const QPoint start = handlePos(band);
    const float q0 = bandField(simImage(), 0, band, BandField::Q);
    const uint64_t before = reportsIn();
    // Set before the press, so that a slow step cannot count as a pause and add a report of its
    // own.
    ScopedTimeScale noPauses(NoPauses);

    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
    QCOMPARE(m_view->dragBand(), band);
    QCOMPARE(CurveManager::instance()->focusId(), band);

    // Step i moves i px right and up.
    auto step = [&](int i) {
        QTest::mouseMove(m_view.get(), start + QPoint(i, -i));
        QCOMPARE(m_view->dragBand(), band);
    };
    const CurveScale& s = *CurveScale::instance();
    // Frequencies are cut to whole hertz, not rounded, so the expected value goes through int in
    // the same way.
    auto expectedFreq = [&](const QPoint& pos) {
        return float(int(s.xToFreq(float(s.toPlot(pos).x()))));
    };

    step(1); // the first step reaches the device
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 1);
    QCOMPARE(bandField(simImage(), 0, band, BandField::Freq), expectedFreq(start + QPoint(1, -1)));
    // These steps move the curve on the screen, but the device must keep the frequency of step 1,
    // which the lines below check along with the count.
    for (int i = 2; i <= 15; ++i)
        step(i);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 1);
    QCOMPARE(bandField(simImage(), 0, band, BandField::Freq), expectedFreq(start + QPoint(1, -1)));
    step(16); // the 16th step: counter 15
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 2);
    for (int i = 17; i <= 31; ++i)
        step(i);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 3);

    // Lies beyond the last step at (31, -31), so the values below can only come from the release
    // itself.
    const QPoint end = start + QPoint(40, -35);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, end);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 4);
    QCOMPARE(m_view->dragBand(), -1);
    QCOMPARE(m_view->mainCurve()->focusBand(), -1);
    QCOMPARE(m_view->mainCurve()->dragCounter(), 0);

    const Bytes image = simImage();
    const float freq = expectedFreq(end);
    // Tenths of a dB, as the controls step.
    const float gain = float(std::round(double(s.pxToDb(float(s.toPlot(end).y()))) * 10.0) / 10.0);
    // Makes sure that the drag went somewhere: the band starts at 200 Hz, and 35 pixels up are
    // between 5 and 6 dB.
    QVERIFY(freq > 200.0f);
    QVERIFY(gain > 5.0f && gain < 6.0f);
    QCOMPARE(bandField(image, 0, band, BandField::Freq), freq);
    QCOMPARE(bandField(image, 0, band, BandField::Gain), gain);
    // A drag changes frequency and gain only, so Q must be what it was before the press.
    QCOMPARE(bandField(image, 0, band, BandField::Q), q0);
    QCOMPARE(m_data->channel(0)->freq(band), int(freq));
}

// Checks that whatever a drag sends lies on the steps of the controls (whole hertz, tenths of a
// dB, hundredths of Q) and that the readout shows the same values.
void tst_EqWin::dragMovesInControlStepsWithAReadout()
{
    const int band = 14;
    // More decimals than the controls have, so the drag has to bring Q to 2.35 when it writes the
    // band.
    m_data->setValue(ParamKey::bandQ(0, band), 2.3456, DataManager::EqScope::Channel);
    QVERIFY(m_rig->drainWrites(m_dev));
    const QPoint start = handlePos(band);
    QVERIFY(m_view->readoutText().isEmpty());
    // Hovering names the band with what the unit holds.
    QTest::mouseMove(m_view.get(), start);
    const OutputChannel* chn = m_data->channel(0);
    QCOMPARE(m_view->readoutText(), QStringLiteral("Band 15: %1 Hz, %2 dB, Q 2.35")
                                        .arg(chn->freq(band))
                                        .arg(chn->gain(band), 0, 'f', 1));
    // Leaving the handle without a button pressed must clear the readout again.
    QTest::mouseMove(m_view.get(), widgetPosAt(30, 10));
    QVERIFY(m_view->readoutText().isEmpty());

    ScopedTimeScale noPauses(NoPauses);
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
    // Collects the values that are off the grid instead of stopping at the first, so that a
    // failure lists them together with their step.
    QStringList offStep;
    const auto onSteps = [&](const QString& where) {
        const Bytes image = simImage();
        const double f = bandField(image, 0, band, BandField::Freq);
        const double g = bandField(image, 0, band, BandField::Gain);
        const double q = bandField(image, 0, band, BandField::Q);
        // The gain is stored as a float, where a tenth is not exact, so a small difference is
        // allowed. Frequency and Q are compared exactly.
        if (f != std::round(f) || std::abs(g * 10 - std::round(g * 10)) > 1e-4 || float(q) != 2.35f)
            offStep << QStringLiteral("%1: %2 Hz %3 dB Q %4").arg(where).arg(f).arg(g).arg(q);
    };
    // 46 steps of odd sizes: the first, every 15th and the release reach the unit.
    for (int i = 1; i <= 46; ++i) {
        // Integer division makes the steps uneven: x goes 2, 4, 7, 9 and y goes -1, -2, -3, -5.
        // Positions like these seldom fall on a control step by themselves.
        QTest::mouseMove(m_view.get(), start + QPoint(i * 7 / 3, -(i * 5) / 4));
        // Drained after each step, so the image is looked at with the latest sent values in it;
        // steps 1, 16, 31 and 46 send.
        QVERIFY(m_rig->drainWrites(m_dev));
        onSteps(QString::number(i));
        QVERIFY(m_view->readoutText().startsWith(QStringLiteral("Band 15: ")));
    }
    // The readout follows the drag as the model holds it.
    QCOMPARE(m_view->readoutText(), QStringLiteral("Band 15: %1 Hz, %2 dB, Q 2.35")
                                        .arg(chn->freq(band))
                                        .arg(chn->gain(band), 0, 'f', 1));
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, start + QPoint(101, -61));
    QVERIFY(m_rig->drainWrites(m_dev));
    onSteps(QStringLiteral("release"));
    QVERIFY2(offStep.isEmpty(), qPrintable(offStep.join(QLatin1Char('\n'))));
    QVERIFY(std::abs(chn->gain(band) - std::round(chn->gain(band) * 10) / 10) < 1e-6);
    // Shows that the drag did raise the gain; a band left at 0 dB would pass the grid checks too.
    QVERIFY(chn->gain(band) > 3.0);
}

// A step that comes after a pause is sent at once, even though the step counter has not reached
// its next fifteenth step.
void tst_EqWin::pauseInDragSendsAgain()
{
    const int band = 12;
    const QPoint start = handlePos(band);
    const uint64_t before = reportsIn();
    // Held by pointer so that it can end in the middle of the test, before the short scale begins.
    std::unique_ptr<ScopedTimeScale> noPauses = std::make_unique<ScopedTimeScale>(NoPauses);
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(m_view.get(), start + QPoint(1, 0));
    // The second step follows at once and is not sent, so the count stays at one report.
    QTest::mouseMove(m_view.get(), start + QPoint(2, 0));
    QElapsedTimer sinceStep;
    sinceStep.start(); // started after the view's own step clock
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 1);

    // A pause: more than the (shortened) 300 ms since the previous step.
    noPauses.reset();
    // With this factor the 300 ms pause shrinks to 0.3 ms. The scope before it was ended first, so
    // that this one saves the rig's own factor and restores it later.
    auto shortPauses = std::make_unique<ScopedTimeScale>(0.001);
    // Waits on the test's own clock. It was started after the view's step, so once it has passed
    // the limit the view's clock has passed it too.
    QTRY_VERIFY(sinceStep.elapsed() > TimeScale::scaled(eqwin::DragPauseMs));
    QTest::mouseMove(m_view.get(), start + QPoint(3, 0));
    // Back to the long scale before the next step, which must count as following without a pause.
    shortPauses.reset();
    ScopedTimeScale noPausesAgain(NoPauses);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 2);
    // The step sent after the pause must carry the current position, so the unit and the model
    // agree again.
    QCOMPARE(bandField(simImage(), 0, band, BandField::Freq),
             float(m_data->channel(0)->freq(band)));
    QTest::mouseMove(m_view.get(), start + QPoint(4, 0));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 2);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, start + QPoint(4, 0));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 3);
}

// A crossover band has no gain to drag, so only the horizontal movement counts. It does not take
// the focus from another band either.
void tst_EqWin::lowPassDragMovesOnlyTheFrequency()
{
    const int band = LowPassBand;
    // Order and frequency are set first, so that the filter is in use and its handle lies well
    // inside the plot.
    m_data->setFilterOrder(band, 4);
    m_data->setEqFreq(band, 5000);
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes before = simImage();
    // Focused before the spy is created, so the spy sees only changes caused by the drag.
    CurveManager::instance()->setFocusId(7);
    QSignalSpy focus(CurveManager::instance(), &CurveManager::focusIdChanged);

    const QPoint start = handlePos(band);
    ScopedTimeScale noPauses(NoPauses);
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
    QCOMPARE(m_view->dragBand(), band);
    QTest::mouseMove(m_view.get(), start + QPoint(-20, -30));
    const QPoint end = start + QPoint(-60, -50); // lower and higher: only the x counts
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, end);
    QVERIFY(m_rig->drainWrites(m_dev));

    const CurveScale& s = *CurveScale::instance();
    const Bytes after = simImage();
    const float freq = float(int(s.xToFreq(float(s.toPlot(end).x()))));
    QVERIFY(freq < 5000.0f);
    QCOMPARE(bandField(after, 0, band, BandField::Freq), freq);
    // The other fields of the band must come through the drag bit for bit, although the pointer
    // also moved up.
    for (int field : {BandField::Order, BandField::Gain, BandField::Q, BandField::Type})
        QCOMPARE(bandField(after, 0, band, field), bandField(before, 0, band, field));
    // Also compared with the value set above, so that two equal but wrong images cannot pass.
    QCOMPARE(bandField(after, 0, band, BandField::Order), 4.0f);
    QCOMPARE(CurveManager::instance()->focusId(), 7);
    QCOMPARE(focus.count(), 0);
}

// For crossovers, any turn moves the order by one, even a partial notch, and the order stays
// within 1 to 8. Scrolling away from the user lowers the high-pass order; for the low-pass it is
// scrolling back that lowers it. For Q, only whole notches of 120 count, each worth 0.1: 240 takes
// 3.0 to 3.2, while 119 and -90 change nothing.
void tst_EqWin::wheelOnHandle_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<double>("start"); // crossover order or Q
    QTest::addColumn<int>("delta");    // eighths of a degree, positive = away from the user
    QTest::addColumn<double>("expected");

    QTest::newRow("high-pass order 8 scrolled down stays 8") << 31 << 8.0 << -120 << 8.0;
    QTest::newRow("high-pass order 1 scrolled up stays 1") << 31 << 1.0 << 120 << 1.0;
    QTest::newRow("high-pass order 4 scrolled up") << 31 << 4.0 << 120 << 3.0;
    QTest::newRow("high-pass order 4 scrolled down") << 31 << 4.0 << -120 << 5.0;
    QTest::newRow("high-pass partial notch lowers the order") << 31 << 4.0 << 60 << 3.0;
    QTest::newRow("low-pass partial notch back lowers the order") << 32 << 4.0 << -60 << 3.0;
    QTest::newRow("peaking Q two notches up") << 10 << 3.0 << 240 << 3.2;
    QTest::newRow("peaking Q one notch down") << 10 << 3.0 << -120 << 2.9;
    QTest::newRow("peaking Q partial notch unchanged") << 10 << 3.0 << 119 << 3.0;
    QTest::newRow("peaking Q partial notch back unchanged") << 10 << 3.0 << -90 << 3.0;
    QTest::newRow("peaking Q at the device minimum") << 10 << 0.7 << -120 << 0.7;
}

// Sets the start value, turns the wheel over the handle and reads back the one field the wheel
// should have changed.
void tst_EqWin::wheelOnHandle()
{
    QFETCH(int, band);
    QFETCH(double, start);
    QFETCH(int, delta);
    QFETCH(double, expected);
    // The two crossover bands, 31 and 32, come after the 31 peaking bands.
    const bool xover = band >= HighPassBand;
    if (xover) {
        m_data->setFilterOrder(band, start);
        // Places the handle inside the plot, at the low end for the high-pass and towards the high
        // end for the low-pass.
        m_data->setEqFreq(band, band == HighPassBand ? 100 : 8000);
    } else {
        m_data->setEqQ(band, start);
    }
    QVERIFY(m_rig->drainWrites(m_dev));

    const QPoint pos = handlePos(band);
    // The turn is passed as the angle delta; the pixel delta stays empty, as with a plain mouse
    // wheel.
    QWheelEvent event(pos, m_view->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, as a real turn of the wheel would; an
    // event created in code does not have that mark.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(m_view.get(), &event);
    QVERIFY(m_rig->drainWrites(m_dev));

    // The wheel changes the order of a crossover and the Q of a peaking band.
    const float got = bandField(simImage(), 0, band, xover ? BandField::Order : BandField::Q);
    QCOMPARE(got, float(expected));
}

// An all-pass filter does not change the level, so its band must drop out of the summed curve
// while its handle stays at the band's gain and can still be seen.
void tst_EqWin::allPassBandLeavesTheSumButKeepsItsHandle()
{
    const int band = 10;
    m_data->setEqGain(band, 12.0);
    QVERIFY(m_rig->drainWrites(m_dev));
    const CurveScale& s = *CurveScale::instance();
    // The curve has one point per plot column, so the band's x serves as the index.
    const int x = int(s.freqToX(float(m_data->channel(0)->freq(band))));
    m_view->repaint();
    // Confirms the 12 dB peak first; otherwise the flat curve below would prove nothing.
    QVERIFY(m_view->curve(0)->points().at(x).y() > s.dbToPx(10.0f));

    m_data->setFilterType(band, AllPassType);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(bandField(simImage(), 0, band, BandField::Type), float(AllPassType));
    const QImage img = render();
    // Flat within a pixel, although the band still holds its 12 dB.
    QVERIFY(std::abs(m_view->curve(0)->points().at(x).y()) <= 1);

    // The handle, +12 dB above the flat curve, is still filled in the curve colour.
    QColor fill = channelColor(0);
    // Beside the centre: the 200 Hz grid line runs through it.
    const QPoint centre = bandHandlePoint(*m_view, band) + QPoint(2, 1);
    const QRgb px = img.pixel(centre);
    // The handle is filled with alpha 166 of 255, about 65 percent. A red of 200 over a background
    // of 40 gives 200 * 0.651 + 40 * 0.349, which is 144.
    const double a = 166.0 / 255.0;
    const QColor bg = QColor(img.pixel(widgetPosAt(25, 12))); // plain background nearby
    const QColor blend(int(fill.red() * a + bg.red() * (1 - a)),
                       int(fill.green() * a + bg.green() * (1 - a)),
                       int(fill.blue() * a + bg.blue() * (1 - a)));
    // A few levels of difference are allowed for the rounding of the blend.
    QVERIFY2(near(px, blend, 6), qPrintable(QColor(px).name() + " vs " + blend.name()));
}

// A curve that leaves the plot at the bottom must vanish there and not run along the lower edge.
void tst_EqWin::curveBelowMinus20dBIsCut()
{
    // A steep high-pass at 2 kHz: at 100 Hz the curve lies far below -20 dB.
    m_data->setEqFreq(HighPassBand, 2000);
    m_data->setFilterOrder(HighPassBand, 8);
    QVERIFY(m_rig->drainWrites(m_dev));
    const QImage img = render();
    const CurveScale& s = *CurveScale::instance();
    const QColor colour = channelColor(0);
    // Searches one pixel column from top to bottom for the curve colour; the tolerance of 30 takes
    // in the softened edges of the line.
    auto curveInColumn = [&](double hz) {
        const int x = widgetPosAt(hz, 0).x();
        for (int y = 0; y < img.height(); ++y)
            if (near(img.pixel(x, y), colour, 30))
                return true;
        return false;
    };
    // Four steps of 5 dB make -20 dB. The point itself lies below that, so an empty column comes
    // from cutting the line and not from a missing value.
    QVERIFY(m_view->curve(0)->points().at(int(s.freqToX(100))).y() < -4 * s.pxPer5dB());
    QVERIFY(!curveInColumn(100)); // cut, not held at the -20 dB line
    // The counter-check: well above the filter the curve is drawn and the colour search finds it.
    QVERIFY(curveInColumn(10000));
}

// Puts one value that the formulas cannot use into each of several bands: NaN, zero and negative
// Q, zero, negative and very high frequency, NaN gain. Painting, dragging and the wheel must get
// through them.
void tst_EqWin::badBandValuesPaintHarmlessly()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Written through the device and not through the data manager that the other edits mostly use.
    m_dev->setBandQ(0, 3, nan);
    m_dev->setBandQ(0, 4, 0.0);
    m_dev->setBandQ(0, 5, -2.0);
    m_dev->setBandFreq(0, 6, 0, true);
    m_dev->setBandFreq(0, 7, -400, true);
    m_dev->setBandFreq(0, 8, 1000000, true);
    m_dev->setBandGain(0, 9, nan);
    QVERIFY(m_rig->drainWrites(m_dev));
    // Recalculates the curves from the values just written before anything is drawn.
    m_view->allCurveInit();
    QVERIFY(!render().isNull());
    // A drag and a wheel on the band with NaN Q.
    const QPoint pos = bandHandlePoint(*m_view, 3);
    // Band 3 holds the NaN Q, so these events calculate with it; what matters is that the test
    // arrives at the last line and still gets an image.
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, pos);
    QTest::mouseMove(m_view.get(), pos + QPoint(3, -3));
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, pos + QPoint(3, -3));
    QWheelEvent event(pos, m_view->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    qApp->notify(m_view.get(), &event);
    QVERIFY(m_rig->drainWrites(m_dev));
    QVERIFY(!render().isNull());
}

// The expected frequencies are rounded to whole hertz: 200 * 2^(1/24) is 205.9 and gives 206, 200
// / 2^(1/24) is 194.3 and gives 194, 200 * 2^(1/3) is 252.0, and 8000 / 2^(1/24) is 7772.2 and
// gives 7772.
void tst_EqWin::keysEditTheFocusedBand_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("field");
    QTest::addColumn<float>("expected");

    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // Band 10 starts at 200 Hz, 0 dB, Q 3; the low-pass at 8 kHz.
    QTest::newRow("right: 1/24 octave up")
        << 10 << int(Qt::Key_Right) << none << BandField::Freq << 206.0f;
    QTest::newRow("left: 1/24 octave down")
        << 10 << int(Qt::Key_Left) << none << BandField::Freq << 194.0f;
    QTest::newRow("shift right: 1/3 octave up")
        << 10 << int(Qt::Key_Right) << shift << BandField::Freq << 252.0f;
    QTest::newRow("up: +0.5 dB") << 10 << int(Qt::Key_Up) << none << BandField::Gain << 0.5f;
    QTest::newRow("down: -0.5 dB") << 10 << int(Qt::Key_Down) << none << BandField::Gain << -0.5f;
    QTest::newRow("page up: Q +0.1")
        << 10 << int(Qt::Key_PageUp) << none << BandField::Q << float(3.1);
    QTest::newRow("page down: Q -0.1")
        << 10 << int(Qt::Key_PageDown) << none << BandField::Q << float(2.9);
    QTest::newRow("low-pass left") << 32 << int(Qt::Key_Left) << none << BandField::Freq << 7772.0f;
}

// Presses one key with a band focused and expects the same new value in both members of the EQ
// group.
void tst_EqWin::keysEditTheFocusedBand()
{
    QFETCH(int, band);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, field);
    QFETCH(float, expected);
    // Channels 3 and 0 edited together.
    m_data->setEqChannels({m_data->channel(3), m_data->channel(0)});
    for (int chn : {0, 3}) {
        // Both channels start from the same values, so one expected number fits both.
        m_dev->setBand(chn, 10, 200, 0.0, 3.0, true);
        m_dev->setBandOrder(chn, LowPassBand, 4);
        m_dev->setBandFreq(chn, LowPassBand, 8000, true);
    }
    QVERIFY(m_rig->drainWrites(m_dev));
    // The start values went straight to the device, so the view is brought up to date before it
    // takes a key.
    m_view->syncDisplay();
    CurveManager::instance()->setFocusId(band);
    m_view->setFocus();
    // Bands are counted from 1 for the user, so band 10 is described as "Band 11".
    QVERIFY(m_view->accessibleDescription().contains(band == 10 ? "Band 11" : "Low-pass"));
    const uint64_t before = reportsIn();

    QTest::keyClick(m_view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(reportsIn(), before + 2); // one band packet per member
    const Bytes image = simImage();
    QCOMPARE(bandField(image, 0, band, field), expected);
    QCOMPARE(bandField(image, 3, band, field), expected);
    QCOMPARE(m_view->accessibleName(), QStringLiteral("EQ curves"));
}

// Putting channels into the EQ group shows their curves. init() has hidden the others, so exactly
// the three members must be visible, both in the manager and in the view.
void tst_EqWin::eqGroupMembersBecomeVisible()
{
    QSignalSpy visible(CurveManager::instance(), &CurveManager::curvesVisableChanged);
    m_data->setEqChannels({m_data->channel(2), m_data->channel(5), m_data->channel(0)});
    const QList<bool> shown = CurveManager::instance()->curveVisible();
    for (int i = 0; i < CurveManager::ChannelCount; ++i) {
        const bool member = i == 0 || i == 2 || i == 5;
        QCOMPARE(shown.at(i), member);
        QCOMPARE(m_view->curve(i)->isVisible(), member);
    }
    // Channel 0 was shown already; the curves of channels 2 and 5 each bring a change.
    QVERIFY(visible.count() >= 2);
    QVERIFY(!render().isNull());
}

void tst_EqWin::dragStepRepaintsPartOfTheViewAsAWholePaintWould_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<bool>("mutedMember");
    QTest::newRow("one channel") << false << false;
    QTest::newRow("EQ group") << true << false;
    QTest::newRow("EQ group, a member muted (dotted)") << true << true;
}

// A drag step repaints only the area it touched. After each step the window must look the same as
// one full paint, or an old piece of curve, handle or readout was left behind.
void tst_EqWin::dragStepRepaintsPartOfTheViewAsAWholePaintWould()
{
    QFETCH(bool, group);
    QFETCH(bool, mutedMember);
    // Curves with some shape: channel 0 selected, channel 3 shown and left alone.
    for (int c : {0, 1, 3})
        for (int b = 4; b < 24; b += 3)
            m_data->setValue(ParamKey::bandGain(c, b), (b % 2 ? 4.0 : -5.0) + c,
                             DataManager::EqScope::Channel);
    if (group)
        m_data->setEqChannels({m_data->channel(0), m_data->channel(1)});
    if (mutedMember)
        m_data->setValue(ParamKey::outputOn(1), 0.0);
    CurveManager::instance()->setCurveVisible(3, true);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(m_view->curve(1)->isVisible(), group);

    // What each paint covered, and what the window shows (the view's backing store).
    QList<QRect> painted;
    struct PaintLog : QObject
    {
        QList<QRect>* rects;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Only takes a note of the area; returning false lets the paint go on to the view.
            if (e->type() == QEvent::Paint)
                *rects << static_cast<QPaintEvent*>(e)->rect();
            return false;
        }
    } log;
    log.rects = &painted;
    m_view->installEventFilter(&log);
    // Reads the pixels the window shows now, without a new paint. Both sides of the comparisons
    // are brought to one format without alpha, so that only the colours count.
    const auto shown = [this] {
        return m_view->screen()
            ->grabWindow(m_view->winId(), 0, 0, m_view->width(), m_view->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };

    ScopedTimeScale noPauses(NoPauses);
    const int band = 12;
    const QPoint start = handlePos(band);
    QTest::mousePress(m_view.get(), Qt::LeftButton, {}, start);
    // Small steps, a jump across the plot (the readout turns to the left of the handle at the
    // right edge) and steps up to the top.
    const QList<QPoint> steps = {start + QPoint(2, -1),
                                 start + QPoint(5, -3),
                                 start + QPoint(9, 4),
                                 QPoint(m_view->width() - 30, start.y()),
                                 QPoint(m_view->width() - 33, 12),
                                 start + QPoint(-3, 30)};
    int partial = 0;
    for (const QPoint& at : steps) {
        // Emptied for each step, because render() below paints as well and its full area would be
        // noted here.
        painted.clear();
        QTest::mouseMove(m_view.get(), at);
        QVERIFY(!painted.isEmpty());
        // Evaluated before render() is called, so the last entry is still the paint caused by the
        // step.
        if (painted.constLast().width() < m_view->width() ||
            painted.constLast().height() < m_view->height())
            ++partial;
        // Grabbed before the full paint, so that what the partial repaint left on the window is
        // what gets compared.
        const QImage now = shown();
        QCOMPARE(now, render().convertToFormat(QImage::Format_RGB32));
    }
    // One of the six steps, such as the jump across the plot, may need the whole view; the others
    // must be partial.
    QVERIFY(partial >= steps.size() - 1);
    QTest::mouseRelease(m_view.get(), Qt::LeftButton, {}, start + QPoint(-3, 30));
    QCOMPARE(shown(), render().convertToFormat(QImage::Format_RGB32));
    // Removed while log still exists, since log is a local object and the view lives on until
    // cleanup().
    m_view->removeEventFilter(&log);
    QVERIFY(m_rig->drainWrites(m_dev));
}

QTEST_MAIN(tst_EqWin)
#include "tst_eqwin.moc"
