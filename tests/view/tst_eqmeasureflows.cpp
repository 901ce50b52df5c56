/*
 * Drives the filter import and export, measurement and automatic EQ actions of an EqConfigPanel
 * from its menu, against a simulated device. Each test queues scripted answers, triggers a menu
 * action and then compares three things: the questions that were asked, the notices that were
 * shown, and the band values that reached the simulator. init() selects one output and groups it
 * with a second, so that a test can tell group writes from stray ones. Writes reach the simulator
 * with a delay, so a test has to wait for inStep() before it reads an image or a band. The
 * measurement store and the curve manager are singletons; the store is emptied before and after
 * each test.
 */
#include "../widgets/modaldriving.h"
#include "autoeqdialog.h"
#include "biquad.h"
#include "chncurve.h"
#include "curvemanager.h"
#include "curvepoints.h"
#include "curvescale.h"
#include "eqconfigpanel.h"
#include "eqinput.h"
#include "eqwin.h"
#include "filtertext.h"
#include "measurementstore.h"
#include "optiondialog.h"
#include "outputchannel.h"
#include "recordingfeedback.h"
#include "scriptedprompts.h"
#include "spinbox.h"
#include "syntheticresponse.h"
#include "userprompts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLocalServer>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Zero-based output indices. init() puts Selected and Member into one EQ group, while Outsider
// stays out of it, so that a write spilling past the group would show there.
constexpr int Selected = 2;
constexpr int Member = 6;
constexpr int Outsider = 9;

// One line for each import case: decimal commas (63,0 reads as 63), a low shelf, a plain peaking
// filter, a gain of 14 dB and a Q of 0.5 that both lie outside the device's limits, an empty slot,
// and a preamp the user has to be told about.
const char* const MixedSample = "Filter Settings file\n"
                                "\n"
                                "Preamp: -4.0 dB\n"
                                "Filter  1: ON  PK       Fc   63,0 Hz  Gain  -5,0 dB  Q  4,00\n"
                                "Filter  2: ON  LSC      Fc   100 Hz   Gain   3.0 dB  Q  0.71\n"
                                "Filter  3: ON  PK       Fc   1000 Hz  Gain -3.5 dB  Q  2.0\n"
                                "Filter  4: ON  PK       Fc   4000 Hz  Gain  14 dB  Q  0.5\n"
                                "Filter  5: OFF None\n";

// A measurement made of known peaking filters.
QByteArray syntheticMeasurement()
{
    // The 90 Hz filter with its 6 dB is the one measurementAndPredictionFollowADrag() looks for in
    // the curve, and the three peaks are why the automatic EQ is expected to need at least three
    // bands.
    return synthetic::responseText(82.0, {{90, 6, 3}, {700, 4, 2}, {5000, 5, 4}});
}

} // namespace

// The fixture is rebuilt for each test function and each data row by init() and cleanup(), so
// nothing set on the panel or the rig carries over.
class tst_EqMeasureFlows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void importWritesTheGroupAfterConsent();
    void declinedImportChangesNothing();
    void importConvertsShelvesWhenChosen();
    void peakingOnlyImportAsksYesOrNo();
    void measurementColumnIsChosen();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void specialFilesAreRefusedAtOnce_data();
    void specialFilesAreRefusedAtOnce();
    void exportImportRoundTrip();
    void longImportPlanIsReadableWhole();
    void measurementAndPredictionFollowADrag();
    void refusedMeasurementKeepsTheOldOne();
    void autoEqShowsFirstAndAppliesOnce();
    void houseCurveCanBeChosenAgain();
    void menuIsNamedAndTranslatable();

private:
    // Borrowed from the rig, so it is valid only between m_rig.start() in init() and m_rig.stop()
    // in cleanup().
    DataManager* data() const { return m_rig.data.get(); }
    // Writes contents byte for byte into the test's temporary folder, replacing an earlier file of
    // that name, and returns the full path for use as a scripted answer. The file goes when
    // cleanup() drops m_dir.
    QString file(const QString& name, const QByteArray& contents)
    {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(contents);
        return path;
    }
    // Runs a menu action to its end, prompts included, so the scripted answers must be queued
    // before the call. A failed QVERIFY in here returns from this helper only; the calling test
    // carries on with its next line.
    void trigger(EqConfigPanel::MeasureAction action)
    {
        // The menu is not really opened, so the signal a real opening would send is emitted by
        // hand before the enabled state is checked.
        emit m_panel->measureMenu()->aboutToShow();
        QVERIFY(m_panel->measureAction(action)->isEnabled());
        m_panel->measureAction(action)->trigger();
    }
    // Opens the automatic EQ of the selected output and finds its dialog.
    AutoEqDialog* openAutoEq()
    {
        trigger(EqConfigPanel::AutoEq);
        // The dialog is content inside a frame window, so it is searched for among the children of
        // the top-level widgets. The result is null when none is open, for instance without a
        // measurement.
        AutoEqDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = w->findChild<AutoEqDialog*>())
                dialog = d;
        return dialog;
    }

    // Members are destroyed in reverse order, so even without cleanup() the panel would go before
    // the rig whose data it shows.
    PanelRig m_rig;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<EqConfigPanel> m_panel;
};

// Starts the rig first, because the panel is built on the data manager that the rig owns.
void tst_EqMeasureFlows::init()
{
    QVERIFY(m_rig.start());
    m_dir = std::make_unique<QTemporaryDir>();
    // The store outlives a single test. A measurement left in it would defeat the checks that a
    // refused file stores nothing.
    MeasurementStore::instance()->clearAll();
    data()->setSelectedChannel(data()->channel(Selected));
    // The panel is created after the selection and the group are set, so it starts out with both
    // in place.
    data()->setEqChannels({data()->channel(Member), data()->channel(Selected)});
    m_panel = std::make_unique<EqConfigPanel>();
    m_panel->show();
}

// Takes things down in the reverse order of init(): dialogs, panel, store, files and last the rig.
void tst_EqMeasureFlows::cleanup()
{
    // Deleting one window can take others with it: look each one up again before deleting.
    QList<QPointer<QWidget>> windows;
    // QPointer turns null when its widget is destroyed, so a window that went along with an
    // earlier one is passed over in the second loop instead of being deleted twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        windows << w;
    for (const QPointer<QWidget>& w : std::as_const(windows))
        if (w && w->findChild<AutoEqDialog*>())
            delete w.data();
    // The panel has to go before m_rig.stop(), since the data manager it works on belongs to the
    // rig.
    m_panel.reset();
    MeasurementStore::instance()->clearAll();
    m_dir.reset();
    m_rig.stop();
}

// Follows MixedSample through the whole import: the wording of the question, then the values in
// both group members, then the untouched outsider.
void tst_EqMeasureFlows::importWritesTheGroupAfterConsent()
{
    // Answers are used up in the order they are asked for, here first the file name and then the
    // choice. A choice is numbered one above its argument index: "Convert shelves" is argument 1
    // and answer 2, "Skip shelves" is argument 2 and answer 3.
    ScriptedPrompts prompts;
    // The text has a shelf: the question is a choice, and the answer here skips it.
    prompts.answers << file(QStringLiteral("mixed.txt"), MixedSample) << 3;
    // Read before the import, so that the last line of the test compares with what the channel
    // really held and not with an assumed default.
    const float outsiderGain = simBand(m_rig, Outsider, 5, BandField::Gain);
    trigger(EqConfigPanel::ImportFilters);
    QVERIFY(m_rig.inStep());

    QCOMPARE(prompts.calls.size(), 2);
    QCOMPARE(prompts.calls.at(1).kind, QStringLiteral("choose"));
    const QString question = prompts.calls.at(1).args.at(0);
    // The question must name each change made to the file's values, here the gain of 14 dB cut to
    // the device's 12 dB.
    QVERIFY(question.contains(QStringLiteral("Filter 4: gain 14.00 dB set to 12.00 dB.")));
    QVERIFY(question.contains(QStringLiteral("Filter 2: LSC (low shelf) at 100 Hz, 3.0 dB, as "
                                             "peaking bands")));
    // Four filters are switched on in the sample; without the shelf three remain. The OFF slot
    // does not count.
    QVERIFY(question.contains(QStringLiteral("Without the shelves, 3 peaking filters")));
    QVERIFY(question.contains(QStringLiteral("-4.0 dB")));
    QCOMPARE(prompts.calls.at(1).args.at(1), QStringLiteral("Convert shelves"));
    QCOMPARE(prompts.calls.at(1).args.at(2), QStringLiteral("Skip shelves"));
    // The filters land in the bands whose places on the third-octave grid they match: 63 Hz in
    // band 5, 1000 Hz in band 17 and 4000 Hz in band 23, counted from 0 at 20 Hz.
    for (int chn : {Selected, Member}) {
        QCOMPARE(simBand(m_rig, chn, 5, BandField::Freq), 63.0f);
        QCOMPARE(simBand(m_rig, chn, 5, BandField::Gain), -5.0f);
        QCOMPARE(simBand(m_rig, chn, 5, BandField::Q), 4.0f);
        QCOMPARE(simBand(m_rig, chn, 17, BandField::Gain), -3.5f);
        QCOMPARE(simBand(m_rig, chn, 23, BandField::Freq), 4000.0f);
        QCOMPARE(simBand(m_rig, chn, 23, BandField::Gain), 12.0f);
        // The file's Q of 0.5 is raised to 0.7, the lowest Q the device takes.
        QCOMPARE(simBand(m_rig, chn, 23, BandField::Q), 0.7f);
        QCOMPARE(simBand(m_rig, chn, 0, BandField::Gain), 0.0f); // the rest flat
        QCOMPARE(simBand(m_rig, chn, 0, BandField::Freq), 20.0f);
    }
    QCOMPARE(simBand(m_rig, Outsider, 5, BandField::Gain), outsiderGain);
}

// Closing the question must leave both sides alone: the simulator's image stays the same byte for
// byte, and the data manager announces no change.
void tst_EqMeasureFlows::declinedImportChangesNothing()
{
    ScriptedPrompts prompts;
    prompts.answers << file(QStringLiteral("mixed.txt"), MixedSample) << 1; // choice closed
    // Settles writes that are still on their way from the setup. Without it they could arrive
    // after the image is taken and look like an effect of the import.
    QVERIFY(m_rig.inStep());
    const Bytes before = m_rig.sim().image();
    // Watches the model as well, because a change made there and then taken back would not be seen
    // in the image.
    QSignalSpy changed(data(), &DataManager::eqParamChanged);
    trigger(EqConfigPanel::ImportFilters);
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().image(), before);
    QCOMPARE(changed.size(), 0);
}

// Uses answer 2, so the shelves are turned into peaking bands, and checks the unit against a plan
// the test makes itself from the same file and the same device limits.
void tst_EqMeasureFlows::importConvertsShelvesWhenChosen()
{
    const QString path = QStringLiteral(RUVO_REAL_FILES "/filtertext/"
                                                        "autoeq_AA_AKG_K701_ParametricEQ.txt");
    ScriptedPrompts prompts;
    prompts.answers << path << 2;
    trigger(EqConfigPanel::ImportFilters);
    QVERIFY(m_rig.inStep());
    QCOMPARE(prompts.calls.size(), 2);
    FilterText text;
    ParseError error;
    QVERIFY(FilterText::read(path, &text, &error));
    const FilterImportPlan plan =
        FilterImportPlan::make(text, data()->eqLimits(), FilterImportPlan::ConvertShelves);
    // The count pins down the plan itself. The loop below only shows that the unit agrees with the
    // plan, which an empty plan could also satisfy.
    QCOMPARE(plan.usedBands.size(), 14);
    // What reaches the unit is the converted plan, band for band, in both group members.
    for (int chn : {Selected, Member})
        for (int b = 0; b < FilterImportPlan::BandCount; ++b) {
            // The unit stores floats, so the plan's numbers are narrowed in the same way before
            // the exact comparison.
            QCOMPARE(simBand(m_rig, chn, b, BandField::Freq), float(plan.bands.at(b).freq));
            QCOMPARE(simBand(m_rig, chn, b, BandField::Gain), float(plan.bands.at(b).gain));
            QCOMPARE(simBand(m_rig, chn, b, BandField::Q), float(plan.bands.at(b).q));
        }
}

// Without shelves there is nothing to choose between, so the second prompt is a yes-or-no question
// and its scripted answer is a bool instead of a number.
void tst_EqMeasureFlows::peakingOnlyImportAsksYesOrNo()
{
    ScriptedPrompts prompts;
    prompts.answers << QStringLiteral(RUVO_REAL_FILES "/filtertext/rew_v5.20.8_zh_utf8.txt")
                    << true;
    trigger(EqConfigPanel::ImportFilters);
    QVERIFY(m_rig.inStep());
    QCOMPARE(prompts.calls.size(), 2);
    QCOMPARE(prompts.calls.at(1).kind, QStringLiteral("ask"));
    // REW's seventeen empty slots are no filters: nothing skipped, nothing to note.
    QVERIFY(!prompts.calls.at(1).args.at(0).contains(QStringLiteral("Skipped")));
    // 2384 Hz goes to band 21, whose place on the grid is 2500 Hz; the band takes the filter's own
    // frequency, not that of the grid.
    QCOMPARE(simBand(m_rig, Selected, 21, BandField::Freq), 2384.0f);
    QCOMPARE(simBand(m_rig, Selected, 21, BandField::Gain), -8.0f);
}

// A measurement file with several level columns leads to a question about which one to load.
// Nothing is sent to the device here, so the test does not wait for inStep().
void tst_EqMeasureFlows::measurementColumnIsChosen()
{
    ScriptedPrompts prompts;
    RecordingFeedback feedback;
    prompts.answers << QStringLiteral(RUVO_REAL_FILES
                                      "/response/pierreaubert_Beyerdynamic_DT1990_Pro_"
                                      "Headphone_Frequency_Response_Measurement.csv")
                    << 3;
    trigger(EqConfigPanel::LoadMeasurement);
    QCOMPARE(prompts.calls.size(), 2);
    QCOMPARE(prompts.calls.at(1).kind, QStringLiteral("choose"));
    // The options start at argument 1, so the scripted answer 3 picks argument 2, "Right".
    QCOMPARE(prompts.calls.at(1).args.at(1), QStringLiteral("Left (94 dB)"));
    QCOMPARE(prompts.calls.at(1).args.at(2), QStringLiteral("Right"));
    const FrequencyResponse m = MeasurementStore::instance()->measurement(Selected);
    QCOMPARE(m.size(), 1200);
    QCOMPARE(m.db.first(), 92.3240911686203); // the right channel's first level
    QVERIFY(m.phase.isEmpty());
    // The stored source carries the name of the chosen column, so the two channels of one file can
    // be told apart later.
    QVERIFY(MeasurementStore::instance()->source(Selected).endsWith(QStringLiteral("(Right)")));
    // The header and the "Summary" block were skipped, and the user is told.
    QCOMPARE(feedback.notices.size(), 1);
    QVERIFY(feedback.notices.last().text.contains(QStringLiteral("after the data was skipped")));
}

// Each row gives the action, the bytes of the file and a part of the message the user must see.
// Text files are refused with the number of the offending line, binary ones as a whole.
void tst_EqMeasureFlows::refusedFilesChangeNothing_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("message");
    const int imp = EqConfigPanel::ImportFilters;
    const int load = EqConfigPanel::LoadMeasurement;
    // The first line is valid on purpose: an import that took lines one by one would have written
    // that filter before it met the broken second line.
    QTest::newRow("filters: broken line")
        << imp << QByteArray("Filter 1: ON PK Fc 63 Hz Gain -5 dB Q 4\nFilter 2: ON PK Fc\n")
        << QStringLiteral("Line 2:");
    QTest::newRow("filters: nan") << imp << QByteArray("Filter 1: ON PK Fc 63 Hz Gain nan dB Q 4\n")
                                  << QStringLiteral("Line 1:");
    // The literal is split after \x7f because a hex escape takes as many hex digits as follow, and
    // the E would become part of it. The length of 10 is given because the data contains zero
    // bytes, at which a plain C string would end.
    QTest::newRow("filters: garbage") << imp
                                      << QByteArray("\x7f"
                                                    "ELF\x02\x01\x01\0\0\0",
                                                    10)
                                      << QStringLiteral("not a text file");
    QTest::newRow("measurement: duplicate")
        << load << QByteArray("20 80\n30 81\n30 82\n") << QStringLiteral("Line 3:");
    QTest::newRow("measurement: nan")
        << load << QByteArray("20 80\n30 NaN\n") << QStringLiteral("Line 2:");
    // Length given for the same reason: the two zero bytes would otherwise cut the data short
    // after its second byte.
    QTest::newRow("measurement: garbage")
        << load << QByteArray("\xff\xfe\0\0binary", 10) << QStringLiteral("not a text file");
}

// Runs each bad file through its action and checks the device, the store and the message together.
void tst_EqMeasureFlows::refusedFilesChangeNothing()
{
    QFETCH(int, action);
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    ScriptedPrompts prompts;
    RecordingFeedback feedback;
    // The second answer is there only in case a question comes after all. It would then say yes,
    // and the change would show in the image.
    prompts.answers << file(QStringLiteral("bad.txt"), contents) << true;
    QVERIFY(m_rig.inStep());
    const Bytes before = m_rig.sim().image();
    trigger(EqConfigPanel::MeasureAction(action));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().image(), before);
    QCOMPARE(prompts.calls.size(), 1); // no question: nothing to confirm
    // Holds for both actions: a filter import does not touch the store, and a refused measurement
    // must not enter it.
    QVERIFY(!MeasurementStore::instance()->hasMeasurement(Selected));
    QCOMPARE(feedback.notices.size(), 1);
    QVERIFY2(feedback.notices.last().text.contains(message),
             qPrintable(feedback.notices.last().text));
}

// Four kinds of path for two actions make eight rows. The action travels as an int because the
// column is declared as one.
void tst_EqMeasureFlows::specialFilesAreRefusedAtOnce_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("kind");
    for (int action : {int(EqConfigPanel::ImportFilters), int(EqConfigPanel::LoadMeasurement)}) {
        const char* name = action == EqConfigPanel::ImportFilters ? "filters" : "measurement";
        for (const char* kind : {"pipe", "folder", "device", "socket"})
            QTest::newRow(
                qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(kind))))
                << action << QString::fromLatin1(kind);
    }
}

void tst_EqMeasureFlows::specialFilesAreRefusedAtOnce()
{
#ifdef Q_OS_UNIX
    QFETCH(int, action);
    QFETCH(QString, kind);
    // A pipe nobody writes to would block the read for good.
    QString path = m_dir->filePath(QStringLiteral("special.txt"));
    // Declared outside the branches so that the socket is still listening while the action runs;
    // only the last kind uses it.
    QLocalServer socket;
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("special.txt")));
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/null");
    else
        QVERIFY(socket.listen(path));
    ScriptedPrompts prompts;
    RecordingFeedback feedback;
    // The second answer would agree to a question if one came up; the call count below shows that
    // the file name was the only thing asked.
    prompts.answers << path << true;
    QVERIFY(m_rig.inStep());
    const Bytes before = m_rig.sim().image();
    trigger(EqConfigPanel::MeasureAction(action));
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(feedback.notices.size(), 1);
    // A folder gets its own wording, while the pipe, the device and the socket share one message.
    const QString text = feedback.notices.last().text;
    QVERIFY2(text.contains(kind == QLatin1String("folder") ? QStringLiteral("is a folder")
                                                           : QStringLiteral("not a regular file")),
             qPrintable(text));
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().image(), before);
    QVERIFY(!MeasurementStore::instance()->hasMeasurement(Selected));
#else
    QSKIP("special files of these kinds are a Unix matter");
#endif
}

// Writes three edited bands to a file, checks the file byte for byte, and reads it back into
// another channel.
void tst_EqMeasureFlows::exportImportRoundTrip()
{
    // Placing an empty list of filters gives a full set of flat bands, which then get three edits.
    QVector<EqBandSetting> bands = FilterImportPlan::place({});
    // Each frequency lies close to its band's place on the grid (47 near 50 Hz, 389 near 400 Hz,
    // 5123 near 5000 Hz), so the import puts each filter back into the band it came from.
    bands[4] = {47, -6.25, 3.5};
    bands[13] = {389, 4.5, 1.25};
    bands[24] = {5123, -2.75, 7.0};
    data()->setEqBands(bands);
    QVERIFY(m_rig.inStep());

    ScriptedPrompts prompts;
    // Typed without an extension: the filter's is added, so the import dialog shows it.
    const QString path = m_dir->filePath(QStringLiteral("out.txt"));
    // Only the bare name is scripted; the file is then looked for under out.txt, and nothing may
    // exist under the name as typed.
    prompts.answers << m_dir->filePath(QStringLiteral("out"));
    trigger(EqConfigPanel::ExportFilters);
    QVERIFY(!QFileInfo::exists(m_dir->filePath(QStringLiteral("out"))));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Flat bands are left out, so the filters are numbered 1 to 3 and not by band. Gains carry two
    // decimals and Q three, which is enough to hold -6.25 and 1.250 exactly.
    QCOMPARE(written.readAll(), QByteArray("Filter Settings file\r\n\r\n"
                                           "Filter 1: ON PK Fc 47 Hz Gain -6.25 dB Q 3.500\r\n"
                                           "Filter 2: ON PK Fc 389 Hz Gain 4.50 dB Q 1.250\r\n"
                                           "Filter 3: ON PK Fc 5123 Hz Gain -2.75 dB Q 7.000\r\n"));

    // Into another channel: the same bands.
    data()->setSelectedChannel(data()->channel(Outsider));
    // The same prompts object goes on recording: call 0 was the export's file dialog, so the
    // import's file dialog is call 1 and its question comes after that.
    prompts.answers << path << true;
    trigger(EqConfigPanel::ImportFilters);
    QVERIFY(m_rig.inStep());
    QCOMPARE(prompts.calls.at(1).kind, QStringLiteral("openFileName"));
    QCOMPARE(prompts.calls.at(1).args.at(1), QDir::cleanPath(m_dir->path())); // used last
    for (int b = 0; b < 31; ++b) {
        QCOMPARE(simBand(m_rig, Outsider, b, BandField::Freq), float(bands.at(b).freq));
        QCOMPARE(simBand(m_rig, Outsider, b, BandField::Gain), float(bands.at(b).gain));
        QCOMPARE(simBand(m_rig, Outsider, b, BandField::Q), float(bands.at(b).q));
    }
}

// Checks that a question with many lines can be read to its end and still fits on the screen, and
// then that agreeing to it writes the clamped filters.
void tst_EqMeasureFlows::longImportPlanIsReadableWhole()
{
    // 12 notches skipped, 10 gains clamped, the preamp note: 23 lines of plan in the real box.
    // (Notches stay skipped; shelves would turn the question into the convert-or-skip choice.)
    QByteArray text = "Filter Settings file\n\nPreamp: -6.5 dB\n";
    // Notches cannot become peaking bands, so these twelve yield one "skipped" line each.
    for (int i = 1; i <= 12; ++i)
        text += QByteArray("Filter ") + QByteArray::number(i) + ": ON NO Fc 100 Hz\n";
    // Ten filters from 1300 Hz to 2200 Hz, each with 15 dB, which is above the limit of 12 dB and
    // so yields one "clamped" line each.
    for (int i = 13; i <= 22; ++i)
        text += QByteArray("Filter ") + QByteArray::number(i) + ": ON PK Fc " +
                QByteArray::number(100 * i) + " Hz Gain 15 dB Q 2\n";
    // File names from the script, the question from the real box.
    struct RealQuestion : ScriptedPrompts
    {
        bool ask(const QString& t) override { return DialogPrompts().ask(t); }
    } prompts;
    prompts.answers << file(QStringLiteral("long.txt"), text);
    // Filled in while the box is open and checked after the action has returned, when the box is
    // closed.
    QStringList shown;
    bool whole = false;
    bool onScreen = false;
    // Set up before trigger(), because the box is answered while the action is still running.
    // Without the click on OK at the end the import would not go on.
    whenShown<OptionDialog>([&](Dialog* frame) {
        auto* label = frame->content()->findChild<QLabel*>();
        auto* area = frame->content()->findChild<QScrollArea*>();
        // One entry per line, so the checks below demand whole lines and not just parts of the
        // text.
        shown = label->text().split(QLatin1Char('\n'));
        // Every line inside the visible part of the box, or reachable by scrolling.
        whole =
            label->height() <= area->viewport()->height() ||
            area->verticalScrollBar()->maximum() >= label->height() - area->viewport()->height();
        const QRect screen = frame->screen()->availableGeometry();
        onScreen = frame->width() <= screen.width() && frame->height() <= screen.height();
        // The text must not be wider than the visible part, where its line ends would be cut off;
        // one pixel is allowed for rounding.
        QVERIFY(label->sizeHint().width() <= area->viewport()->width() + 1);
        QTest::mouseClick(contentButton(frame, QStringLiteral("OK")), Qt::LeftButton);
    });
    trigger(EqConfigPanel::ImportFilters);
    QVERIFY(m_rig.inStep());
    QVERIFY(whole);
    QVERIFY(onScreen);
    QVERIFY2(shown.contains(QStringLiteral("10 value(s) clamped to the device's limits:")),
             qPrintable(shown.join(QLatin1Char('|'))));
    QVERIFY(shown.contains(QStringLiteral("12 filter(s) skipped:")));
    QVERIFY(shown.contains(QStringLiteral("1 note(s):")));
    for (int i = 1; i <= 12; ++i)
        QVERIFY2(shown.contains(QStringLiteral("Filter %1: NO (notch) skipped, the device has "
                                               "peaking bands only.")
                                    .arg(i)),
                 qPrintable(QString::number(i)));
    for (int i = 13; i <= 22; ++i)
        QVERIFY(shown.contains(QStringLiteral("Filter %1: gain 15.00 dB set to 12.00 dB.").arg(i)));
    QVERIFY(shown.last().contains(QStringLiteral("-6.5 dB")));
    // Counts the bands at the limit instead of naming them, because ten filters this close
    // together cannot each have the grid place nearest to them. 12 is exact as a float, so == is
    // enough.
    int written = 0;
    for (int b = 0; b < 31; ++b)
        written += simBand(m_rig, Selected, b, BandField::Gain) == 12.0f ? 1 : 0;
    QCOMPARE(written, 10);
}

// Loads a measurement into an EQ view and checks that the predicted curve, measurement plus EQ,
// moves with a drag that has not been released yet.
void tst_EqMeasureFlows::measurementAndPredictionFollowADrag()
{
    eqwin view;
    view.resize(1287, 273);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The view was created after init() had selected the channel, so it is told about the
    // selection directly.
    view.doSelectedChannelChanged(data()->channel(Selected));
    CurveManager::instance()->setCurveVisible(Selected, true);
    QVERIFY(view.measuredCurve().isEmpty());

    ScriptedPrompts prompts;
    prompts.answers << file(QStringLiteral("m.frd"), syntheticMeasurement());
    trigger(EqConfigPanel::LoadMeasurement);
    QVERIFY(MeasurementStore::instance()->hasMeasurement(Selected));
    QVERIFY(!MeasurementStore::instance()->hasMeasurement(Member)); // per channel
    const QPolygonF measured = view.measuredCurve();
    const CurveScale& s = *CurveScale::instance();
    // One point per pixel column, which is why the curve can be indexed with a rounded x further
    // down.
    QCOMPARE(measured.size(), s.pixelCount());
    // Around its level away from the peaks, +6 dB above it at 90 Hz.
    const int x90 = int(std::lround(s.freqToX(90)));
    const int x2k = int(std::lround(s.freqToX(2000)));
    // In plot coordinates y grows with the level, so the difference is positive. Half a dB is
    // allowed because the slopes of the other two filters still reach 2 kHz.
    QVERIFY(std::fabs(s.pxToDb(float(measured.at(x90).y() - measured.at(x2k).y())) - 6.0f) < 0.5f);
    // With a flat EQ the prediction is the measurement.
    QVector<EqBandSetting> flat = FilterImportPlan::place({});
    data()->setEqBands(flat);
    // Compared for equality: a flat EQ must add exactly nothing at each point.
    QCOMPARE(view.predictedCurve(), measured);

    // Drag band 6 (80 Hz) down: the prediction follows at once, before any release.
    view.repaint();
    // Handles are placed during painting, so the repaint above has to come before this position is
    // read.
    const QPoint start = widgetPoint(view.mainCurve()->filter(6)->handle());
    QTest::mousePress(&view, Qt::LeftButton, {}, start);
    QCOMPARE(view.dragBand(), 6);
    // 6 dB expressed in pixels. Widget y grows downwards, so adding it to the start lowers the
    // gain.
    const int down = int(std::lround(s.dbToPx(6.0f)));
    QTest::mouseMove(&view, start + QPoint(0, down));
    const QPolygonF during = view.predictedCurve();
    const int x80 = int(std::lround(s.freqToX(80)));
    const float dropped = s.pxToDb(float(measured.at(x80).y() - during.at(x80).y()));
    // The measured curve minus the predicted one at 80 Hz is the cut made by the drag, about 6 dB.
    // The margin of 1 dB covers whole pixels and the rounding of the gain.
    QVERIFY2(dropped > 5.0f && dropped < 7.0f, qPrintable(QString::number(dropped)));
    // Away from the dragged band the rule is checked exactly: prediction is measurement plus the
    // summed EQ curve at the same column. The casts repeat the float arithmetic so that no digits
    // differ.
    QCOMPARE(during.at(x2k).y(),
             double(float(measured.at(x2k).y()) + view.mainCurve()->sum().at(x2k)));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, start + QPoint(0, down));

    // The prediction rests on the measurement, so clearing it must empty both curves.
    trigger(EqConfigPanel::ClearMeasurement);
    QVERIFY(view.measuredCurve().isEmpty());
    QVERIFY(view.predictedCurve().isEmpty());
}

// The first file is good; the second has falling frequencies, 20 and then 10 Hz, and is refused.
// The revision is taken between the two loads, so an unchanged number means that the second did
// not touch the store.
void tst_EqMeasureFlows::refusedMeasurementKeepsTheOldOne()
{
    ScriptedPrompts prompts;
    RecordingFeedback feedback;
    prompts.answers << file(QStringLiteral("good.txt"), "20 80\n20000 70\n")
                    << file(QStringLiteral("bad.txt"), "20 80\n10 70\n");
    trigger(EqConfigPanel::LoadMeasurement);
    const quint64 revision = MeasurementStore::instance()->revision();
    trigger(EqConfigPanel::LoadMeasurement);
    QCOMPARE(MeasurementStore::instance()->revision(), revision);
    QCOMPARE(MeasurementStore::instance()->measurement(Selected).db, (QVector<double>{80, 70}));
    // The one notice belongs to the second file; the good one loads without any.
    QCOMPARE(feedback.notices.size(), 1);
}

// Goes through the dialog's life: no dialog without a measurement, a first fit that is only shown,
// a delayed fit after typing, and an Apply that writes the group in one batch.
void tst_EqMeasureFlows::autoEqShowsFirstAndAppliesOnce()
{
    RecordingFeedback feedback;
    trigger(EqConfigPanel::AutoEq); // no measurement yet: told so, nothing opens
    QCOMPARE(feedback.notices.size(), 1);

    ScriptedPrompts prompts;
    prompts.answers << file(QStringLiteral("m.txt"), syntheticMeasurement());
    trigger(EqConfigPanel::LoadMeasurement);
    QVERIFY(m_rig.inStep());
    // Taken before the dialog opens, so that the comparison further down covers the opening and
    // the first fit.
    const Bytes before = m_rig.sim().image();
    AutoEqDialog* dialog = openAutoEq();
    QVERIFY(dialog);
    QVERIFY(dialog->result().ok);
    // The measurement was made of three peaks, each of which needs a band to flatten it.
    QVERIFY(dialog->bandTable()->rowCount() >= 3);
    QVERIFY(dialog->result().maxDeviation <= 1.0);
    for (const EqBandSetting& b : dialog->result().bands)
        QVERIFY(b.gain <= 0.0); // cut only by default
    QVERIFY(duplicateAccessibleNames(dialog).isEmpty());
    QVERIFY(unnamedControls(dialog).isEmpty());
    QVERIFY(m_rig.inStep());
    QCOMPARE(m_rig.sim().image(), before); // shown, not sent

    // A narrower range fits again, once, when the typing pauses: not at every keystroke.
    QSignalSpy fitted(dialog, &AutoEqDialog::fitted);
    // Watches for the dialog closing, since Return in an input field could also press a default
    // button.
    QSignalSpy closing(dialog, &DialogContent::closeRequest);
    typeInto(dialog->lowSpin(), QStringLiteral("200"));
    // Checked right after typing: the new fit must wait for the pause, and wait() below then lets
    // it come.
    QCOMPARE(fitted.size(), 0);
    QVERIFY(fitted.wait());
    QCOMPARE(fitted.size(), 1);
    QCOMPARE(dialog->result().freqs.first(), 200.0);
    QCOMPARE(closing.size(), 0); // Return committed the value; it applied nothing

    // Apply during the pause writes the fit of the latest settings.
    QVector<EqBandSetting> bands;
    double fittedFrom = 0.0;
    // Keeps a copy of the latest fit as it happens, so the comparison with the unit at the end
    // does not need the dialog any more.
    connect(dialog, &AutoEqDialog::fitted, this, [&] {
        bands = dialog->result().bands;
        fittedFrom = dialog->result().freqs.first();
    });
    typeInto(dialog->lowSpin(), QStringLiteral("300"));
    QVERIFY(dialog->refitPending());
    // Created just before the click, so it counts only the changes made by Apply.
    QSignalSpy changed(data(), &DataManager::eqParamChanged);
    QTest::mouseClick(dialog->applyButton(), Qt::LeftButton);
    // The fit was still pending when the button was clicked. A start of 300 Hz and not 200 shows
    // that Apply ran it first.
    QCOMPARE(fittedFrom, 300.0);
    QCOMPARE(changed.size(), 1); // one batch
    QVERIFY(m_rig.inStep());
    for (int chn : {Selected, Member})
        for (int b = 0; b < 31; ++b) {
            QCOMPARE(simBand(m_rig, chn, b, BandField::Freq), float(bands.at(b).freq));
            QCOMPARE(simBand(m_rig, chn, b, BandField::Gain), float(bands.at(b).gain));
        }
}

// Picks the house curve entry twice, the second time while it is already the current one, and
// tells by the slope of the target which file is in use.
void tst_EqMeasureFlows::houseCurveCanBeChosenAgain()
{
    ScriptedPrompts prompts;
    prompts.answers << file(QStringLiteral("m.txt"), syntheticMeasurement());
    trigger(EqConfigPanel::LoadMeasurement);
    AutoEqDialog* dialog = openAutoEq();
    QVERIFY(dialog);
    // Two house curves: one falling 6 dB from 100 Hz to 10 kHz, one rising 6 dB.
    prompts.answers << file(QStringLiteral("falling.txt"), "100 0\n10000 -6\n")
                    << file(QStringLiteral("rising.txt"), "100 0\n10000 6\n");
    QComboBox* combo = dialog->targetCombo();
    // Rise of the target from 100 Hz to 10 kHz in dB. The frequency grid has 48 points per octave,
    // so the index of f is log2(f / first) * 48: starting from 20 Hz, 100 Hz is point 111 and 10
    // kHz is point 430.
    auto tilt = [dialog] {
        const AutoEqResult& r = dialog->result();
        const int at10k = int(std::lround(std::log2(10000.0 / r.freqs.first()) * 48));
        const int at100 = int(std::lround(std::log2(100.0 / r.freqs.first()) * 48));
        return r.targetDb.at(at10k) - r.targetDb.at(at100);
    };

    // Picked from the closed box with the arrow key, then again from the open list while it
    // is still chosen: each pick asks for a file, and the second file is the target.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), 1);
    // Two calls so far: the measurement file and the falling curve.
    QCOMPARE(prompts.calls.size(), 2);
    QVERIFY2(std::fabs(tilt() + 6.0) < 0.5, qPrintable(QString::number(tilt())));
    combo->showPopup();
    // The index stays at 1 here, so a reaction to index changes alone would miss this pick. The
    // third call and the opposite slope show that it was noticed.
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QCOMPARE(combo->currentIndex(), 1);
    QCOMPARE(prompts.calls.size(), 3);
    QCOMPARE(prompts.calls.at(2).kind, QStringLiteral("openFileName"));
    QVERIFY2(std::fabs(tilt() - 6.0) < 0.5, qPrintable(QString::number(tilt())));
}

// Looks at the menu button by its object name and then at the accessible names in the whole panel,
// which must be present and differ from each other.
void tst_EqMeasureFlows::menuIsNamedAndTranslatable()
{
    auto* button = m_panel->findChild<QPushButton*>(QStringLiteral("measureEqBtn"));
    QVERIFY(button);
    QCOMPARE(button->menu(), m_panel->measureMenu());
    QVERIFY(!accessibleName(button).isEmpty());
    QVERIFY(duplicateAccessibleNames(m_panel.get()).isEmpty());
    QVERIFY(unnamedControls(m_panel.get()).isEmpty());
    // Walks the action enum from 0 to its count, so an action added to the enum without a text
    // fails here.
    for (int i = 0; i < EqConfigPanel::MeasureActionCount; ++i)
        QVERIFY(!m_panel->measureAction(EqConfigPanel::MeasureAction(i))->text().isEmpty());
}

// The test class is declared in a .cpp file, so its moc code has to be included below for the
// slots to be found.
QTEST_MAIN(tst_EqMeasureFlows)
#include "tst_eqmeasureflows.moc"
