// The sub setup dialog against a simulated 16/16 DSP: which channels it offers and shows as
// subwoofers, what "OK" writes (types, crossovers, link group 9), the oldest choice dropped
// for a fifth, and polarity and mute of the chosen channels.

#include "alloutputconfigpanel.h"
#include "dialog.h"
#include "panelrig.h"
#include "subsetview.h"

#include <QPushButton>

namespace {

// Channel record fields of the 16/16 image.
float chnFloat(const Bytes& image, int chn, int offset)
{
    // chn counts from 0. Each channel has a record of chnSize bytes, and offset is a byte position
    // inside it.
    return PanelRig::floatAt(image, size_t(chn * I16O16Layout.chnSize + offset));
}
int chnInt(const Bytes& image, int chn, int offset)
{
    return PanelRig::intAt(image, size_t(chn * I16O16Layout.chnSize + offset));
}
float lpf(const Bytes& image, int chn, int field)
{
    // field is a BandField offset inside the low-pass block of the channel; Order is stored as a
    // float like the rest.
    return chnFloat(image, chn, I16O16Layout.lpf + field);
}
float hpf(const Bytes& image, int chn, int field)
{
    return chnFloat(image, chn, I16O16Layout.hpf + field);
}

} // namespace

// Subwoofer types 17, 18, 27 and 28 are handed out in ascending channel order, and type 0 means
// not used. Tests set up the device first and then call open(), so the dialog starts from known
// types.
class tst_SubSetView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheSubwoofersOfTheDevice();
    void okAssignsSubwoofersInChannelOrder();
    void fifthChoiceDropsTheOldest_data();
    void fifthChoiceDropsTheOldest();
    void channelsAboveTwelveKeepTheirTypes();
    void polarityAndMuteActOnTheChosenChannels_data();
    void polarityAndMuteActOnTheChosenChannels();
    void everyControlHasItsOwnName();

private:
    void open();
    void choose(int chn, bool accessible = false);
    // Reads what the simulated device holds, not the data model, so a write counts after inStep().
    int type(int chn) { return chnInt(m_rig.sim().image(), chn, I16O16Layout.speakerType); }

    PanelRig m_rig;
    std::unique_ptr<AllOutputConfigPanel> m_outputs;
    QPointer<Dialog> m_frame;
    SubSetView* m_view = nullptr;
};

void tst_SubSetView::init()
{
    QVERIFY(m_rig.start());
    // The output row links the channels the dialog announces.
    m_outputs = std::make_unique<AllOutputConfigPanel>();
}

void tst_SubSetView::cleanup()
{
    // The views go before the rig they show. Deleting a null frame is fine when a test ended
    // before open().
    delete m_frame.data();
    m_outputs.reset();
    m_rig.stop();
}

void tst_SubSetView::open()
{
    m_view = new SubSetView;
    m_frame = new Dialog(m_view, m_view->windowTitle());
    m_frame->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

// Toggles the channel: a second call for the same channel takes the choice back. chn counts from
// 0, so 6 is CH 7.
void tst_SubSetView::choose(int chn, bool accessible)
{
    QPushButton* button = m_view->channelButton(chn);
    if (accessible)
        QVERIFY(accessibleToggle(button));
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

void tst_SubSetView::showsTheSubwoofersOfTheDevice()
{
    m_rig.data->setSpeakerType(4, 28);
    m_rig.data->setSpeakerType(9, 17);
    m_rig.data->setSpeakerType(5, 16); // rear right woofer: no subwoofer
    QVERIFY(m_rig.inStep());
    open();
    QCOMPARE(m_frame->title(), QStringLiteral("Sub Setup"));
    QCOMPARE(m_frame->size(), QSize(600, 300));
    for (int i = 0; i < SubSetView::ButtonCount; ++i) {
        QPushButton* b = m_view->channelButton(i);
        const bool sub = i == 4 || i == 9;
        QVERIFY(b->isVisible());
        QCOMPARE(b->text(), QStringLiteral("CH %1").arg(i + 1));
        QCOMPARE(b->isChecked(), sub);
        QCOMPARE(b->isFlat(), sub);
    }
    QCOMPARE(m_view->checkedChannels(), (QList<int>{4, 9}));
    QCOMPARE(m_view->phaseButton()->text(), QStringLiteral("0°"));
    QCOMPARE(m_rig.dev->queuedWrites(), 0);
}

void tst_SubSetView::okAssignsSubwoofersInChannelOrder()
{
    // CH 3 and CH 4 drive subwoofers; CH 4 has a crossover of its own, CH 7 a mid range.
    m_rig.data->applySpeakerType(2, 17);
    m_rig.data->applySpeakerType(3, 18);
    m_rig.data->setValue(ParamKey::bandFreq(3, ParamKey::LpfBand), 120,
                         DataManager::EqScope::Channel);
    // applySpeakerType() also loads a crossover for the type, as the 500 Hz high-pass checked
    // below for type 5 shows.
    m_rig.data->applySpeakerType(6, 5);
    QVERIFY(m_rig.inStep());
    const Bytes before = m_rig.sim().image();
    QCOMPARE(lpf(before, 3, BandField::Freq), 120.0f);
    QCOMPARE(hpf(before, 6, BandField::Freq), 500.0f);

    open();
    choose(6); // CH 7
    // CH 3 and CH 4 were chosen from the start, so this leaves {3, 6}: CH 4 moves from Subwoofer_2
    // to Subwoofer_1 and CH 7 becomes Subwoofer_2.
    choose(2); // CH 3 off
    QCOMPARE(m_view->checkedChannels(), (QList<int>{3, 6}));
    QSignalSpy announced(m_rig.data.get(), &DataManager::subSpeakerTypeChanged);
    // The spy is set up after the choices, so it counts what OK announces: one signal with the
    // whole list.
    QTest::mouseClick(m_view->okButton(), Qt::LeftButton);
    QVERIFY(m_rig.inStep());

    const Bytes after = m_rig.sim().image();
    QCOMPARE(type(2), 0); // NOTUSED, type only:
    QCOMPARE(lpf(after, 2, BandField::Freq), lpf(before, 2, BandField::Freq));
    QCOMPARE(lpf(after, 2, BandField::Order), lpf(before, 2, BandField::Order));
    QCOMPARE(type(3), 17); // Subwoofer_1, its crossover as it was
    // CH 4 was a subwoofer already, so its own 120 Hz stays; the subwoofer crossover is loaded for
    // a channel that becomes one, like CH 7.
    QCOMPARE(lpf(after, 3, BandField::Freq), 120.0f);
    QCOMPARE(type(6), 18); // Subwoofer_2 with the subwoofer crossover: low-pass 200 Hz
    QCOMPARE(hpf(after, 6, BandField::Freq), 20.0f);
    // Order 0 switches the high-pass off; order 2 with a Q of 1/√2 makes the low-pass a
    // Butterworth filter.
    QCOMPARE(hpf(after, 6, BandField::Order), 0.0f);
    QCOMPARE(lpf(after, 6, BandField::Freq), 200.0f);
    QCOMPARE(lpf(after, 6, BandField::Order), 2.0f);
    QCOMPARE(lpf(after, 6, BandField::Q), 0.70710677f);
    // Nothing else changed.
    for (int chn = 0; chn < 16; ++chn) {
        if (chn == 2 || chn == 3 || chn == 6)
            continue;
        QCOMPARE(type(chn), chnInt(before, chn, I16O16Layout.speakerType));
    }

    QCOMPARE(announced.size(), 1);
    QCOMPARE(announced.at(0).at(0).value<QList<int>>(), (QList<int>{3, 6}));
    // The chosen channels join link group 9 once they are announced, and CH 3, no longer a
    // subwoofer, must not be in it.
    QCOMPARE(m_rig.dev->eqGroup(3), 9);
    QCOMPARE(m_rig.dev->eqGroup(6), 9);
    QVERIFY(m_rig.dev->eqGroup(2) != 9);
    // The dialog stays open and shows the new subwoofers.
    QVERIFY(m_frame->isVisible());
    QVERIFY(!m_view->channelButton(2)->isFlat());
    QVERIFY(m_view->channelButton(3)->isFlat());
    QVERIFY(m_view->channelButton(6)->isFlat());
}

void tst_SubSetView::fifthChoiceDropsTheOldest_data()
{
    // Assistive tools toggle a button without a mouse click, so the limit of four has to hold on
    // that path too.
    QTest::addColumn<bool>("accessible");
    QTest::newRow("clicks") << false;
    QTest::newRow("accessibility toggles") << true;
}

void tst_SubSetView::fifthChoiceDropsTheOldest()
{
    QFETCH(bool, accessible);
    open();
    // The fifth choice pushes out channel 0 and leaves {1, 2, 3, 4}. Taking 2 back leaves three,
    // so adding 8 keeps 1, 3 and 4.
    for (int chn = 0; chn < 5; ++chn)
        choose(chn, accessible);
    QVERIFY(!m_view->channelButton(0)->isChecked());
    QCOMPARE(m_view->checkedChannels(), (QList<int>{1, 2, 3, 4}));
    // Unchecking one makes room: the next choice drops nothing.
    choose(2, accessible);
    choose(8, accessible);
    QCOMPARE(m_view->checkedChannels(), (QList<int>{1, 3, 4, 8}));
    QTest::mouseClick(m_view->okButton(), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(type(0), 0);
    QCOMPARE(type(1), 17);
    QCOMPARE(type(3), 18);
    QCOMPARE(type(4), 27);
    QCOMPARE(type(8), 28);
}

void tst_SubSetView::channelsAboveTwelveKeepTheirTypes()
{
    // These channels lie beyond the twelve buttons: the dialog neither shows nor counts them, even
    // with subwoofer types 17 and 27 stored.
    m_rig.data->setSpeakerType(12, 17);
    m_rig.data->setSpeakerType(14, 27);
    m_rig.data->setSpeakerType(15, 4);
    QVERIFY(m_rig.inStep());
    open();
    QCOMPARE(m_rig.data->outputCount(), 16);
    int shown = 0;
    // Searches by object name rather than through channelButton(), so that a visible button beyond
    // the twelve would be counted.
    for (QPushButton* b : m_view->findChildren<QPushButton*>(QStringLiteral("CHBtn")))
        shown += b->isVisible() ? 1 : 0;
    QCOMPARE(shown, 12);
    QVERIFY(m_view->checkedChannels().isEmpty());

    choose(0);
    choose(1);
    QTest::mouseClick(m_view->okButton(), Qt::LeftButton);
    QVERIFY(m_rig.inStep());
    QCOMPARE(type(0), 17);
    QCOMPARE(type(1), 18);
    // Type 17 is now on CH 1 and CH 13: OK neither clears nor renumbers a channel without a
    // button.
    QCOMPARE(type(12), 17);
    QCOMPARE(type(13), 0);
    QCOMPARE(type(14), 27);
    QCOMPARE(type(15), 4);
}

void tst_SubSetView::polarityAndMuteActOnTheChosenChannels_data()
{
    QTest::addColumn<bool>("accessible");
    QTest::newRow("clicks") << false;
    QTest::newRow("accessibility toggles") << true;
}

void tst_SubSetView::polarityAndMuteActOnTheChosenChannels()
{
    QFETCH(bool, accessible);
    // A level other than 0 would reveal a mute that overwrote the level instead of the switch.
    m_rig.data->setChnVolume(5, -4.5, true);
    QVERIFY(m_rig.inStep());
    open();
    choose(5);
    choose(7);
    // Both buttons are toggles, so a second press undoes the first.
    auto press = [&](QPushButton* b) {
        if (accessible)
            QVERIFY(accessibleToggle(b));
        else
            QTest::mouseClick(b, Qt::LeftButton);
    };

    press(m_view->phaseButton());
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_view->phaseButton()->text(), QStringLiteral("180°"));
    Bytes image = m_rig.sim().image();
    QCOMPARE(chnFloat(image, 5, I16O16Layout.phase), 180.0f);
    QCOMPARE(chnFloat(image, 7, I16O16Layout.phase), 180.0f);
    // CH 7 lies between the two chosen channels and must stay untouched.
    QCOMPARE(chnFloat(image, 6, I16O16Layout.phase), 0.0f);

    press(m_view->muteButton());
    QVERIFY(m_rig.inStep());
    image = m_rig.sim().image();
    QCOMPARE(chnFloat(image, 5, I16O16Layout.enable), 0.0f);
    QCOMPARE(chnFloat(image, 5, I16O16Layout.level), -4.5f); // the level stays
    QCOMPARE(chnFloat(image, 7, I16O16Layout.enable), 0.0f);
    QCOMPARE(chnFloat(image, 6, I16O16Layout.enable), 1.0f);

    press(m_view->phaseButton());
    press(m_view->muteButton());
    QVERIFY(m_rig.inStep());
    image = m_rig.sim().image();
    QCOMPARE(m_view->phaseButton()->text(), QStringLiteral("0°"));
    QCOMPARE(chnFloat(image, 5, I16O16Layout.phase), 0.0f);
    QCOMPARE(chnFloat(image, 5, I16O16Layout.enable), 1.0f);
    QCOMPARE(chnFloat(image, 7, I16O16Layout.enable), 1.0f);
}

void tst_SubSetView::everyControlHasItsOwnName()
{
    open();
    // An empty name, or one used twice, would leave a screen reader user unable to tell the
    // controls apart.
    QCOMPARE(unnamedControls(m_frame), QStringList());
    QCOMPARE(duplicateAccessibleNames(m_frame), QStringList());
}

QTEST_MAIN(tst_SubSetView)
#include "tst_subsetview.moc"
