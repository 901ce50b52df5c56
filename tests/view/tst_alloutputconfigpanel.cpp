/*
 * Drives the row of output strips as a user would and compares what the strips show with the
 * program's parameter image and with the image inside a simulated DSP. Before each test the
 * fixture starts a rig, waits until the device is loaded and only then lets the test touch the
 * controls; afterwards it takes the widgets down first. Changes travel from a strip through the
 * data manager to the device's write queue, so a test drains the writes before it reads the
 * simulated image. Link groups are stored per channel on the device object, while the channels
 * edited together are kept by the data manager. Channel numbers in the code start at 0, the names
 * shown to the user at 1.
 */
#include "accessibility.h"
#include "alloutputconfigpanel.h"
#include "combobox.h"
#include "configmanger.h"
#include "datamanager.h"
#include "devicerig.h"
#include "dspinbox.h"
#include "imagelayout.h"
#include "linkbtn.h"
#include "outputchannel.h"
#include "outputconfigpanel.h"
#include "paramdevice.h"
#include "spintyping.h"
#include "uiscale.h"
#include "wheelturn.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

using Bytes = std::vector<uint8_t>;

// The program's side of the comparison, copied so that later edits don't change it. The cast is
// unchecked: d must really be a ParamDevice.
Bytes imageOf(DSPDevice* d)
{
    const ParamImage& image = static_cast<ParamDevice*>(d)->image();
    return Bytes(image.data(), image.data() + image.size());
}

// The level of a channel in the 16/16 device's image.
float levelIn(const Bytes& image, int chn)
{
    // The value lies at chn * chnSize + level as raw float bytes; memcpy reads it without asking
    // for an aligned address. Nothing checks the range, so chn must be a channel of the image.
    float f = 0;
    std::memcpy(&f, image.data() + chn * I16O16Layout.chnSize + I16O16Layout.level, 4);
    return f;
}

float enableIn(const Bytes& image, int chn)
{
    float f = 0;
    std::memcpy(&f, image.data() + chn * I16O16Layout.chnSize + I16O16Layout.enable, 4);
    return f;
}

// A widget without an accessible interface and one without a name both give an empty string, which
// accessibleNamesAreUnique skips.
QString accessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

// The row of output strips and the rules that join them, against simulated DSPs.
class tst_AllOutputConfigPanel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowOfSixteenStrips_data();
    void rowOfSixteenStrips();
    void freshStoreLinksNothing();
    void linkedLevelsMoveTogetherAndClamp();
    void unlinkedStripMovesAlone();
    void selectionMakesTheJointEqSet();
    void linkStateIsStoredAndRestored();
    void subwoofersJoinGroupNine();
    void stripsFollowTheOutputCount_data();
    void stripsFollowTheOutputCount();
    void accessibleNamesAreUnique();
    void accessibleTogglesActAsClicks();
    void signalsFromElsewhereAreIgnored();

private:
    // dev picks the family object the test works on; panelFirst decides whether the panel exists
    // before the device is plugged in or is built after the load.
    void startRig(const dspsim::DeviceConfig& config, DSPDevice* (DeviceRig::*dev)() const,
                  bool panelFirst);
    OutputConfigPanel* strip(int chn) const { return m_panel->panels().at(chn); }
    // Found by object name, so renaming the control in the strip makes this return null and the
    // tests dereference it.
    QSlider* slider(int chn) const { return strip(chn)->findChild<QSlider*>("dbSlider"); }
    DSpinBox* box(int chn) const { return strip(chn)->findChild<DSpinBox*>("dbSpinBox"); }
    QPushButton* outputBtn(int chn) const
    {
        return strip(chn)->findChild<QPushButton*>("outputBtn");
    }
    QPushButton* linkImage(int chn) const { return strip(chn)->linkBtn()->groupButton(); }
    // Switches the links of the strips on, by clicks (a fresh store starts with every link off).
    void linkStrips(const QList<int>& chns)
    {
        // A click toggles the link, so a strip that is already linked would be switched off; the
        // first check catches that.
        for (int chn : chns) {
            QVERIFY(!strip(chn)->linkBtn()->isLinkOn());
            QTest::mouseClick(linkImage(chn), Qt::LeftButton);
            QVERIFY(strip(chn)->linkBtn()->isLinkOn());
        }
    }
    // The order is part of what the tests compare: after a selection the selected channel stands
    // last.
    QList<int> eqIds() const
    {
        QList<int> ids;
        for (const OutputChannel* c : m_data->eqChannels())
            ids.append(c->id());
        return ids;
    }
    void setLevels(const QList<QPair<int, double>>& levels);

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host as its child, so it is gone once m_host is reset and must be set again with
    // every new host.
    AllOutputConfigPanel* m_panel = nullptr;
    DSPDevice* m_dev = nullptr;
};

void tst_AllOutputConfigPanel::startRig(const dspsim::DeviceConfig& config,
                                        DSPDevice* (DeviceRig::*dev)() const, bool panelFirst)
{
    // A test may call this after init() has already started a rig, so the old one goes first:
    // widgets before the data they show, data before the devices.
    m_host.reset();
    m_data.reset();
    m_rig.reset();
    m_peer.reset();

    m_rig = std::make_unique<DeviceRig>();
    if (!panelFirst)
        m_peer = m_rig->plug(config);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    // Calls the accessor passed in; unique_ptr has no ->* operator, hence the dereference first.
    m_dev = ((*m_rig).*dev)();
    m_host = std::make_unique<QWidget>();
    m_host->resize(800, 130);
    auto* layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the layout from forcing its own minimum size on the window, so a test can make the
    // host narrower than the row.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    if (panelFirst) {
        // The panel is there before the device: it follows the device's arrival.
        m_panel = new AllOutputConfigPanel(m_host.get());
        layout->addWidget(m_panel);
        m_peer = m_rig->plug(config);
    }
    QVERIFY(m_rig->waitLoaded(m_dev));
    // Let the follow-up reads (the product model name comes last) pass first.
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    QVERIFY(model.wait(5000));
    // Gives every test the same starting point, channel 0 selected. With panelFirst the panel is
    // already there and sees this selection; otherwise it is built with the selection in place.
    m_data->setSelectedChannel(m_data->channel(0));
    if (!panelFirst) {
        m_panel = new AllOutputConfigPanel(m_host.get());
        layout->addWidget(m_panel);
    }
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void tst_AllOutputConfigPanel::init()
{
    // Makes the pointer type known to Qt's meta-type system, which queued signals and spies need
    // to carry it as an argument.
    qRegisterMetaType<OutputChannel*>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    startRig(c, &DeviceRig::i16o16, false);
}

// Same order as at the start of startRig. The scale belongs to a shared instance that outlives the
// fixture, so the value set by rowOfSixteenStrips has to be put back for the next test.
void tst_AllOutputConfigPanel::cleanup()
{
    m_host.reset();
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
    UiScale::instance()->setRatios(1.0, 1.0, 1.0);
}

// Sets the levels in the data manager instead of through a strip's controls, and returns with the
// writes drained, so that the simulated image already holds them.
void tst_AllOutputConfigPanel::setLevels(const QList<QPair<int, double>>& levels)
{
    for (const auto& l : levels)
        m_data->setChnVolume(l.first, l.second, true);
    QVERIFY(m_rig->drainWrites(m_dev));
}

void tst_AllOutputConfigPanel::rowOfSixteenStrips_data()
{
    QTest::addColumn<int>("hostWidth");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("contentWidth");
    // A row that doesn't fit keeps its full width, 16 * 119 = 1904, and scrolls; in a wider host
    // the content stretches to fill it. Scaling truncates per strip: int(119 * 0.8) = 95, so 16 *
    // 95 = 1520, not the 1523 that scaling the whole row would give.
    QTest::newRow("narrower than the row") << 800 << 1.0 << 16 * 119;
    QTest::newRow("wider than the row") << 2300 << 1.0 << 2300;
    QTest::newRow("scaled down") << 800 << 0.8 << 16 * int(119 * 0.8);
}

void tst_AllOutputConfigPanel::rowOfSixteenStrips()
{
    QFETCH(int, hostWidth);
    QFETCH(double, scale);
    QFETCH(int, contentWidth);
    UiScale::instance()->setRatios(scale, scale, scale);
    m_panel->resizeContents();
    m_host->resize(hostWidth, 130);
    // Polled, because the layout passes the new width on through the event loop.
    QTRY_COMPARE(m_panel->width(), hostWidth);

    QWidget* content = m_panel->scrollArea()->widget();
    QCOMPARE(content, m_panel->content());
    QCOMPARE(content->objectName(), QStringLiteral("AllOutputConfigPanel"));
    QCOMPARE(m_panel->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto* layout = qobject_cast<QHBoxLayout*>(content->layout());
    QVERIFY(layout);
    QCOMPARE(m_panel->panels().size(), 16);
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(strip(i)->index(), i);
        QCOMPARE(layout->indexOf(strip(i)), i);
        QVERIFY(strip(i)->isVisible());
    }
    // All sizes are truncated after scaling. At 0.8 the spacing is 1, the side margins 4, the
    // scroll bar 10 and the content height 84.
    QCOMPARE(layout->spacing(), int(2 * scale));
    QCOMPARE(layout->contentsMargins(), QMargins(int(5 * scale), 0, int(5 * scale), 0));
    QCOMPARE(m_panel->scrollArea()->horizontalScrollBar()->height(), int(13 * scale));
    QTRY_COMPARE(content->size(), QSize(contentWidth, int(105 * scale)));
    // Every strip lies inside the row, in channel order.
    for (int i = 1; i < 16; ++i)
        QVERIFY(strip(i)->x() > strip(i - 1)->geometry().right());
    QVERIFY(strip(15)->geometry().right() < content->width());
}

void tst_AllOutputConfigPanel::freshStoreLinksNothing()
{
    // Every strip starts unlinked in its pair's group, and says which outputs it would link.
    for (int i = 0; i < 16; ++i) {
        QVERIFY(!strip(i)->linkBtn()->isLinkOn());
        // Pairs count from group 1: channels 0 and 1 give 1, channels 4 and 5 give 3, channels 14
        // and 15 give 8. Group 9 is therefore no pair's group.
        QCOMPARE(strip(i)->linkBtn()->group(), i / 2 + 1);
    }
    QCOMPARE(strip(4)->linkBtn()->toolTip(),
             QStringLiteral("Not linked; a click links it in group 3"));
    QCOMPARE(linkImage(5)->toolTip(), QStringLiteral("Not linked; a click links it in group 3"));
    QCOMPARE(linkImage(5)->accessibleDescription(), linkImage(5)->toolTip());
    // An unused output keeps its own level when its partner moves.
    setLevels({{0, 0.0}, {1, 0.0}});
    turnWheel(slider(0), -1);
    QVERIFY(m_rig->drainWrites(m_dev));
    // One wheel notch is 0.5 dB, so 0.0 becomes -0.5 while the unlinked partner stays at 0.0.
    QCOMPARE(levelIn(m_peer->sim().image(), 0), -0.5f);
    QCOMPARE(levelIn(m_peer->sim().image(), 1), 0.0f);
    QCOMPARE(eqIds(), (QList<int>{0}));
    // Sub channels in group 9: the tool tips follow.
    m_data->notifySubSpeakerTypes({6, 3});
    // The ids passed in are channels, the text names outputs: channel 3 is Output 4 and its new
    // partner, channel 6, is Output 7.
    QCOMPARE(strip(3)->linkBtn()->toolTip(), QStringLiteral("Linked with Output 7"));
    QCOMPARE(strip(6)->linkBtn()->linkOnButton()->accessibleDescription(),
             QStringLiteral("Linked with Output 4"));
    QCOMPARE(strip(2)->linkBtn()->toolTip(),
             QStringLiteral("Not linked; a click links it in group 2"));
    // Output 3 joins: the others say so, and output 3 says whom it is linked with.
    QTest::mouseClick(linkImage(2), Qt::LeftButton);
    // Channel 2 joins its pair's group 2, but its partner, channel 3, has just moved to group 9,
    // so nobody else is there.
    QCOMPARE(strip(2)->linkBtn()->toolTip(),
             QStringLiteral("Link on in group 2; no other output is linked there"));
    m_data->notifySubSpeakerTypes({2});
    // The second call names channel 2 alone, yet channels 3 and 6 remain in group 9: a new list
    // adds to the group and doesn't empty it.
    QCOMPARE(strip(2)->linkBtn()->toolTip(), QStringLiteral("Linked with Outputs 4, 7"));
    QCOMPARE(strip(3)->linkBtn()->toolTip(), QStringLiteral("Linked with Outputs 3, 7"));
}

// The partner moves by the same difference, not to the same level, and stops at the upper limit of
// 6 dB.
void tst_AllOutputConfigPanel::linkedLevelsMoveTogetherAndClamp()
{
    // Outputs 1 and 2 share link group 1.
    linkStrips({0, 1});
    QCOMPARE(strip(0)->linkBtn()->shownGroup(), 1);
    QCOMPARE(strip(1)->linkBtn()->shownGroup(), 1);
    setLevels({{0, -3.0}, {1, 5.0}, {2, 0.0}});

    typeInto(box(0), QStringLiteral("-1")); // +2.0 dB
    QVERIFY(m_rig->drainWrites(m_dev));
    Bytes sim = m_peer->sim().image();
    QCOMPARE(levelIn(sim, 0), -1.0f);
    QCOMPARE(levelIn(sim, 1), 6.0f); // +7.0 clamped
    // The slider counts tenths of a dB, so 60 stands for 6.0.
    QCOMPARE(slider(1)->value(), 60);
    QCOMPARE(box(1)->value(), 6.0);

    typeInto(box(0), QStringLiteral("1")); // +2.0 dB again
    QVERIFY(m_rig->drainWrites(m_dev));
    sim = m_peer->sim().image();
    QCOMPARE(levelIn(sim, 0), 1.0f);
    QCOMPARE(levelIn(sim, 1), 6.0f);

    // The other way round, by the wheel: output 2 down by 0.5 dB takes output 1 with it.
    turnWheel(slider(1), -1);
    QVERIFY(m_rig->drainWrites(m_dev));
    sim = m_peer->sim().image();
    // What the clamp cut off is not made up later. The outputs began 8 dB apart (-3 and 5) and are
    // 5 dB apart after the two clamped moves (1 and 6); the step down keeps those 5 dB: 0.5 and
    // 5.5.
    QCOMPARE(levelIn(sim, 1), 5.5f);
    QCOMPARE(levelIn(sim, 0), 0.5f);
    QCOMPARE(slider(0)->value(), 5);
    QCOMPARE(levelIn(sim, 2), 0.0f); // group 2 stays
    QCOMPARE(enableIn(sim, 1), 1.0f);
    // Comparing the whole images also catches a write to a parameter that no check above looks at.
    QCOMPARE(sim, imageOf(m_dev));
}

void tst_AllOutputConfigPanel::unlinkedStripMovesAlone()
{
    setLevels({{0, 0.0}, {1, 0.0}});
    linkStrips({0, 1});
    QTest::mouseClick(linkImage(1), Qt::LeftButton);
    QVERIFY(!strip(1)->linkBtn()->isLinkOn());
    // shownGroup() is 0 while the link is off; group() still tells which group a click would join.
    QCOMPARE(strip(1)->linkBtn()->shownGroup(), 0);

    turnWheel(slider(1), 1);
    QVERIFY(m_rig->drainWrites(m_dev));
    Bytes sim = m_peer->sim().image();
    QCOMPARE(levelIn(sim, 1), 0.5f); // its own level is sent
    QCOMPARE(levelIn(sim, 0), 0.0f);

    // Output 1 is still in group 1, but alone there now.
    turnWheel(slider(0), -1);
    QVERIFY(m_rig->drainWrites(m_dev));
    sim = m_peer->sim().image();
    QCOMPARE(levelIn(sim, 0), -0.5f);
    QCOMPARE(levelIn(sim, 1), 0.5f);
    QCOMPARE(sim, imageOf(m_dev));
}

void tst_AllOutputConfigPanel::selectionMakesTheJointEqSet()
{
    // Outputs 5 and 6 (channels 4, 5) share group 3.
    linkStrips({4, 5, 7});
    // Selecting a linked channel puts its whole group into the edit set. Channel 7 is linked as
    // well, but in group 4, so it stays out.
    QTest::mouseClick(outputBtn(5), Qt::LeftButton);
    QCOMPARE(m_data->selectedChannelId(), 5);
    QCOMPARE(eqIds(), (QList<int>{4, 5}));
    QTest::mouseClick(outputBtn(4), Qt::LeftButton);
    QCOMPARE(eqIds(), (QList<int>{5, 4})); // the selected channel last

    // An unlinked channel is edited alone.
    QTest::mouseClick(linkImage(7), Qt::LeftButton);
    QTest::mouseClick(outputBtn(7), Qt::LeftButton);
    QCOMPARE(eqIds(), (QList<int>{7}));
    // The selection marker does the same as the output button.
    QTest::mouseClick(strip(5)->findChild<ComboBox*>("speakerType")->marker(), Qt::LeftButton);
    QCOMPARE(m_data->selectedChannelId(), 5);
    QCOMPARE(eqIds(), (QList<int>{4, 5}));

    // Unlinking a member leaves the set until the next selection.
    QTest::mouseClick(linkImage(4), Qt::LeftButton);
    QCOMPARE(eqIds(), (QList<int>{4, 5}));
    QTest::mouseClick(outputBtn(4), Qt::LeftButton);
    // Channel 5 is still linked in group 3, but the selected channel no longer is, so it is edited
    // alone.
    QCOMPARE(eqIds(), (QList<int>{4}));
    // Linked again into the selected channel's group: the group is the set again.
    QTest::mouseClick(linkImage(4), Qt::LeftButton);
    // No new selection is needed here: linking into the selected channel's group rebuilds the set
    // at once, again with the selected channel last.
    QCOMPARE(eqIds(), (QList<int>{5, 4}));
    // Linking a strip of another group changes nothing.
    QTest::mouseClick(linkImage(7), Qt::LeftButton);
    QCOMPARE(eqIds(), (QList<int>{5, 4}));
    // Selecting and linking concern only the program; neither may leave a parameter write in the
    // queue.
    QCOMPARE(m_dev->queuedWrites(), 0);
}

void tst_AllOutputConfigPanel::linkStateIsStoredAndRestored()
{
    linkStrips({2, 3});
    QTest::mouseClick(linkImage(3), Qt::LeftButton);
    // An unlinked strip is stored as 0, a linked one as its group number.
    QCOMPARE(m_dev->eqGroup(3), 0);
    QCOMPARE(m_dev->eqGroup(2), 2);
    m_dev->setEqGroup(6, 5);  // stored by an earlier run
    m_dev->setEqGroup(9, 42); // no such group

    // A restart: the link states come back.
    m_host.reset();
    // Only the widgets are built anew. The device object and its stored groups live on, so the new
    // panel has to take its link states from there.
    m_host = std::make_unique<QWidget>();
    m_panel = new AllOutputConfigPanel(m_host.get());
    QVERIFY(!strip(3)->linkBtn()->isLinkOn());
    QCOMPARE(strip(3)->linkBtn()->group(), 2); // linked again, it joins its pair
    QVERIFY(strip(2)->linkBtn()->isLinkOn());
    QCOMPARE(strip(2)->linkBtn()->shownGroup(), 2);
    // A stored group wins over the pair's own, which would be 6 / 2 + 1 = 4.
    QCOMPARE(strip(6)->linkBtn()->shownGroup(), 5);
    QVERIFY(!strip(9)->linkBtn()->isLinkOn());
    // The unknown 42 counts as link off, and the strip falls back to its pair's group, 9 / 2 + 1 =
    // 5.
    QCOMPARE(strip(9)->linkBtn()->group(), 5);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));

    QTest::mouseClick(linkImage(3), Qt::LeftButton);
    QCOMPARE(strip(3)->linkBtn()->shownGroup(), 2);
    QCOMPARE(m_dev->eqGroup(3), 2);

    // Every load restores the stored states.
    m_dev->setEqGroup(3, 0);
    m_dev->setEqGroup(12, 9);
    // The groups above were changed on the device object behind the panel's back; the load is what
    // makes the strips read them again. The spy must exist before the load starts.
    QSignalSpy loaded(m_dev, &DSPDevice::dspParamLoaded);
    m_data->loadDspConfigs();
    QVERIFY(loaded.wait(10000));
    QVERIFY(!strip(3)->linkBtn()->isLinkOn());
    QCOMPARE(strip(12)->linkBtn()->shownGroup(), 9);
    QCOMPARE(m_dev->queuedWrites(), 0);
}

void tst_AllOutputConfigPanel::subwoofersJoinGroupNine()
{
    linkStrips({6, 7}); // output 4 (channel 3) unlinked before
    setLevels({{3, 0.0}, {6, 0.0}, {7, 0.0}});
    // The list holds two ids that are no channel of a 16-output device, 16 and -1. They must be
    // passed over without keeping 6 and 3 from joining.
    m_data->notifySubSpeakerTypes({6, 3, 16, -1});
    for (int chn : {3, 6}) {
        // Joining group 9 switches the link on even for channel 3, which was unlinked, and stores
        // the group like a click does.
        QCOMPARE(strip(chn)->linkBtn()->shownGroup(), 9);
        QCOMPARE(m_dev->eqGroup(chn), 9);
    }
    // Channel 7 stays linked in group 4 although its partner has left, so it must not follow the
    // move below.
    QCOMPARE(strip(7)->linkBtn()->shownGroup(), 4);
    QCOMPARE(eqIds(), (QList<int>{6, 3}));

    // They move together now, and their old partners stay.
    turnWheel(slider(6), -1);
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes sim = m_peer->sim().image();
    QCOMPARE(levelIn(sim, 3), -0.5f);
    QCOMPARE(levelIn(sim, 6), -0.5f);
    QCOMPARE(levelIn(sim, 7), 0.0f);
    QCOMPARE(sim, imageOf(m_dev));

    // A list without a channel of this device leaves the set as it is.
    m_data->notifySubSpeakerTypes({20});
    QCOMPARE(eqIds(), (QList<int>{6, 3}));
}

void tst_AllOutputConfigPanel::stripsFollowTheOutputCount_data()
{
    QTest::addColumn<int>("productId");
    QTest::addColumn<int>("outputs"); // 0: the family's count
    QTest::addColumn<bool>("debugMode");
    QTest::addColumn<int>("shown");
    QTest::newRow("8/12") << int(ParamDevice::ProductI8O12) << 0 << false << 12;
    // A unit that reports more outputs than the row has strips shows all 16 and no more.
    QTest::newRow("16/16 reporting 20 outputs")
        << int(ParamDevice::ProductI16O16) << 20 << false << 16;
    QTest::newRow("16/16 in debug mode") << int(ParamDevice::ProductI16O16) << 0 << true << 12;
}

void tst_AllOutputConfigPanel::stripsFollowTheOutputCount()
{
    QFETCH(int, productId);
    QFETCH(int, outputs);
    QFETCH(bool, debugMode);
    QFETCH(int, shown);
    dspsim::DeviceConfig c;
    c.productId = quint16(productId);
    if (outputs)
        c.outputCount = outputs;
    const bool small = productId != ParamDevice::ProductI16O16;
    // Replaces the rig from init(). With the panel built first, the number of strips has to be
    // corrected when the device arrives.
    startRig(c, small ? &DeviceRig::i8o12 : &DeviceRig::i16o16, true);
    QCOMPARE(DSPDevice::current(), m_dev);
    if (debugMode) {
        QSignalSpy reloaded(m_dev, &DSPDevice::dspParamLoaded);
        // The product model read follows the reload and clears what is pending: the edit
        // below waits for it.
        QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
        // Switching the mode makes the device load again, so both spies are set up before it.
        ConfigManger::instance()->setDebugMode(true);
        QVERIFY(reloaded.wait(30000));
        // The signal may already have come during the wait above; wait() alone would then look for
        // another one and time out.
        QVERIFY(!model.isEmpty() || model.wait(30000));
    }

    // All 16 strips exist in each case; those beyond the count are only hidden.
    for (int i = 0; i < 16; ++i)
        QCOMPARE(strip(i)->isVisible(), i < shown);
    // Hidden strips take up no width: 12 strips need 1428 pixels, still more than the 800 of the
    // host, so the content is not stretched.
    QTRY_COMPARE(m_panel->content()->width(), shown * 119);

    // The visible strips still work.
    linkStrips({shown - 2, shown - 1});
    turnWheel(slider(shown - 1), 1);
    QVERIFY(m_rig->drainWrites(m_dev));
    // Read from the data manager because levelIn works with the 16/16 layout and would look in the
    // wrong place for the 8/12 device.
    QCOMPARE(m_data->chnVolume(shown - 1), 0.5);
    QCOMPARE(m_data->chnVolume(shown - 2), 0.5); // its pair
    QCOMPARE(m_peer->sim().image(), imageOf(m_dev));
}

void tst_AllOutputConfigPanel::accessibleNamesAreUnique()
{
    QSet<QString> names;
    int named = 0;
    // Walks every widget below the panel, at any depth. A further named control anywhere in it
    // changes the count checked below.
    for (QWidget* w : m_panel->findChildren<QWidget*>()) {
        const QString name = accessibleName(w);
        if (name.isEmpty())
            continue;
        ++named;
        QVERIFY2(!names.contains(name), qPrintable(name));
        names.insert(name);
    }
    // Eight named controls per strip.
    QCOMPARE(named, 16 * 8);
    const QStringList first = {
        "Output 1",       "Output 1 on",          "Output 1 link group",   "Output 1 link",
        "Output 1 level", "Output 1 level in dB", "Output 1 speaker type", "Output 1 select"};
    for (const QString& name : first)
        QVERIFY2(names.contains(name), qPrintable(name));
    QVERIFY(names.contains(QStringLiteral("Output 16 select")));
    QCOMPARE(accessibleName(slider(9)), QStringLiteral("Output 10 level"));
}

void tst_AllOutputConfigPanel::accessibleTogglesActAsClicks()
{
    setLevels({{4, -2.0}, {5, -2.0}});
    linkStrips({4, 5});
    QPushButton* on = strip(4)->findChild<QPushButton*>("dbEnableBtn");
    QVERIFY(accessibleToggle(on));
    QVERIFY(!slider(4)->isEnabled());
    QVERIFY(m_rig->drainWrites(m_dev));
    Bytes sim = m_peer->sim().image();
    // Switching an output off keeps its level and, unlike a level change, does not carry over to
    // the linked partner, which stays on.
    QCOMPARE(enableIn(sim, 4), 0.0f);
    QCOMPARE(levelIn(sim, 4), -2.0f);
    QCOMPARE(enableIn(sim, 5), 1.0f);

    // The link's check button, as a screen reader toggles it.
    QToolButton* link = strip(5)->linkBtn()->linkOnButton();
    QVERIFY(link->isChecked());
    QVERIFY(accessibleToggle(link));
    QVERIFY(!strip(5)->linkBtn()->isLinkOn());
    QCOMPARE(m_dev->eqGroup(5), 0);
    // Needed before the wheel turn as well: the slider was disabled with the output, and a
    // disabled widget takes no wheel events.
    accessibleToggle(on); // output 5 plays again
    turnWheel(slider(4), 1);
    QVERIFY(m_rig->drainWrites(m_dev));
    sim = m_peer->sim().image();
    QCOMPARE(enableIn(sim, 4), 1.0f);
    QCOMPARE(levelIn(sim, 4), -1.5f);
    QCOMPARE(levelIn(sim, 5), -2.0f);

    QVERIFY(accessibleToggle(link));
    // Toggling the link on again brings back the pair's group, 5 / 2 + 1 = 3, and stores it.
    QCOMPARE(strip(5)->linkBtn()->shownGroup(), 3);
    QCOMPARE(m_dev->eqGroup(5), 3);
    turnWheel(slider(4), 1);
    QVERIFY(m_rig->drainWrites(m_dev));
    sim = m_peer->sim().image();
    // Linking again does not level the two outputs: channel 4 goes from -1.5 to -1.0 and channel 5
    // from -2.0 to -1.5, still 0.5 dB apart.
    QCOMPARE(levelIn(sim, 5), -1.5f);
    QCOMPARE(sim, imageOf(m_dev));
}

// Calls the panel's slots directly and then from a strip outside the row; neither may move other
// strips or change the edit set.
void tst_AllOutputConfigPanel::signalsFromElsewhereAreIgnored()
{
    setLevels({{0, 0.0}, {1, 0.0}});
    m_data->setSelectedChannel(m_data->channel(1));
    const QList<int> set = eqIds();

    // Direct calls have no strip as sender.
    m_panel->_onVolumeDeltaChanged(0, 3.0f);
    m_panel->_onLinkEQChanged();
    m_panel->_onSelectedChannelChanged(nullptr);
    m_panel->_onSubSpeakerTypeChanged({});
    // Had the +3 dB call been accepted, a level write would be waiting here.
    QCOMPARE(m_dev->queuedWrites(), 0);
    QCOMPARE(eqIds(), set);

    // A strip that is not one of the row's.
    OutputConfigPanel stranger(0);
    connect(&stranger, &OutputConfigPanel::volChanged, m_panel,
            &AllOutputConfigPanel::_onVolumeDeltaChanged);
    connect(&stranger, &OutputConfigPanel::linkOnChanged, m_panel,
            &AllOutputConfigPanel::_onLinkEQChanged);
    stranger.linkBtn()->setLinkOn(true);
    stranger.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stranger));
    turnWheel(stranger.findChild<QSlider*>("dbSlider"), 1);
    QTest::mouseClick(stranger.linkBtn()->groupButton(), Qt::LeftButton);
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes sim = m_peer->sim().image();
    QCOMPARE(levelIn(sim, 0), 0.5f); // the stranger's own write
    QCOMPARE(levelIn(sim, 1), 0.0f);
    QCOMPARE(m_dev->eqGroup(0), 1);
    // The row still follows the data: the level written by the stranger reaches its own strip for
    // channel 0, as 5 tenths of a dB.
    QCOMPARE(slider(0)->value(), 5); // the row's strip shows it
    QCOMPARE(eqIds(), set);
}

QTEST_MAIN(tst_AllOutputConfigPanel)
#include "tst_alloutputconfigpanel.moc"
