/*
 * Runs output strips in a hidden-to-nobody test window against a simulated 16/16 unit and checks
 * that user input, model changes and loads agree on both sides. A typical test acts on a widget or
 * the model, drains the write queue, then compares the simulator's image with the device's copy
 * and with what the widgets show. Tests about silence compare queue lengths, report counts and
 * signal spies instead. The fixture is built in the order rig, data manager, widgets and torn down
 * in reverse, and checks on the unit's image only mean something once the writes have drained.
 */
#include "../widgets/fakecatalog.h"
#include "accessibility.h"
#include "combobox.h"
#include "datamanager.h"
#include "devicerig.h"
#include "dspinbox.h"
#include "imagelayout.h"
#include "lineedit.h"
#include "linkbtn.h"
#include "outputchannel.h"
#include "outputconfigpanel.h"
#include "paintcount.h"
#include "paramdevice.h"
#include "popupplacement.h"
#include "speakerrolelist.h"
#include "speakertype.h"
#include "spintyping.h"
#include "uiscale.h"
#include "wheelturn.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the bytes, so the result is a snapshot that later edits cannot change. The cast is
// unchecked: pass only a device that really is a ParamDevice.
Bytes imageOf(DSPDevice* d)
{
    const ParamImage& image = static_cast<ParamDevice*>(d)->image();
    return Bytes(image.data(), image.data() + image.size());
}

// Channel fields of the 16/16 device's image.
float chnFloat(const Bytes& image, int chn, int offset)
{
    // memcpy reads the four bytes without needing an aligned address or breaking aliasing rules.
    // The channel is zero-based and nothing checks the range, so channel and offset must lie
    // inside the image.
    float f = 0;
    std::memcpy(&f, image.data() + chn * I16O16Layout.chnSize + offset, 4);
    return f;
}

qint32 chnInt(const Bytes& image, int chn, int offset)
{
    // Same read as chnFloat, for fields stored as signed 32-bit integers such as the speaker type.
    qint32 v = 0;
    std::memcpy(&v, image.data() + chn * I16O16Layout.chnSize + offset, 4);
    return v;
}

// The way a data row drives the strip. Rows carry it as an int, because the column is declared as
// int, and editReachesTheDevice switches on it.
enum Action
{
    SliderWheel,
    SliderKey,
    BoxTyping,
    BoxWheel,
    OnClick,
    OnAccessible,
    SpeakerWheel,
    SpeakerKey
};

// Channels count from zero while the button texts count from one, so 2 is shown as "Output 3" and
// Chn + 1 as "Output 4".
constexpr int Chn = 2; // the strip under test: "Output 3"

} // namespace

// One output strip against a simulated 16/16 DSP, driven as a user would.
class tst_OutputConfigPanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so a row starts
    // from a fresh unit and fresh widgets.
    void init();
    void cleanup();

    void editReachesTheDevice_data();
    void editReachesTheDevice();
    void speakerItemsMatchCodesByName_data();
    void speakerItemsMatchCodesByName();
    void clickOpensTheGroupedRoleList();
    void pickFromTheListAppliesOnce();
    void keyStepsApplyOneRole_data();
    void keyStepsApplyOneRole();
    void returnAndFocusLossApplyAtOnce();
    void aHeaderIsNeverARole();
    void outputOffDisablesTheControls();
    void outputButtonAndMarkerSelect();
    void clickOnTheSelectedOutputKeepsItAndSendsNothing();
    void redrawAfterLoadShowsClampedAndSendsNothing();
    void loadKeepsTheSpeakerListAndRepaintsTheLevel();
    void languageChangeRebuildsTheTexts();
    void resizeContentsFollowsTheScale_data();
    void resizeContentsFollowsTheScale();
    void focusedSliderIsMarked();

private:
    QWidget* control(const char* name) const;
    // The host's reports the unit logged since mark, without time and sequence number.
    QStringList requestsSince(size_t mark) const;
    // The log's length serves as an index into a later copy of it. That holds only while old lines
    // stay in place, which is why init asks for a large line limit.
    size_t logMark() const { return m_peer->sim().packetLog().size(); }
    // The reports of one role change of the strip's channel from start to target, made
    // through the model; the channel is back at start afterwards.
    QStringList oneRoleChange(int start, int target);
    // These helpers look the controls up by object name on each call. A renamed control gives a
    // null pointer here rather than a compile error.
    QSlider* slider() const { return m_strip->findChild<QSlider*>("dbSlider"); }
    DSpinBox* box() const { return m_strip->findChild<DSpinBox*>("dbSpinBox"); }
    QPushButton* onButton() const { return m_strip->findChild<QPushButton*>("dbEnableBtn"); }
    QPushButton* outputButton(OutputConfigPanel* s) const
    {
        return s->findChild<QPushButton*>("outputBtn");
    }
    ComboBox* speakerBox(OutputConfigPanel* s) const
    {
        return s->findChild<ComboBox*>("speakerType");
    }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<QWidget> m_host;
    // Both strips belong to m_host as child widgets, so the raw pointers are valid only from init
    // until cleanup resets the host.
    OutputConfigPanel* m_strip = nullptr;
    OutputConfigPanel* m_next = nullptr; // "Output 4", for the selection
    DSPDevice* m_dev = nullptr;
};

void tst_OutputConfigPanel::init()
{
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    // requestsSince reads this log, so it has to be switched on before the unit is plugged in.
    c.packetLog = true;
    c.packetLogLines = 100000;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = m_rig->i16o16();
    QVERIFY(m_rig->waitLoaded(m_dev));
    // Let the follow-up reads (the product model name comes last) pass first.
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    // Tests that count reports or read the log would otherwise pick up these reads as if an edit
    // had caused them.
    QVERIFY(model.wait(5000));
    // Channel 0 belongs to neither strip, so both output buttons start unchecked.
    m_data->setSelectedChannel(m_data->channel(0));
    // The start level lies between the limits, leaving room for steps both up and down. It is set
    // and drained before the strips are built, so it is not part of any test's traffic.
    m_data->setChnVolume(Chn, -3.0, true);
    QVERIFY(m_rig->drainWrites(m_dev));

    // The program's style sheet asks for scrolling pick lists.
    qApp->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    m_host = std::make_unique<QWidget>();
    m_host->resize(300, 250);
    m_strip = new OutputConfigPanel(Chn, m_host.get());
    m_next = new OutputConfigPanel(Chn + 1, m_host.get());
    // At design size a strip is 105 pixels high, so an offset of 120 keeps the two from
    // overlapping, and 120 + 105 = 225 still fits the host's 250.
    m_next->move(0, 120);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

// The strips go first, while the data manager and the device they use still exist; then the data
// manager, then the rig.
void tst_OutputConfigPanel::cleanup()
{
    m_host.reset();
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    // The scale and the style sheet are shared by the whole process, so a changed value would leak
    // into the next row.
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
    qApp->setStyleSheet(QString());
}

QStringList tst_OutputConfigPanel::requestsSince(size_t mark) const
{
    // Works on a copy of the log, from mark to its current end. Lines in the other direction lack
    // the marker and are skipped.
    const std::vector<std::string> log = m_peer->sim().packetLog();
    QStringList requests;
    for (size_t i = mark; i < log.size(); ++i) {
        const QString line = QString::fromStdString(log[i]);
        // The marker is nine characters long with its spaces, which is the 9 added below to land
        // on the sequence number.
        const int at = line.indexOf(QStringLiteral(" H>D seq "));
        if (at < 0)
            continue;
        // "<time> H>D seq <n> <request>": the request alone.
        const QString rest = line.mid(at + 9).trimmed();
        // Cuts up to the first space, which drops the sequence number. Time and number differ
        // between two otherwise equal changes, so the lists could not be compared with them left
        // in.
        requests << rest.mid(rest.indexOf(QLatin1Char(' '))).trimmed();
    }
    return requests;
}

// Gives the reference a change made through the widgets is compared with. An empty list means a
// drain failed or nothing was sent, so callers check for it before they compare.
QStringList tst_OutputConfigPanel::oneRoleChange(int start, int target)
{
    m_data->applySpeakerType(Chn, start);
    if (!m_rig->drainWrites(m_dev))
        return {};
    // Taken after the first drain, so the requests that set the start role stay out of the result.
    const size_t mark = logMark();
    m_data->applySpeakerType(Chn, target);
    if (!m_rig->drainWrites(m_dev))
        return {};
    // Read before the channel is put back, so the way back to start is not counted either.
    const QStringList requests = requestsSince(mark);
    m_data->applySpeakerType(Chn, start);
    if (!m_rig->drainWrites(m_dev))
        return {};
    return requests;
}

// level, on and type are the state expected after the action; amount and typed are read only by
// the actions that use them.
void tst_OutputConfigPanel::editReachesTheDevice_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("startType");
    QTest::addColumn<int>("amount"); // wheel notches or a key
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("level");
    QTest::addColumn<bool>("on");
    QTest::addColumn<int>("type");
    // Each entry is the step from the previous level, not the new level: End goes from -3.0 to 6.0
    // and reports 9.0, Home goes to -20.0 and reports -17.0.
    QTest::addColumn<QList<double>>("changes"); // volChanged, in order

    // An empty list is an expectation too: volChanged must not be emitted at all.
    const QList<double> none;
    // Levels start at -3.0 dB, output on.
    QTest::newRow("wheel up on the slider")
        << int(SliderWheel) << 0 << 1 << QString() << -2.5f << true << 0 << QList<double>{0.5};
    // Two notches give two signals of -0.5 each, -3.0 to -3.5 to -4.0, not one signal of -1.0.
    QTest::newRow("wheel down twice on the slider")
        << int(SliderWheel) << 0 << -2 << QString() << -4.0f << true << 0
        << QList<double>{-0.5, -0.5};
    QTest::newRow("right key on the slider")
        << int(SliderKey) << 0 << int(Qt::Key_Right) << QString() << -2.5f << true << 0
        << QList<double>{0.5};
    QTest::newRow("end key on the slider") << int(SliderKey) << 0 << int(Qt::Key_End) << QString()
                                           << 6.0f << true << 0 << QList<double>{9.0};
    QTest::newRow("home key on the slider") << int(SliderKey) << 0 << int(Qt::Key_Home) << QString()
                                            << -20.0f << true << 0 << QList<double>{-17.0};
    QTest::newRow("typed into the box") << int(BoxTyping) << 0 << 0 << QStringLiteral("-7.5")
                                        << -7.5f << true << 0 << QList<double>{-4.5};
    // 9 is above the 6.0 that the End key reaches. The entry is dropped and the level stays at
    // -3.0; it is not clamped to the maximum.
    QTest::newRow("typed above the maximum")
        << int(BoxTyping) << 0 << 0 << QStringLiteral("9") << -3.0f << true << 0 << none;
    QTest::newRow("wheel up on the box")
        << int(BoxWheel) << 0 << 1 << QString() << -2.5f << true << 0 << QList<double>{0.5};
    // Switching off clears only the enable flag. The level stays as it was and volChanged is not
    // emitted.
    QTest::newRow("on/off clicked")
        << int(OnClick) << 0 << 0 << QString() << -3.0f << false << 0 << none;
    QTest::newRow("on/off toggled by a screen reader")
        << int(OnAccessible) << 0 << 0 << QString() << -3.0f << false << 0 << none;
    // The list order differs from the code order: items are matched by name. Group headers
    // are stepped over.
    QTest::newRow("wheel down from D-pillar R to Front Center Full")
        << int(SpeakerWheel) << 24 << -1 << QString() << -3.0f << true << 19 << none;
    // Code 19 is item 22 and code 24 is item 20. The Center header at 21 lies between them, so one
    // notch moves two items.
    QTest::newRow("wheel up from Front Center Full to D-pillar R")
        << int(SpeakerWheel) << 19 << 1 << QString() << -3.0f << true << 24 << none;
    QTest::newRow("down key from Rear R Low to D-pillar L")
        << int(SpeakerKey) << 16 << int(Qt::Key_Down) << QString() << -3.0f << true << 23 << none;
    QTest::newRow("up key from Subwoofer_3 to Subwoofer_2")
        << int(SpeakerKey) << 27 << int(Qt::Key_Up) << QString() << -3.0f << true << 18 << none;
    // Item 27 steps over the header at 26 and lands on item 25, which holds code 22.
    QTest::newRow("up key from Subwoofer_1 over its header to Front Center Low")
        << int(SpeakerKey) << 17 << int(Qt::Key_Up) << QString() << -3.0f << true << 22 << none;
    QTest::newRow("down key from NOTUSED over the header to Front L FULL")
        << int(SpeakerKey) << 0 << int(Qt::Key_Down) << QString() << -3.0f << true << 1 << none;
}

void tst_OutputConfigPanel::editReachesTheDevice()
{
    QFETCH(int, action);
    QFETCH(int, startType);
    QFETCH(int, amount);
    QFETCH(QString, typed);
    QFETCH(float, level);
    QFETCH(bool, on);
    QFETCH(int, type);
    QFETCH(QList<double>, changes);

    // The start role is set and drained before the spies exist, so they record only what the
    // action causes.
    m_data->setSpeakerType(Chn, startType);
    QVERIFY(m_rig->drainWrites(m_dev));
    QSignalSpy vol(m_strip, &OutputConfigPanel::volChanged);
    // QSignalSpy::wait succeeds only on a signal that arrives while it waits. The wait after the
    // switch therefore also relies on the role not being applied during the key or wheel event
    // itself.
    QSignalSpy roles(m_data.get(), &DataManager::speakerTypeChanged);
    ComboBox* speaker = speakerBox(m_strip);

    switch (action) {
    case SliderWheel: // one event per notch
        // Separate events let the test check that each notch reports its own change.
        for (int i = 0; i < std::abs(amount); ++i)
            turnWheel(slider(), amount > 0 ? 1 : -1);
        break;
    case SliderKey:
        slider()->setFocus();
        QTest::keyClick(slider(), Qt::Key(amount));
        break;
    case BoxTyping:
        typeInto(box(), typed);
        break;
    case BoxWheel:
        turnWheel(box(), amount);
        break;
    case OnClick:
        QTest::mouseClick(onButton(), Qt::LeftButton);
        break;
    case OnAccessible:
        QVERIFY(accessibleToggle(onButton()));
        break;
    case SpeakerWheel:
        // The read-only line edit covers the box; the wheel passes on to the box.
        turnWheel(speaker->innerLineEdit(), amount);
        break;
    case SpeakerKey:
        speaker->setFocus();
        QTest::keyClick(speaker, Qt::Key(amount));
        break;
    }
    // A step of the role is applied once the user pauses.
    if (action == SpeakerWheel || action == SpeakerKey)
        QVERIFY(roles.wait(10000));

    QVERIFY(m_rig->drainWrites(m_dev));
    // Reads the unit's own memory, so the checks below cover what arrived there and not just what
    // the program believes it sent.
    const Bytes sim = m_peer->sim().image();
    QCOMPARE(chnFloat(sim, Chn, I16O16Layout.level), level);
    QCOMPARE(chnFloat(sim, Chn, I16O16Layout.enable), on ? 1.0f : 0.0f);
    QCOMPARE(chnInt(sim, Chn, I16O16Layout.speakerType), type);
    if (type != startType) // a new type brings its default crossover
        QCOMPARE(chnFloat(sim, Chn, I16O16Layout.lpf + BandField::Freq),
                 float(defaultCrossover(type).second));
    // Comparing the whole image also catches a stray write to any field not checked by name, as
    // long as the program's copy does not have it too.
    QCOMPARE(sim, imageOf(m_dev));
    // Nothing else was touched.
    QCOMPARE(chnFloat(sim, Chn + 1, I16O16Layout.level), 0.0f);

    // Both level controls show the level; the speaker box shows the type.
    QCOMPARE(slider()->value(), int(std::lround(level * 10)));
    // The box holds decibels directly, while the slider counts tenths of a decibel: -7.5 dB is -75
    // on the slider.
    QCOMPARE(float(box()->value()), level);
    QCOMPARE(onButton()->isChecked(), on);
    QCOMPARE(speaker->currentData().toInt(), type);
    QCOMPARE(speaker->currentText(), speakerTypeSourceText(type));

    // The sizes are compared first, so the loop below never reads past the end of the expected
    // list.
    QCOMPARE(vol.size(), changes.size());
    for (int i = 0; i < vol.size(); ++i) {
        QCOMPARE(vol.at(i).at(0).toInt(), Chn);
        QCOMPARE(vol.at(i).at(1).toFloat(), float(changes.at(i)));
    }
}

void tst_OutputConfigPanel::speakerItemsMatchCodesByName_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    // Codes 25 and 26 have no item of their own in the list. The box falls back to item 0 for
    // them, while the channel keeps its code.
    QTest::newRow("STW L") << 25 << 0 << "NOTUSED";
    QTest::newRow("STW R") << 26 << 0 << "NOTUSED";
    // Item 1 heads the front roles, 10 the rear ones, 21 the center and 26 the subwoofers.
    QTest::newRow("Subwoofer_1") << 17 << 27 << "Subwoofer_1";
    // Item and code drift apart because of the headers and the list's own order: code 17 is item
    // 27, but code 27 is item 29.
    QTest::newRow("Subwoofer_3") << 27 << 29 << "Subwoofer_3";
    QTest::newRow("Front Center Full") << 19 << 22 << "Front Center Full";
    QTest::newRow("D-pillar R") << 24 << 20 << "D-pillar R";
    QTest::newRow("Rear R Low") << 16 << 18 << "Rear R Low";
    QTest::newRow("Front L FULL") << 1 << 2 << "Front L FULL";
}

void tst_OutputConfigPanel::speakerItemsMatchCodesByName()
{
    QFETCH(int, code);
    QFETCH(int, item);
    QFETCH(QString, text);
    ComboBox* speaker = speakerBox(m_strip);
    // 27 roles and 4 group headers make 31 items.
    QCOMPARE(speaker->count(), 27 + 4);
    QSignalSpy picked(speaker, &QComboBox::currentIndexChanged);

    m_data->setSpeakerType(Chn, code);
    // Checked before any event is processed, so the strip has to follow the model within the call
    // itself.
    QCOMPARE(speaker->currentIndex(), item);
    QCOMPARE(speaker->currentText(), text);
    QVERIFY(m_rig->drainWrites(m_dev));
    // Showing the item wrote nothing back: the channel keeps its code.
    QCOMPARE(chnInt(m_peer->sim().image(), Chn, I16O16Layout.speakerType), code);
    // Had the box announced the new index as a change, the fallback item of codes 25 and 26 could
    // have been written over the channel's real code.
    QCOMPARE(picked.size(), 0);
    QCOMPARE(m_dev->queuedWrites(), 0);
}

void tst_OutputConfigPanel::clickOpensTheGroupedRoleList()
{
    // As in the program: lists placed and widened for their items.
    PopupPlacement placement(m_host.get());
    // A third strip, built once the placement object exists and on the same channel as m_strip.
    // The host owns it, so the test does not delete it.
    auto* strip = new OutputConfigPanel(Chn, m_host.get());
    // m_strip is 116 pixels wide at design size, so x = 120 puts the new strip clear to its right
    // and clicks reach the right widget.
    strip->move(120, 0);
    // A child added to a parent that is already visible stays hidden until it is shown.
    strip->show();
    ComboBox* speaker = speakerBox(strip);
    QVERIFY(speaker->isPopupEnabled());
    QTest::mouseClick(speaker->innerLineEdit(), Qt::LeftButton, {}, QPoint(10, 10));
    QAbstractItemView* view = speaker->view();
    QTRY_VERIFY(view->isVisible());

    // Every role once, under the four group headers, which cannot be picked.
    QStringList roles;
    QStringList headers;
    for (int i = 0; i < speaker->count(); ++i) {
        const QModelIndex index = speaker->model()->index(i, 0);
        if (SpeakerRoleList::isHeader(speaker, i)) {
            headers << speaker->itemText(i);
            // Qt passes over disabled items when the user clicks or steps, so this flag is what
            // keeps a header from being picked.
            QVERIFY(!(index.flags() & Qt::ItemIsEnabled));
        } else {
            roles << speaker->itemText(i);
            QVERIFY(index.flags() & Qt::ItemIsSelectable);
        }
    }
    QCOMPARE(roles.size(), 27);
    QCOMPARE(roles.first(), QStringLiteral("NOTUSED"));
    QCOMPARE(headers, (QStringList{"Front", "Rear", "Center", "Subwoofer"}));
    // D-pillar L is item 19, so three back is item 16. This pins the order within the rear group
    // without a fixed index.
    QCOMPARE(speaker->itemText(speaker->findText(QStringLiteral("D-pillar L")) - 3),
             QStringLiteral("Rear R Mid"));
    // A scrolling list of at least twelve rows, each name whole.
    QVERIFY(view->verticalScrollBar()->isVisible());
    const int row = view->sizeHintForRow(0);
    // The -1 lets the view be one pixel short of twelve full rows.
    QVERIFY(view->viewport()->height() >= PopupPlacement::MinimumListRows * row - 1);
    for (const QString& name : std::as_const(roles))
        QVERIFY2(view->viewport()->width() >= view->fontMetrics().horizontalAdvance(name),
                 qPrintable(name));

    // A click on a header picks nothing.
    const QModelIndex front = speaker->model()->index(1, 0);
    // visualRect gives viewport coordinates, so the row must be scrolled into view first or the
    // click would land outside the list.
    view->scrollTo(front);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(front).center());
    QCOMPARE(speaker->currentIndex(), 0);
    // Closed by hand, since the click on the header chose nothing that the test could rely on to
    // close the list.
    speaker->hidePopup();
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(m_dev->queuedWrites(), 0);
    QCOMPARE(m_data->speakerType(Chn), 0);
}

void tst_OutputConfigPanel::pickFromTheListAppliesOnce()
{
    // Recorded through the model first. It leaves the channel at role 0 again, so the pick below
    // makes the same change from the same state.
    const QStringList expected = oneRoleChange(0, 28);
    QVERIFY(!expected.isEmpty());
    ComboBox* speaker = speakerBox(m_strip);
    QCOMPARE(speaker->currentIndex(), 0);
    const size_t mark = logMark();

    QTest::mouseClick(speaker->innerLineEdit(), Qt::LeftButton, {}, QPoint(10, 10));
    QAbstractItemView* view = speaker->view();
    QTRY_VERIFY(view->isVisible());
    // The row is found by code, because headers and list order make the index differ from it.
    const QModelIndex sub4 = speaker->model()->index(speaker->findData(28), 0);
    view->scrollTo(sub4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(sub4).center());
    // Applied at once, without waiting for a pause.
    QCOMPARE(m_data->speakerType(Chn), 28);
    QVERIFY(m_rig->drainWrites(m_dev));
    // Equal lists mean the pick sent the same requests as one direct change. A role applied twice
    // would make the list longer.
    QCOMPARE(requestsSince(mark), expected);
    QCOMPARE(speaker->currentText(), QStringLiteral("Subwoofer_4"));
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
}

void tst_OutputConfigPanel::keyStepsApplyOneRole_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key"); // 0: the wheel
    QTest::addColumn<int>("steps");
    QTest::addColumn<int>("role");
    // Down from NOTUSED: the eight front roles, over the rear header, Rear L Full, Rear R Full.
    QTest::newRow("ten Down presses") << 0 << int(Qt::Key_Down) << 10 << 10;
    // The wheel passes roles 1 and 2 on the way to 3; neither of them may reach the unit.
    QTest::newRow("three wheel notches down") << 0 << 0 << 3 << 3;
    // Page Down moves one role per press here, 5 to 6 to 7, rather than a page of the list.
    QTest::newRow("two Page Down presses") << 5 << int(Qt::Key_PageDown) << 2 << 7;
    // Subwoofer_1, over the header, the four center roles from the bottom.
    QTest::newRow("five Up presses from Subwoofer_2") << 18 << int(Qt::Key_Up) << 5 << 19;
}

// Checks that a burst of steps ends in one write. The requests must equal those of a direct change
// from start to role, so a write for a role passed on the way would show up as extra lines.
void tst_OutputConfigPanel::keyStepsApplyOneRole()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, steps);
    QFETCH(int, role);
    const QStringList expected = oneRoleChange(start, role);
    QVERIFY(!expected.isEmpty());
    ComboBox* speaker = speakerBox(m_strip);
    QCOMPARE(speaker->currentData().toInt(), start);
    const size_t mark = logMark();
    QSignalSpy roles(m_data.get(), &DataManager::speakerTypeChanged);

    // The focus must stay here for the whole burst, since losing it applies the role at once.
    speaker->setFocus();
    for (int i = 0; i < steps; ++i) {
        if (key)
            QTest::keyClick(speaker, Qt::Key(key));
        else
            turnWheel(speaker->innerLineEdit(), -1);
    }
    // Shown at once, not written yet.
    QCOMPARE(speaker->currentData().toInt(), role);
    // The box runs ahead of the model until the pause: it shows the new role while the model still
    // holds the old one and nothing is queued.
    QCOMPARE(m_data->speakerType(Chn), start);
    QCOMPARE(m_dev->queuedWrites(), 0);
    QCOMPARE(roles.size(), 0);
    // A redraw meanwhile keeps what the user stepped to.
    m_strip->syncDisplay();
    // syncDisplay would normally show the model's role, which is still start. Falling back to it
    // here would lose the user's pending choice.
    QCOMPARE(speaker->currentData().toInt(), role);

    QVERIFY(roles.wait(10000));
    QCOMPARE(m_data->speakerType(Chn), role);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(requestsSince(mark), expected);
    // One signal for the whole burst, however many steps it had.
    QCOMPARE(roles.size(), 1);
    QCOMPARE(speaker->currentData().toInt(), role);
}

void tst_OutputConfigPanel::returnAndFocusLossApplyAtOnce()
{
    // No event is processed between the steps and the checks, so no pause can end the steps:
    // only Return and the focus do.
    ComboBox* speaker = speakerBox(m_strip);
    // Starts at role 0. Two presses reach role 2, which Return applies; a third reaches role 3,
    // which the loss of focus applies.
    speaker->setFocus();
    QTest::keyClick(speaker, Qt::Key_Down);
    QTest::keyClick(speaker, Qt::Key_Down);
    QCOMPARE(m_data->speakerType(Chn), 0);
    QTest::keyClick(speaker, Qt::Key_Return);
    QCOMPARE(m_data->speakerType(Chn), 2);
    QCOMPARE(speaker->currentData().toInt(), 2);

    QTest::keyClick(speaker, Qt::Key_Down);
    QCOMPARE(m_data->speakerType(Chn), 2);
    // Moving the focus to another control of the same strip is enough to end the pending step.
    slider()->setFocus();
    QCOMPARE(m_data->speakerType(Chn), 3);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(chnInt(m_peer->sim().image(), Chn, I16O16Layout.speakerType), 3);
}

void tst_OutputConfigPanel::aHeaderIsNeverARole()
{
    m_data->applySpeakerType(Chn, 5);
    QVERIFY(m_rig->drainWrites(m_dev));
    ComboBox* speaker = speakerBox(m_strip);
    // findText matches the whole text by default, so this finds the header and not "Rear R Mid" or
    // another role that starts with the word.
    const int rear = speaker->findText(QStringLiteral("Rear"));
    QVERIFY(SpeakerRoleList::isHeader(speaker, rear));
    const auto reports = m_peer->sim().stats().reportsIn;
    // Picked by the program, or by a screen reader through the value text.
    m_strip->doSpeakerTypeChanged(rear);
    // Role 5 is shown again, so the refused header does not stay in the box as its text.
    QCOMPARE(speaker->currentText(), QStringLiteral("Front L Mid"));
    // Qt keeps the interface in its own cache and owns it, so it must not be deleted here.
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(speaker);
    QVERIFY(box);
    box->setText(QAccessible::Value, QStringLiteral("Subwoofer"));
    QCOMPARE(speaker->currentText(), QStringLiteral("Front L Mid"));
    QCOMPARE(m_data->speakerType(Chn), 5);
    QCOMPARE(m_dev->queuedWrites(), 0);
    // Gives a report that was wrongly posted the chance to go out before the counts are compared.
    QCoreApplication::processEvents();
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
}

void tst_OutputConfigPanel::outputOffDisablesTheControls()
{
    // The on/off button itself stays usable, or the output could not be switched on again from the
    // strip.
    QTest::mouseClick(onButton(), Qt::LeftButton);
    QVERIFY(!onButton()->isChecked());
    QVERIFY(!slider()->isEnabled());
    QVERIFY(!box()->isEnabled());
    QVERIFY(!speakerBox(m_strip)->isEnabled());
    // The other strip stays usable.
    QVERIFY(m_next->findChild<QSlider*>("dbSlider")->isEnabled());
    QVERIFY(m_rig->drainWrites(m_dev));
    // The level went out with the disabled flag.
    Bytes sim = m_peer->sim().image();
    // Level and enable flag are separate fields, so the unit still holds -3.0 while the output is
    // off.
    QCOMPARE(chnFloat(sim, Chn, I16O16Layout.level), -3.0f);
    QCOMPARE(chnFloat(sim, Chn, I16O16Layout.enable), 0.0f);

    // A disabled slider takes no wheel.
    const auto reports = m_peer->sim().stats().reportsIn;
    turnWheel(slider(), 1);
    QCOMPARE(m_dev->queuedWrites(), 0);
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);

    // Back on from elsewhere (another view, a load): the strip follows.
    m_data->setChnVolume(Chn, -1.0, true);
    // No event has run since setChnVolume, so the strip must have taken over the new state inside
    // that call.
    QVERIFY(onButton()->isChecked());
    QVERIFY(slider()->isEnabled());
    QVERIFY(box()->isEnabled());
    QVERIFY(speakerBox(m_strip)->isEnabled());
    // The slider counts tenths, so -1.0 dB reads -10.
    QCOMPARE(slider()->value(), -10);

    // Off and on again in quick succession, with no drain between. The unit must end enabled and
    // at the same -1.0 dB.
    QTest::mouseClick(onButton(), Qt::LeftButton);
    QTest::mouseClick(onButton(), Qt::LeftButton);
    QVERIFY(m_rig->drainWrites(m_dev));
    sim = m_peer->sim().image();
    QCOMPARE(chnFloat(sim, Chn, I16O16Layout.level), -1.0f);
    QCOMPARE(chnFloat(sim, Chn, I16O16Layout.enable), 1.0f);
    QVERIFY(slider()->isEnabled());
    QCOMPARE(sim, imageOf(m_dev));
}

void tst_OutputConfigPanel::outputButtonAndMarkerSelect()
{
    QPushButton* mine = outputButton(m_strip);
    QPushButton* next = outputButton(m_next);
    QCOMPARE(mine->text(), QStringLiteral("Output 3"));
    QCOMPARE(next->text(), QStringLiteral("Output 4"));
    // init selected channel 0, so neither strip starts as the selected one.
    QVERIFY(!mine->isChecked());

    // Selecting one output has to update four widgets: the output button and the marker of both
    // strips.
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(m_data->selectedChannelId(), Chn + 1);
    QVERIFY(next->isChecked());
    QVERIFY(speakerBox(m_next)->isMarkerChecked());
    QVERIFY(!mine->isChecked());
    QVERIFY(!speakerBox(m_strip)->isMarkerChecked());

    // The selection marker selects too.
    QTest::mouseClick(speakerBox(m_strip)->marker(), Qt::LeftButton);
    QCOMPARE(m_data->selectedChannelId(), Chn);
    QVERIFY(mine->isChecked());
    QVERIFY(!next->isChecked());
    QVERIFY(!speakerBox(m_next)->isMarkerChecked());

    // A screen reader's toggle of the output button acts as its click.
    QVERIFY(accessibleToggle(next));
    QCOMPARE(m_data->selectedChannelId(), Chn + 1);
    QVERIFY(next->isChecked());
    QVERIFY(!mine->isChecked());
    QVERIFY(accessibleToggle(speakerBox(m_strip)->marker()));
    QCOMPARE(m_data->selectedChannelId(), Chn);

    // A selection from elsewhere.
    m_data->setSelectedChannel(m_data->channel(9));
    // Channel 9 has no strip here, so both must drop their mark rather than keep the last one.
    QVERIFY(!mine->isChecked());
    QVERIFY(!next->isChecked());
    QVERIFY(!speakerBox(m_strip)->isMarkerChecked());
    // The selection lives in the data manager only; none of the changes above may queue a write.
    QCOMPARE(m_dev->queuedWrites(), 0);
}

void tst_OutputConfigPanel::clickOnTheSelectedOutputKeepsItAndSendsNothing()
{
    QPushButton* mine = outputButton(m_strip);
    // The first click makes the selection. The spies come after it, so they see only the repeated
    // one.
    QTest::mouseClick(mine, Qt::LeftButton);
    QCOMPARE(m_data->selectedChannelId(), Chn);
    // The spy can store the signal's OutputChannel pointer only if the type is registered with
    // Qt's meta-object system.
    qRegisterMetaType<OutputChannel*>();
    QSignalSpy selection(m_data.get(), &DataManager::selectedChannelChanged);
    QSignalSpy edits(m_data.get(), &DataManager::paramChanged);
    const auto reports = m_peer->sim().stats().reportsIn;

    // A plain checkable button would become unchecked on a second click, leaving no output marked
    // although the selection has not changed.
    QTest::mouseClick(mine, Qt::LeftButton);
    QVERIFY(mine->isChecked());
    QVERIFY(accessibleToggle(mine));
    QVERIFY(mine->isChecked());
    QCOMPARE(m_data->selectedChannelId(), Chn);
    QCOMPARE(selection.size(), 0);
    QCOMPARE(edits.size(), 0);
    QCOMPARE(m_dev->queuedWrites(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_peer->sim().stats().reportsIn, reports);
}

void tst_OutputConfigPanel::redrawAfterLoadShowsClampedAndSendsNothing()
{
    // Values outside what the strip offers reach the device by another way (an old scene).
    m_dev->setOutputLevel(Chn, 12.0, true);
    // Set on the device directly and not through the data manager, so values outside the strip's
    // range reach the unit unchanged.
    m_dev->setOutputSpeakerType(Chn, 40, 0);
    QVERIFY(m_rig->drainWrites(m_dev));
    QCOMPARE(chnFloat(m_peer->sim().image(), Chn, I16O16Layout.level), 12.0f);

    // These spies cover each control of the strip that could answer a redraw with a change signal,
    // which would then be sent to the unit as an edit.
    QSignalSpy sliderMoved(slider(), &QSlider::valueChanged);
    QSignalSpy boxChanged(box(), &QDoubleSpinBox::valueChanged);
    QSignalSpy toggled(onButton(), &QPushButton::toggled);
    QSignalSpy picked(speakerBox(m_strip), &QComboBox::currentIndexChanged);
    QSignalSpy vol(m_strip, &OutputConfigPanel::volChanged);
    const auto reports = m_peer->sim().stats().reportsIn;
    QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
    m_data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    // A load sends reports of its own. Their number is kept, so that the later comparison shows
    // whether anything followed them.
    const auto readReports = m_peer->sim().stats().reportsIn - reports;

    // 12.0 dB is shown as the maximum of 6.0 dB, which is 60 on the slider, and the unlisted code
    // 40 as item 0.
    QCOMPARE(slider()->value(), 60);
    QCOMPARE(box()->value(), 6.0);
    QVERIFY(onButton()->isChecked());
    QCOMPARE(speakerBox(m_strip)->currentIndex(), 0);
    m_strip->syncDisplay(); // and a redraw asked for once more
    QCOMPARE(m_dev->queuedWrites(), 0);
    QCOMPARE(sliderMoved.size(), 0);
    QCOMPARE(boxChanged.size(), 0);
    QCOMPARE(toggled.size(), 0);
    QCOMPARE(picked.size(), 0);
    QCOMPARE(vol.size(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_peer->sim().stats().reportsIn - reports, readReports);
    const Bytes sim = m_peer->sim().image();
    // The limited display must not leak back: the unit still holds 12.0 and 40, although the strip
    // shows 6.0 and NOTUSED.
    QCOMPARE(chnFloat(sim, Chn, I16O16Layout.level), 12.0f);
    QCOMPARE(chnInt(sim, Chn, I16O16Layout.speakerType), 40);
    QCOMPARE(sim, imageOf(m_dev));
}

void tst_OutputConfigPanel::loadKeepsTheSpeakerListAndRepaintsTheLevel()
{
    // Another level on the unit, the same speaker role: the load moves the level and leaves
    // the pick box, its list and its text alone.
    m_data->setSpeakerType(Chn, 17);
    QVERIFY(m_rig->drainWrites(m_dev));
    // Lets the repaint for the new role happen now, before the paint counters exist.
    QCoreApplication::processEvents();
    m_dev->setOutputLevel(Chn, -9.0, true);
    QVERIFY(m_rig->drainWrites(m_dev));
    ComboBox* speaker = speakerBox(m_strip);
    // Rebuilding the list would remove and insert rows even if the texts came out the same, so
    // these two spies detect it.
    QSignalSpy removed(speaker->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(speaker->model(), &QAbstractItemModel::rowsInserted);
    PaintCount levelPaints(slider());
    PaintCount speakerPaints(speaker);
    PaintCount speakerTextPaints(speaker->innerLineEdit());

    QSignalSpy loaded(m_data.get(), &DataManager::dspParamLoaded);
    m_data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    QCoreApplication::processEvents();

    // -9.0 dB is -90 in the slider's tenths.
    QCOMPARE(slider()->value(), -90);
    QVERIFY(levelPaints.count() > 0);
    QCOMPARE(removed.size(), 0);
    QCOMPARE(inserted.size(), 0);
    // Neither the box nor the line edit covering it may repaint. Each is counted on its own,
    // because they are separate widgets.
    QCOMPARE(speakerPaints.count(), 0);
    QCOMPARE(speakerTextPaints.count(), 0);
    QCOMPARE(speaker->count(), 27 + 4); // the roles and their group headers
    QCOMPARE(speaker->currentText(), QStringLiteral("Subwoofer_1"));
    QCOMPARE(m_dev->queuedWrites(), 0);
}

void tst_OutputConfigPanel::languageChangeRebuildsTheTexts()
{
    m_data->setSpeakerType(Chn, 17);
    QVERIFY(m_rig->drainWrites(m_dev));
    ComboBox* speaker = speakerBox(m_strip);
    QCOMPARE(speaker->currentText(), QStringLiteral("Subwoofer_1"));

    // Each entry is a context, a source text and its translation; a text without an entry stays in
    // its source form.
    FakeCatalog german;
    german.add("OutputConfigPanel", "Subwoofer_1", QStringLiteral("Subwoofer 1"));
    german.add("OutputConfigPanel", "NOTUSED", QStringLiteral("Nicht belegt"));
    german.add("SpeakerRoleList", "Front", QStringLiteral("Vorne"));
    german.add("OutputConfigPanel", "Output %1 level", QStringLiteral("Ausgang %1 Pegel"));
    german.add("OutputConfigPanel", "Output %1 link", QStringLiteral("Ausgang %1 verknüpft"));
    // The strip's names come from its own context.
    german.add("QObject", "Subwoofer_2", QStringLiteral("wrong"));
    // Created before the catalog is installed, so an index change during the rebuild of the items
    // would be recorded.
    QSignalSpy picked(speaker, &QComboBox::currentIndexChanged);
    german.install();

    QCOMPARE(speaker->count(), 27 + 4);
    // Item 27 holds code 17. Refilling the list must bring the selection back to it, not leave it
    // at the first item.
    QCOMPARE(speaker->currentIndex(), 27);
    QCOMPARE(speaker->currentText(), QStringLiteral("Subwoofer 1"));
    QCOMPARE(speaker->itemText(0), QStringLiteral("Nicht belegt"));
    // The catalog knows this text only under another context, so the source text has to remain.
    QCOMPARE(speaker->itemText(28), QStringLiteral("Subwoofer_2"));
    QCOMPARE(speaker->itemText(1), QStringLiteral("Vorne"));
    QCOMPARE(slider()->accessibleName(), QStringLiteral("Ausgang 3 Pegel"));
    QCOMPARE(m_strip->linkBtn()->linkOnButton()->accessibleName(),
             QStringLiteral("Ausgang 3 verknüpft"));
    QCOMPARE(outputButton(m_strip)->text(), QStringLiteral("Output 3")); // not translated

    // Removing the catalog has to restore the source texts, again without a pick or a write.
    german.remove();
    QCOMPARE(speaker->currentText(), QStringLiteral("Subwoofer_1"));
    QCOMPARE(slider()->accessibleName(), QStringLiteral("Output 3 level"));
    QCOMPARE(picked.size(), 0);
    QCOMPARE(m_dev->queuedWrites(), 0);
    QCOMPARE(m_data->speakerType(Chn), 17);
}

void tst_OutputConfigPanel::resizeContentsFollowsTheScale_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("m");
    QTest::newRow("design size") << 1.0 << 1.0 << 1.0;
    QTest::newRow("larger") << 1.5 << 1.25 << 1.25;
    QTest::newRow("smaller") << 0.8 << 0.7 << 0.7;
}

void tst_OutputConfigPanel::resizeContentsFollowsTheScale()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, m);
    UiScale::instance()->setRatios(x, y, m);
    m_strip->resizeContents();
    // Delivers only the pending layout requests, so the geometry is settled before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    auto w = [x](int v) {
        // The conversion cuts the fraction off and the strip must do the same: at 0.8 a width of
        // 116 gives 92.8 and so 92, where rounding would give 93.
        return int(v * x);
    };
    auto h = [y](int v) {
        return int(v * y);
    };
    auto px = [m](int v) {
        return int(v * m);
    };

    QCOMPARE(m_strip->size(), QSize(w(116), h(105)));
    QPushButton* out = outputButton(m_strip);
    QCOMPARE(out->size(), QSize(w(70), h(24)));
    QCOMPARE(out->font().pixelSize(), px(13));
    QCOMPARE(out->font().weight(), QFont::Bold);
    QCOMPARE(onButton()->size(), QSize(w(12), h(12)));
    QCOMPARE(m_strip->linkBtn()->size(), QSize(w(14), h(18)));
    // The box is wide enough for "-12.5dB" at the smallest window; the slider gives it room.
    QCOMPARE(slider()->size(), QSize(w(63), h(24) + 4));
    QCOMPARE(box()->size(), QSize(w(52), h(24)));
    // At design size 63 + 52 = 115 fits into 116. At 0.8 the cut values are 50 + 41 = 91 against
    // 92.
    QCOMPARE(slider()->width() + box()->width() <= m_strip->width(), true);
    QCOMPARE(box()->font().pixelSize(), px(11));
    QCOMPARE(box()->font().weight(), QFont::Normal);
    ComboBox* speaker = speakerBox(m_strip);
    QCOMPARE(speaker->size(), QSize(w(116), h(24)));
    QCOMPARE(speaker->font().pixelSize(), px(11));
    QCOMPARE(speaker->font().weight(), QFont::Bold);
    // The rows stay inside the strip.
    for (QWidget* c : {static_cast<QWidget*>(out), static_cast<QWidget*>(onButton()),
                       static_cast<QWidget*>(m_strip->linkBtn()), static_cast<QWidget*>(slider()),
                       static_cast<QWidget*>(box()), static_cast<QWidget*>(speaker)}) {
        // The geometry is relative to the parent, so it can be compared with the strip's own
        // rectangle. The object name tells which control failed.
        QVERIFY2(m_strip->rect().contains(c->geometry()), qPrintable(c->objectName()));
    }
    // The three rows must not touch or overlap: output button, then slider, then speaker box.
    QVERIFY(out->geometry().bottom() < slider()->geometry().top());
    QVERIFY(slider()->geometry().bottom() < speaker->geometry().top());
}

void tst_OutputConfigPanel::focusedSliderIsMarked()
{
    // A widget has the keyboard focus only in an active window, so hasFocus would stay false
    // without this.
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    const QRect area = slider()->geometry();
    // One pixel inside the slider's area for the mark, and one pixel above it to show that the
    // mark ends at the edge.
    const QPoint corner = area.topLeft() + QPoint(1, 1);
    const QPoint outside = area.topLeft() - QPoint(0, 1); // between the first two rows
    // Taken before the slider gets the focus; it is the reference for both later pictures.
    const QImage plain = m_strip->grab().toImage();

    slider()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(slider()->hasFocus());
    const QImage marked = m_strip->grab().toImage();
    // White at alpha 80 over the strip's background, on the slider's area only.
    auto over = [](int c) {
        // Blends one colour channel towards 255 by 80/255: 0 becomes 80, and 100 becomes 100 + 48
        // = 148. The division cuts off the fraction, so the checks allow a difference of 1.
        return c + (255 - c) * 80 / 255;
    };
    const QColor before = plain.pixelColor(corner);
    const QColor after = marked.pixelColor(corner);
    QVERIFY2(std::abs(after.red() - over(before.red())) <= 1, qPrintable(after.name()));
    QVERIFY(std::abs(after.green() - over(before.green())) <= 1);
    QVERIFY(std::abs(after.blue() - over(before.blue())) <= 1);
    QCOMPARE(marked.pixelColor(outside), plain.pixelColor(outside));

    // The mark has to vanish with the focus, leaving exactly the pixel from before.
    box()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(box()->hasFocus());
    QCOMPARE(m_strip->grab().toImage().pixelColor(corner), before);
}

// Supplies main with the application object the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_OutputConfigPanel)
#include "tst_outputconfigpanel.moc"
