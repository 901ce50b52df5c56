#include "accessibility.h"
#include "carrig.h"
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

private:
    bool waitRun();
    Bytes simImage() const { return m_peer->sim().image(); }

    std::unique_ptr<DeviceRig> m_rig;
    std::shared_ptr<SimPeer> m_peer;
    std::unique_ptr<DataManager> m_data;
    std::unique_ptr<CarRig> m_car;
    std::unique_ptr<MeasureDialog> m_dialog;
    DSPDevice* m_dev = nullptr;
};

void tst_MeasureDialog::init()
{
    TimeScale::setFactor(0.02);
    m_rig = std::make_unique<DeviceRig>();
    dspsim::DeviceConfig c;
    c.productId = ParamDevice::ProductI16O16;
    m_peer = m_rig->plug(c);
    m_rig->createDevices();
    m_data = std::make_unique<DataManager>();
    m_dev = m_rig->i16o16();
    QSignalSpy model(m_dev, &DSPDevice::modeInfoLoaded);
    QVERIFY(m_rig->waitFullyLoaded(m_dev));
    QVERIFY(!model.isEmpty() || model.wait(10000));
    m_car = std::make_unique<CarRig>(dspsim::CarConfig::sedan(), &m_peer->sim());
    QString error;
    QVERIFY2(m_car->start(&error), qPrintable(error));
    m_dialog = std::make_unique<MeasureDialog>(&m_car->audio());
    Measure::MeasurementPlan plan = Measure::MeasurementPlan::standard();
    plan.sweep.length = 1 << 16; // keeps the suite fast; the car's noise is far below it
    m_dialog->setPlan(plan);
    m_dialog->show();
}

void tst_MeasureDialog::cleanup()
{
    m_dialog.reset();
    m_car.reset();
    MeasurementStore::instance()->clearAll();
    if (m_peer && m_rig)
        m_rig->unplug(m_peer);
    m_data.reset();
    m_rig.reset();
    m_peer.reset();
}

bool tst_MeasureDialog::waitRun()
{
    QSignalSpy done(m_dialog.get(), &MeasureDialog::runFinished);
    return done.wait(120000) && m_rig->drainWrites(m_dev);
}

void tst_MeasureDialog::controlsAreNamed()
{
    QVERIFY2(duplicateAccessibleNames(m_dialog.get()).isEmpty(),
             qPrintable(duplicateAccessibleNames(m_dialog.get()).join(',')));
    QVERIFY(unnamedControls(m_dialog.get()).isEmpty());
    // The car's own devices are chosen, the line's input (Bluetooth / AUX) preset.
    QCOMPARE(m_dialog->playbackCombo()->currentData().toString(), m_car->lineId());
    QCOMPARE(m_dialog->micCombo()->currentData().toString(), m_car->micId());
    QCOMPARE(m_dialog->inputCombo()->currentData().toInt(), 2);
    QCOMPARE(m_dialog->outputCombo()->count(), 16);
    QVERIFY(!m_dialog->saveButton()->isEnabled());
    QVERIFY(!m_dialog->stopButton()->isEnabled());
}

void tst_MeasureDialog::measuresSavesAndUsesAnOutput()
{
    const Bytes before = simImage();
    m_dialog->outputCombo()->setCurrentIndex(kTweeterR);
    QTest::mouseClick(m_dialog->measureButton(), Qt::LeftButton);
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
    prompts.answers << path;
    QTest::mouseClick(m_dialog->saveButton(), Qt::LeftButton);
    QCOMPARE(prompts.calls.size(), 1);
    QCOMPARE(prompts.calls[0].kind, QStringLiteral("saveFileName"));
    FrequencyResponse loaded;
    ParseError error;
    QVERIFY2(ResponseFile::read(path, &loaded, &error), qPrintable(error.message));
    QFile wav(dir.filePath(QStringLiteral("fr-tweeter.wav")));
    QVERIFY(wav.open(QIODevice::ReadOnly));
    QCOMPARE(wav.read(4), QByteArray("RIFF"));

    QTest::mouseClick(m_dialog->useButton(), Qt::LeftButton);
    const FrequencyResponse used = MeasurementStore::instance()->measurement(kTweeterR);
    QVERIFY(!used.isEmpty());
    QCOMPARE(used.size(), loaded.size());
    for (double f : {100.0, 1000.0, 8000.0})
        QVERIFY(std::abs(used.valueAt(f) - loaded.valueAt(f)) < 0.01);
}

void tst_MeasureDialog::stopGivesTheUnitBack()
{
    m_data->setValue(ParamKey::outputOn(kMidL), 0);
    // "Measure all" measures the outputs with a speaker type.
    for (int chn : {0, 1, 2})
        m_data->setValue(ParamKey::speakerType(chn), 3 + chn);
    QVERIFY(m_rig->drainWrites(m_dev));
    const Bytes before = simImage();
    QTest::mouseClick(m_dialog->measureAllButton(), Qt::LeftButton);
    QVERIFY(m_dialog->isRunning());
    // Stopped as soon as the first output is done.
    QTableWidget* table = m_dialog->resultTable();
    connect(table->model(), &QAbstractItemModel::rowsInserted, m_dialog.get(),
            [this] { QTest::mouseClick(m_dialog->stopButton(), Qt::LeftButton); });
    QVERIFY(waitRun());
    QCOMPARE(table->rowCount(), 1);
    QVERIFY(simImage() == before);
    QCOMPARE(m_dialog->statusLabel()->text(),
             QStringLiteral("Stopped. The DSP has its settings back."));
}

void tst_MeasureDialog::levelCheckShowsTheMicrophone()
{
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
    MeasureDialog* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = w->findChild<MeasureDialog*>())
            if (d != m_dialog.get())
                opened = d;
    QVERIFY(opened);
    // Its own audio system finds the car's devices among the computer's.
    QVERIFY(opened->micCombo()->findData(m_car->micId()) >= 0);
    delete opened->window();
}

QTEST_MAIN(tst_MeasureDialog)
#include "tst_measuredialog.moc"
