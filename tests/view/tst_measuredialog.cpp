/*
 * Runs the measuring dialog against a simulated 16-output DSP and a simulated car that supplies
 * the playback line and the microphone. init() builds the device rig, loaded settings, car,
 * temporary folder and dialog for a test; cleanup() takes them down with the dialog first, because
 * it was given a pointer to the car's audio. A typical test clicks a button, lets waitRun() spin
 * the event loop until the run is over and the writes are out, then checks the dialog or compares
 * the simulator's memory with an earlier copy. The calibration tests also check the path
 * remembered in ConfigManger.
 */
#include "accessibility.h"
#include "carrig.h"
#include "configmanger.h"
#include "datamanager.h"
#include "devicerig.h"
#include "eqconfigpanel.h"
#include "frequencyresponse.h"
#include "measuredialog.h"
#include "measurementstore.h"
#include "paramdevice.h"
#include "paramimage.h"
#include "scriptedprompts.h"
#include "timescale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace accessibility;

namespace {
using Bytes = std::vector<uint8_t>;
// Output indices count from 0, while the dialog counts from 1: index 3 is listed as "Output 4".
constexpr int kTweeterR = 3, kMidL = 1;
} // namespace

class tst_MeasureDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsAreNamed();
    void measuresSavesAndUsesAnOutput();
    void stopGivesTheUnitBack();
    void levelCheckShowsTheMicrophone();
    void eqPageMenuOpensIt();
    void calibrationTakesTheMicrophoneOut();
    void badCalibrationKeepsTheOldOne_data();
    void badCalibrationKeepsTheOldOne();
    void rememberedCalibrationIsReloaded();

private:
    // Call it after the click that starts a run; false means the run did not end in time or its
    // writes did not drain.
    bool waitRun();
    Measure::Response measureTweeter();
    QString writeFile(const QString& name, const QByteArray& text);
    void chooseCalibration(const QString& path);
    // Reads the memory of the simulated unit, not the program's copy of it, so comparing two
    // images shows what the DSP really holds.
    Bytes simImage() const { return m_peer->sim().image(); }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<CarRig> m_car;
    std::unique_ptr<MeasureDialog> m_dialog;
    std::unique_ptr<QTemporaryDir> m_files;
    // Not owned: it comes from m_rig, and init() sets it again for the next test.
    DSPDevice* m_dev = nullptr;
};

namespace {
// A microphone that reads 6 dB high above 5 kHz, with the header lines of a maker's file.
const QByteArray kShelfCal = "\"Sens Factor =.58440dB, SERNO: 7012345\"\n"
                             "* Freq(Hz) SPL(dB) Phase(degrees)\n"
                             "20 0 0\n"
                             "4999 0 0\n"
                             "5000 6 0\n"
                             "20000 6 0\n";
} // namespace

void tst_MeasureDialog::init()
{
    TimeScale::setFactor(0.02);
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    // The unit is plugged in before createDevices(), so it is already there when the devices are
    // set up.
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = m_rig->i16o16();
    // Loading has to be over before a test copies the image, or late traffic could blur a
    // before-and-after comparison.
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
    // The car works on the simulator inside m_peer through a bare pointer, so m_peer has to
    // outlive it; cleanup() keeps to that order.
    m_car = std::make_unique<CarRig>(dspsim::CarConfig::sedan(), &m_peer->sim());
    QString error;
    QVERIFY2(m_car->start(&error), qPrintable(error));
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_files->isValid());
    m_dialog = std::make_unique<MeasureDialog>(&m_car->audio());
    Measure::MeasurementPlan plan = Measure::MeasurementPlan::standard();
    // 1 << 16 is 65536, set on the standard plan before the dialog receives it and before a run
    // can start.
    plan.sweep.length = 1 << 16; // keeps the suite fast; the car's noise is far below it
    m_dialog->setPlan(plan);
    m_dialog->show();
}

void tst_MeasureDialog::cleanup()
{
    // Users go before what they use: the dialog before the car's audio, the car before the
    // simulator, the data manager before the rig.
    m_dialog.reset();
    m_files.reset();
    m_car.reset();
    // The store is a process-wide singleton, so a response handed over by one test would still be
    // there in the next.
    MeasurementStore::instance()->clearAll();
    // cleanup() also runs when init() stopped at a failed check, hence the test for both pointers.
    if (m_peer && m_rig)
        m_rig->unplug(m_peer);
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
}

bool tst_MeasureDialog::waitRun()
{
    // The spy is created after the click, so this relies on the run ending from the event loop,
    // not inside the click. The limit is 120 seconds. The writes are drained once the run has
    // ended, so that an image read afterwards includes the restored settings.
    QSignalSpy done(m_dialog.get(), &MeasureDialog::runFinished);
    return done.wait(120000) && m_rig->drainWrites(m_dev);
}

void tst_MeasureDialog::controlsAreNamed()
{
    QVERIFY2(duplicateAccessibleNames(m_dialog.get()).isEmpty(),
             qPrintable(duplicateAccessibleNames(m_dialog.get()).join(',')));
    // A control without an accessible name would be silent to a screen reader.
    QVERIFY(unnamedControls(m_dialog.get()).isEmpty());
    // The car's own devices are chosen, the line's input (Bluetooth / AUX) preset.
    QCOMPARE(m_dialog->playbackCombo()->currentData().toString(), m_car->lineId());
    QCOMPARE(m_dialog->micCombo()->currentData().toString(), m_car->micId());
    // Compares the item's data, not its position in the list.
    QCOMPARE(m_dialog->inputCombo()->currentData().toInt(), 2);
    QCOMPARE(m_dialog->outputCombo()->count(), 16);
    // Nothing has been measured and nothing is running yet, so there is nothing to save or stop.
    QVERIFY(!m_dialog->saveButton()->isEnabled());
    QVERIFY(!m_dialog->stopButton()->isEnabled());
}

void tst_MeasureDialog::measuresSavesAndUsesAnOutput()
{
    // Copied before the run, which may change settings while it measures; the same bytes must be
    // back afterwards.
    const Bytes before = simImage();
    m_dialog->outputCombo()->setCurrentIndex(kTweeterR);
    QTest::mouseClick(m_dialog->measureButton(), Qt::LeftButton);
    // Checked before the event loop turns again: the click itself must put the dialog into its
    // running state, in which it refuses to close.
    QVERIFY(m_dialog->stopButton()->isEnabled());
    QVERIFY(!m_dialog->canClose());
    QVERIFY(waitRun());
    QVERIFY(m_dialog->canClose());
    QVERIFY(simImage() == before);
    QCOMPARE(m_dialog->resultTable()->rowCount(), 1);
    QCOMPARE(m_dialog->resultTable()->item(0, 0)->text(), QStringLiteral("Output 4"));
    QCOMPARE(m_dialog->resultTable()->item(0, 1)->text(), QStringLiteral("Good"));
    QVERIFY(m_dialog->saveButton()->isEnabled());

    // Saved as text and WAV; the text reads back as a measurement of the EQ page.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fr-tweeter.txt"));
    ScriptedPrompts prompts;
    // The answer is queued before the click, because the file prompt is asked for while the click
    // is being handled.
    prompts.answers << path;
    QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls[0].kind, QStringLiteral("saveFileName"));
    FrequencyResponse loaded;
    ParseError error;
    QVERIFY2(ResponseFile::read(path, &loaded, &error), qPrintable(error.message));
    // The one path given for the text file also decides the WAV name: same folder and base name,
    // other suffix.
    QFile wav(dir.filePath(QStringLiteral("fr-tweeter.wav")));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    QCOMPARE(wav.read(4), QByteArray("RIFF"));

    QTest::mouseClick(m_dialog->useButton(), Qt::LeftButton);
    // The store is keyed by the zero-based output index, here 3.
    const FrequencyResponse used = MeasurementStore::instance()->measurement(kTweeterR);
    QVERIFY(!used.isEmpty());
    // The same number of points and levels within 0.01 dB show that the file and the EQ page
    // received the same curve; the small margin allows for rounding in the text.
    QCOMPARE(used.size(), loaded.size());
    for (double f : {100.0, 1000.0, 8000.0})
        QVERIFY(std::abs(used.valueAt(f) - loaded.valueAt(f)) < 0.01);
}

void tst_MeasureDialog::stopGivesTheUnitBack()
{
    // One output is off beforehand, so a restore that simply switched the outputs on would not
    // match the copied image.
    m_data->setValue(ParamKey::outputOn(kMidL), 0);
    // "Measure all" measures the outputs with a speaker type.
    for (int chn : {0, 1, 2})
        m_data->setValue(ParamKey::speakerType(chn), 3 + chn);
    // The edits above are queued; without draining them the copy below could miss some of them.
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes before = simImage();
    QTest::mouseClick(m_dialog->measureAllButton(), Qt::LeftButton);
    QVERIFY(m_dialog->isRunning());
    // Stopped as soon as the first output is done.
    QTableWidget* table = m_dialog->resultTable();
    // The slot runs directly inside the row insertion, so Stop is clicked while the first result
    // is being added. The dialog is the context object, which ends the connection with it.
    connect(table->model(), &QAbstractItemModel::rowsInserted, m_dialog.get(),
            [this] { QTest::mouseClick(m_dialog->stopButton(), Qt::LeftButton); });
    QVERIFY(waitRun());
    // One row although three outputs have a speaker type: the stop kept the other two from being
    // measured.
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(simImage() == before);
    QCOMPARE(m_dialog->statusLabel()->text(),
             QStringLiteral("Stopped. The DSP has its settings back."));
}

void tst_MeasureDialog::levelCheckShowsTheMicrophone()
{
    // Even with the microphone unplugged the check must run to its end and report a peak, and it
    // must not add a result row.
    m_car->car().setMicConnected(false);
    QTest::mouseClick(m_dialog->levelButton(), Qt::LeftButton);
    QVERIFY(waitRun());
    QVERIFY2(m_dialog->statusLabel()->text().contains(QStringLiteral("microphone peak")),
             qPrintable(m_dialog->statusLabel()->text()));
    QCOMPARE(m_dialog->resultTable()->rowCount(), 0);
}

void tst_MeasureDialog::eqPageMenuOpensIt()
{
    EqConfigPanel panel;
    QAction* action = panel.measureAction(EqConfigPanel::Measure);
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Measure..."));
    action->trigger();
    // The action returns no pointer, so the new dialog is searched for below the top-level
    // windows, leaving out the fixture's own.
    MeasureDialog* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = w->findChild<MeasureDialog*>())
            if (d != m_dialog.get())
                opened = d;
    QVERIFY(opened);
    // Its own audio system finds the car's devices among the computer's.
    QVERIFY(opened->micCombo()->findData(m_car->micId()) >= 0);
    // Deletes the window around the dialog and the dialog with it.
    delete opened->window();
}

// Returns an empty response when the run fails or its result is not accepted; callers test freqs.
// QVERIFY cannot be used here, since it returns without a value.
Measure::Response tst_MeasureDialog::measureTweeter()
{
    m_dialog->outputCombo()->setCurrentIndex(kTweeterR);
    QTest::mouseClick(m_dialog->measureButton(), Qt::LeftButton);
    if (!waitRun() || m_dialog->results().empty())
        return {};
    const Measure::MeasurementResult& r = m_dialog->results().back().result;
    return r.accepted() ? Measure::smooth(r.response, Measure::Smoothing::octave(6))
                        : Measure::Response();
}

// The file is closed, and so written out, when f goes out of scope. The folder lives until
// cleanup().
QString tst_MeasureDialog::writeFile(const QString& name, const QByteArray& text)
{
    const QString path = m_files->filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
    return path;
}

// A failed check leaves this helper but not its caller; the test is marked as failed all the same.
void tst_MeasureDialog::chooseCalibration(const QString& path)
{
    ScriptedPrompts prompts;
    prompts.answers << path;
    QTest::mouseClick(m_dialog->calibrationButton(), Qt::LeftButton);
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls[0].kind, QStringLiteral("openFileName"));
}

void tst_MeasureDialog::calibrationTakesTheMicrophoneOut()
{
    // The reference curve, measured without calibration; the later checks look at differences from
    // it, so the car's own response cancels out.
    const Measure::Response plain = measureTweeter();
    QVERIFY(!plain.freqs.empty());
    QVERIFY(!m_dialog->clearCalibrationButton()->isEnabled());

    const QString path = writeFile(QStringLiteral("7012345_90deg.txt"), kShelfCal);
    chooseCalibration(path);
    const QString shown = m_dialog->calibrationLabel()->text();
    QVERIFY2(shown.contains(QStringLiteral("7012345_90deg.txt")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("Sens Factor =.58440dB, SERNO: 7012345")),
             qPrintable(shown));
    // The header text has no angle in it, so the 90° comes from "90deg" in the file name.
    QVERIFY2(shown.contains(QStringLiteral("90°")), qPrintable(shown));
    QCOMPARE(ConfigManger::instance()->micCalibrationFile(), path);

    // The microphone reads 6 dB high above 5 kHz: that much less is measured there, nothing
    // changes below.
    const Measure::Response calibrated = measureTweeter();
    QVERIFY(!calibrated.freqs.empty());
    // Both points stay clear of the step between 4999 and 5000 Hz, where smoothing mixes the two
    // sides.
    for (double f : {2500.0, 3500.0})
        QVERIFY2(
            std::abs(calibrated.dbAt(f) - plain.dbAt(f)) < 0.2,
            qPrintable(
                QStringLiteral("%1 Hz: %2 dB").arg(f).arg(calibrated.dbAt(f) - plain.dbAt(f))));
    // A plain level of 70 dB should now read 64: 64 - 70 + 6 is 0, within 0.2.
    for (double f : {8000.0, 12000.0, 16000.0})
        QVERIFY2(
            std::abs(calibrated.dbAt(f) - plain.dbAt(f) + 6) < 0.2,
            qPrintable(
                QStringLiteral("%1 Hz: %2 dB").arg(f).arg(calibrated.dbAt(f) - plain.dbAt(f))));

    // Cleared: measured as before, and forgotten.
    QTest::mouseClick(m_dialog->clearCalibrationButton(), Qt::LeftButton);
    QVERIFY(m_dialog->calibration().isEmpty());
    QVERIFY(ConfigManger::instance()->micCalibrationFile().isEmpty());
    QVERIFY(m_dialog->calibrationLabel()->text().startsWith(QStringLiteral("No microphone")));
}

void tst_MeasureDialog::badCalibrationKeepsTheOldOne_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a word for a level")
        << QByteArray("* header\n20 0\n1000 loud\n") << QStringLiteral("Line 3 ");
    QTest::newRow("falling frequencies")
        << QByteArray("20 0\n\n1000 1\n500 2\n") << QStringLiteral("Line 4 ");
    QTest::newRow("one point") << QByteArray("SERNO: 1\n1000 1\n")
                               << QStringLiteral("fewer than two points");
}

void tst_MeasureDialog::badCalibrationKeepsTheOldOne()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    const QString good = writeFile(QStringLiteral("good.txt"), kShelfCal);
    // A good file is loaded first, so that there is something the bad one could displace.
    chooseCalibration(good);
    const QString shown = m_dialog->calibrationLabel()->text();
    chooseCalibration(writeFile(QStringLiteral("bad.txt"), text));
    QVERIFY2(m_dialog->statusLabel()->text().contains(reason),
             qPrintable(m_dialog->statusLabel()->text()));
    QCOMPARE(m_dialog->calibrationLabel()->text(), shown);
    // 10 kHz lies between the 5000 and 20000 Hz points, both at 6 dB.
    QCOMPARE(m_dialog->calibration().dbAt(10000), 6.0);
    QCOMPARE(ConfigManger::instance()->micCalibrationFile(), good);
}

void tst_MeasureDialog::rememberedCalibrationIsReloaded()
{
    const QString path = writeFile(QStringLiteral("mic.txt"), kShelfCal);
    chooseCalibration(path);
    // The name "mic.txt" carries no angle, and the result is Zero.
    QCOMPARE(m_dialog->calibration().angle(), Measure::MicCalibration::Angle::Zero);
    {
        // Nothing is chosen in this second dialog; it finds the file through the remembered path
        // alone.
        MeasureDialog again(&m_car->audio());
        QCOMPARE(again.calibration().dbAt(10000), 6.0);
        QVERIFY(again.calibrationLabel()->text().contains(QStringLiteral("mic.txt (0°")));
        QVERIFY(again.clearCalibrationButton()->isEnabled());
    }
    // Gone when the dialog opens: said so, measured without it, still remembered.
    QVERIFY(QFile::remove(path));
    MeasureDialog missing(&m_car->audio());
    QVERIFY(missing.calibration().isEmpty());
    QVERIFY2(missing.statusLabel()->text().contains(QStringLiteral("is missing")),
             qPrintable(missing.statusLabel()->text()));
    // The path stays although the file is gone, so the setting is not lost by opening the dialog.
    QCOMPARE(ConfigManger::instance()->micCalibrationFile(), path);
}

QTEST_MAIN(tst_MeasureDialog)
#include "tst_measuredialog.moc"
