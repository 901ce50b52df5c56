// ruvoctl end to end: the executable against simulated units (ruvo-dspsim) on a private
// virtual bus, each command a process of its own as a script would run it.

#include "dspsim.h"
#include "scenefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

namespace {

struct Result
{
    int code = -1;
    QString out;
    QString err;
};

// The 16/16 family's SceneParam as a fresh unit holds it, with a few fields made unique, so
// that two presets differ and a preset cannot pass for the factory image.
QByteArray presetImage(quint8 mark)
{
    dspsim::DeviceConfig cfg;
    cfg.productId = dspsim::kProduct1616;
    dspsim::Device unit(cfg);
    const std::vector<uint8_t> image = unit.image();
    QByteArray scene(reinterpret_cast<const char*>(image.data()), int(unit.sceneParamSize()));
    for (int i = 0; i < 8; ++i)
        scene[100 + i] = char(mark + i);
    return scene;
}

} // namespace

class tst_RuvoCtl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listShowsEveryUnit();
    void infoTellsIdentityAndPresets();
    void setReachesTheUnit_data();
    void setReachesTheUnit();
    void setRefusesBadInput_data();
    void setRefusesBadInput();
    void dumpJsonNamesEveryKey();
    void backupRestoresByteIdenticalIntoFreshUnit();
    void exportPresetWritesTheSingleFile();
    void restoreRefusesBadFiles_data();
    void restoreRefusesBadFiles();
    void restoreNeedsConfirmation();
    void answeredNoChangesNothing_data();
    void answeredNoChangesNothing();
    void missingDevice();
    void unitBusyWhileRuvoRuns();
    void ruvoRefusedWhileCtlWorks();
    void resetErasesPresets();
    void upgradeRefusesForeignPackage();
    void everyCommandHasHelp_data();
    void everyCommandHasHelp();

private:
    QString startUnit(const QString& serial);
    // Runs ruvoctl; with an answer, standard input is a terminal that types it.
    Result ctl(const QStringList& args, const QByteArray& answer = QByteArray());
    QString path(const QString& name) const { return m_files->filePath(name); }
    QString writeSingle(const QString& name, int slot, const QByteArray& image);
    void importPresets();

    QString m_sim;
    QString m_ctl;     // the program as shipped
    QString m_ctlFast; // the same with the device flows' pauses shortened
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_files;
    QList<QProcess*> m_units;
};

void tst_RuvoCtl::initTestCase()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    m_sim = bin.filePath(QStringLiteral("../../sim/ruvo-dspsim"));
    m_ctl = bin.filePath(QStringLiteral("../../ctl/ruvoctl"));
    m_ctlFast = bin.filePath(QStringLiteral("ruvoctl-fast"));
    QVERIFY(QFileInfo(m_sim).isExecutable());
    QVERIFY(QFileInfo(m_ctl).isExecutable());
    QVERIFY(QFileInfo(m_ctlFast).isExecutable());
}

void tst_RuvoCtl::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid() && m_files->isValid());
}

void tst_RuvoCtl::cleanup()
{
    for (QProcess* p : m_units) {
        p->terminate();
        p->waitForFinished(10000);
        delete p;
    }
    m_units.clear();
}

QString tst_RuvoCtl::startUnit(const QString& serial)
{
    auto* p = new QProcess;
    m_units << p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(m_sim, {QStringLiteral("--pid"), QStringLiteral("0x0103"), QStringLiteral("--serial"),
                     serial, QStringLiteral("--log-file"), path(serial + QStringLiteral(".log"))});
    const QString socket =
        m_runtime->filePath(QStringLiteral("ruvo-vhid/2018_0103_%1.vhid").arg(serial));
    // The socket file appears when the unit listens: the handshake of a plug-in.
    if (!p->waitForStarted())
        return QString();
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 20000))
        return QString();
    return socket;
}

Result tst_RuvoCtl::ctl(const QStringList& args, const QByteArray& answer)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_files->filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    p.setProcessEnvironment(env);
    Result r;
    int terminal = -1;
    if (answer.isEmpty()) {
        p.setStandardInputFile(QProcess::nullDevice()); // nobody to answer a question
    } else {
#ifdef Q_OS_UNIX
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
            if (terminal >= 0)
                ::close(terminal);
            return r;
        }
        p.setStandardInputFile(QString::fromLocal8Bit(ptsname(terminal)));
#else
        return r;
#endif
    }
    p.start(m_ctlFast, args);
#ifdef Q_OS_UNIX
    if (terminal >= 0) {
        // Typed ahead: the terminal keeps the line until the question reads it.
        if (p.waitForStarted()) {
            // A line that did not get through leaves the question unanswered: the exit tells.
            const auto written = ::write(terminal, answer.constData(), size_t(answer.size()));
            Q_UNUSED(written)
        }
    }
#endif
    const bool finished = p.waitForFinished(60000);
#ifdef Q_OS_UNIX
    if (terminal >= 0)
        ::close(terminal);
#endif
    if (!finished) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString tst_RuvoCtl::writeSingle(const QString& name, int slot, const QByteArray& image)
{
    const QString file = path(name);
    QFile f(file);
    if (f.open(QIODevice::WriteOnly))
        f.write(SceneFile::buildSingle(16, 16, slot, image));
    return file;
}

// Presets 2 and 5 (slots 1 and 4) from two different images.
void tst_RuvoCtl::importPresets()
{
    const Result a =
        ctl({QStringLiteral("import-preset"),
             writeSingle(QStringLiteral("a.dspcfg3"), 0, presetImage(0x10)), QStringLiteral("2")});
    QCOMPARE(a.code, 0);
    const Result b =
        ctl({QStringLiteral("import-preset"),
             writeSingle(QStringLiteral("b.dspcfg3"), 0, presetImage(0x40)), QStringLiteral("5")});
    QCOMPARE(b.code, 0);
}

void tst_RuvoCtl::listShowsEveryUnit()
{
    QVERIFY(!startUnit(QStringLiteral("LIST-1")).isEmpty());
    QVERIFY(!startUnit(QStringLiteral("LIST-2")).isEmpty());
    const Result r = ctl({QStringLiteral("list")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("0x0103\t16/16\tLIST-1\tRUVO\tDSP 16x16 Simulator\n")),
             qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("\tLIST-2\t")));
}

void tst_RuvoCtl::infoTellsIdentityAndPresets()
{
    QVERIFY(!startUnit(QStringLiteral("INFO-1")).isEmpty());
    importPresets();
    const Result r =
        ctl({QStringLiteral("info"), QStringLiteral("--serial"), QStringLiteral("INFO-1")});
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Serial:           INFO-1\n")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("Product model:    SIM-1616\n")));
    QVERIFY(r.out.contains(QStringLiteral("V2.2.70")));
    QVERIFY(r.out.contains(QStringLiteral("Outputs:          16\n")));
    QVERIFY(r.out.contains(QStringLiteral("Inputs:           16 high-level, 8 low-level\n")));
    // The last import recalled preset 5.
    QVERIFY(r.out.contains(QStringLiteral("Current preset:   5\n")));
    QVERIFY(
        r.out.contains(QRegularExpression(QStringLiteral("Stored presets:\n   2  \\S*\n   5 "))));
}

void tst_RuvoCtl::setReachesTheUnit_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("packet");
    QTest::newRow("level, negative value as its own argument")
        << QStringList{QStringLiteral("out3.level"), QStringLiteral("-3.5")}
        << QStringLiteral("out3.level") << QStringLiteral("-3.5 dB")
        << QStringLiteral("CmdSetChnOutput chn=2 level=-3.50dB");
    QTest::newRow("eq gain, key=value")
        << QStringList{QStringLiteral("out1.eq12.gain=2")} << QStringLiteral("out1.eq12.gain")
        << QStringLiteral("2 dB") << QStringLiteral("chn=0 band=11");
    QTest::newRow("mixer switch") << QStringList{QStringLiteral("mix.out3.in2.src1.on"),
                                                 QStringLiteral("on")}
                                  << QStringLiteral("mix.out3.in2.src1.on") << QStringLiteral("1")
                                  << QStringLiteral("chn=2");
}

void tst_RuvoCtl::setReachesTheUnit()
{
    QFETCH(QStringList, args);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QFETCH(QString, packet);
    QVERIFY(!startUnit(QStringLiteral("SET-1")).isEmpty());
    const Result set = ctl(QStringList{QStringLiteral("set")} + args);
    QCOMPARE(set.code, 0);
    QCOMPARE(set.out, key + QStringLiteral(" = ") + shown + QLatin1Char('\n'));
    // The unit's own log shows the write it acknowledged.
    QFile log(path(QStringLiteral("SET-1.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    QVERIFY2(lines.contains(packet), qPrintable(lines.right(2000)));
    // A new process reads the unit's image afresh: the value is what the unit holds.
    const Result get = ctl({QStringLiteral("get"), key});
    QCOMPARE(get.code, 0);
    QCOMPARE(get.out, shown + QLatin1Char('\n'));
}

void tst_RuvoCtl::setRefusesBadInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("untouched"); // a key whose value on the unit must stay as it is
    QTest::addColumn<QString>("value");
    // A two-channel source keeps one switch per input parity: input 7 of source 3 would be taken
    // for its input 1.
    QTest::newRow("input outside a two-channel source's pair, switch")
        << QStringList{QStringLiteral("mix.out1.in7.src3.on"), QStringLiteral("off")}
        << QStringLiteral("ruvoctl: unknown key 'mix.out1.in7.src3.on'")
        << QStringLiteral("mix.out1.in1.src3.on") << QStringLiteral("1");
    QTest::newRow("input outside a two-channel source's pair, gain")
        << QStringList{QStringLiteral("mix.out1.in8.src3.gain"), QStringLiteral("-3")}
        << QStringLiteral("ruvoctl: unknown key 'mix.out1.in8.src3.gain'")
        << QStringLiteral("mix.out1.in2.src3.gain") << QStringLiteral("-40 dB");
    QTest::newRow("unknown key") << QStringList{QStringLiteral("out3.levl"), QStringLiteral("1")}
                                 << QStringLiteral("ruvoctl: unknown key 'out3.levl'") << QString()
                                 << QString();
    QTest::newRow("band 32") << QStringList{QStringLiteral("out1.eq32.gain"), QStringLiteral("1")}
                             << QStringLiteral("ruvoctl: unknown key 'out1.eq32.gain'") << QString()
                             << QString();
    QTest::newRow("channel counted from 1")
        << QStringList{QStringLiteral("out0.level"), QStringLiteral("1")}
        << QStringLiteral("ruvoctl: unknown key 'out0.level'") << QString() << QString();
    QTest::newRow("not a number") << QStringList{QStringLiteral("out3.level"),
                                                 QStringLiteral("loud")}
                                  << QStringLiteral("ruvoctl: out3.level: 'loud' is not a value")
                                  << QString() << QString();
    QTest::newRow("switch") << QStringList{QStringLiteral("out3.on"), QStringLiteral("2")}
                            << QStringLiteral("ruvoctl: out3.on: '2' is not a value") << QString()
                            << QString();
    QTest::newRow("beyond the limits")
        << QStringList{QStringLiteral("out3.level"), QStringLiteral("50")}
        << QStringLiteral("ruvoctl: out3.level: 50 is outside -20..6 dB") << QString() << QString();
    QTest::newRow("missing value")
        << QStringList{QStringLiteral("out3.level")}
        << QStringLiteral("ruvoctl: set takes KEY VALUE") << QString() << QString();
}

void tst_RuvoCtl::setRefusesBadInput()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QFETCH(QString, untouched);
    QFETCH(QString, value);
    QVERIFY(!startUnit(QStringLiteral("BAD-1")).isEmpty());
    const Result r = ctl(QStringList{QStringLiteral("set")} + args);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.startsWith(message), qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1); // one line
    QVERIFY(r.out.isEmpty());
    // Nothing was changed on the unit.
    QFile log(path(QStringLiteral("BAD-1.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray lines = log.readAll();
    QVERIFY(!lines.contains("CmdSetChnOutput"));
    QVERIFY(!lines.contains("CmdSetMix"));
    if (!untouched.isEmpty())
        QCOMPARE(ctl({QStringLiteral("get"), untouched}).out, value + QLatin1Char('\n'));
}

void tst_RuvoCtl::dumpJsonNamesEveryKey()
{
    QVERIFY(!startUnit(QStringLiteral("DUMP-1")).isEmpty());
    QCOMPARE(
        ctl({QStringLiteral("set"), QStringLiteral("out16.hpf.freq"), QStringLiteral("80")}).code,
        0);
    const Result r = ctl({QStringLiteral("dump"), QStringLiteral("--json")});
    QCOMPARE(r.code, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject params = doc.object().value(QStringLiteral("parameters")).toObject();
    const QJsonObject hpf = params.value(QStringLiteral("out16.hpf.freq")).toObject();
    QCOMPARE(hpf.value(QStringLiteral("value")).toDouble(), 80.0);
    QCOMPARE(hpf.value(QStringLiteral("unit")).toString(), QStringLiteral("Hz"));
    for (const char* key : {"source", "master.out.level", "noise.threshold", "out16.eq31.q",
                            "out1.lpf.type", "mix.out16.in16.src2.gain", "mix.out16.in6.src5.gain"})
        QVERIFY2(params.contains(QLatin1String(key)), key);
    // Source 5 has two channels: inputs 5 and 6.
    QVERIFY(!params.contains(QStringLiteral("mix.out16.in16.src5.gain")));
    QCOMPARE(doc.object().value(QStringLiteral("unit")).toObject().value(QStringLiteral("serial")),
             QJsonValue(QStringLiteral("DUMP-1")));
}

void tst_RuvoCtl::backupRestoresByteIdenticalIntoFreshUnit()
{
    QVERIFY(!startUnit(QStringLiteral("OLD-1")).isEmpty());
    importPresets();
    const QString backup = path(QStringLiteral("old.wdspcfg3"));
    const Result saved = ctl(
        {QStringLiteral("backup"), backup, QStringLiteral("--serial"), QStringLiteral("OLD-1")});
    QCOMPARE(saved.code, 0);
    QFile file(backup);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const SceneFile::WholeSet set = SceneFile::parseWholeSet(bytes, SceneFile::ImageSize1616);
    QVERIFY(set.valid);
    QCOMPARE(set.mask, (1u << 1) | (1u << 4));
    // What was imported is what the backup holds (the crossover types were already right).
    QCOMPARE(set.scenes.at(0).second, presetImage(0x10));
    QCOMPARE(set.scenes.at(1).second, presetImage(0x40));

    QVERIFY(!startUnit(QStringLiteral("NEW-1")).isEmpty());
    const Result restored = ctl({QStringLiteral("restore"), backup, QStringLiteral("--yes"),
                                 QStringLiteral("--serial"), QStringLiteral("NEW-1")});
    QCOMPARE(restored.code, 0);
    const QString again = path(QStringLiteral("new.wdspcfg3"));
    QCOMPARE(
        ctl({QStringLiteral("backup"), again, QStringLiteral("--serial"), QStringLiteral("NEW-1")})
            .code,
        0);
    QFile second(again);
    QVERIFY(second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), bytes);
}

void tst_RuvoCtl::exportPresetWritesTheSingleFile()
{
    QVERIFY(!startUnit(QStringLiteral("EXP-1")).isEmpty());
    importPresets();
    const QString file = path(QStringLiteral("five.dspcfg3"));
    const Result r = ctl({QStringLiteral("export-preset"), QStringLiteral("5"), file});
    QCOMPARE(r.code, 0);
    const SceneFile::SingleScene scene = SceneFile::readSceneFile(file, SceneFile::ImageSize1616);
    QCOMPARE(scene.sceneIndex, 4);
    QCOMPARE(scene.image, presetImage(0x40));
    // Preset 3 is not stored: nothing to export, no file.
    const QString none = path(QStringLiteral("three.dspcfg3"));
    const Result missing = ctl({QStringLiteral("export-preset"), QStringLiteral("3"), none});
    QCOMPARE(missing.code, 1);
    QCOMPARE(missing.err, QStringLiteral("ruvoctl: preset 3 is not stored on the unit\n"));
    QVERIFY(!QFileInfo::exists(none));
}

void tst_RuvoCtl::restoreRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << QStringLiteral(": no such file\n");
    QTest::newRow("not a preset file")
        << QByteArray("hello") << QStringLiteral(": not a whole-set preset file for this unit");
    QTest::newRow("single preset instead of a whole set")
        << SceneFile::buildSingle(16, 16, 0, QByteArray(SceneFile::ImageSize1616, '\0'))
        << QStringLiteral(": not a whole-set preset file for this unit");
}

void tst_RuvoCtl::restoreRefusesBadFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QVERIFY(!startUnit(QStringLiteral("FILE-1")).isEmpty());
    const QString file = path(QStringLiteral("set.wdspcfg3"));
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const Result r = ctl({QStringLiteral("restore"), file, QStringLiteral("--yes")});
    QCOMPARE(r.code, 5);
    QVERIFY2(r.err.startsWith(QStringLiteral("ruvoctl: ") + file + message), qPrintable(r.err));
}

void tst_RuvoCtl::restoreNeedsConfirmation()
{
    QVERIFY(!startUnit(QStringLiteral("ASK-1")).isEmpty());
    importPresets();
    const QString backup = path(QStringLiteral("set.wdspcfg3"));
    QCOMPARE(ctl({QStringLiteral("backup"), backup}).code, 0);
    QFile log(path(QStringLiteral("ASK-1.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.readAll();
    const Result r = ctl({QStringLiteral("restore"), backup});
    QCOMPARE(r.code, 6);
    QCOMPARE(r.err, QStringLiteral(
                        "ruvoctl: confirmation needed, but nobody can answer here: add --yes\n"));
    QVERIFY(!log.readAll().contains("CmdWriteSceneData")); // nothing written
}

void tst_RuvoCtl::answeredNoChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("write"); // the packet a yes would have sent
    // The question of the device layer's flow, and ruvoctl's own.
    QTest::newRow("reset") << QStringLiteral("reset") << QByteArray("CmdFactoryReset");
    QTest::newRow("restore") << QStringLiteral("restore") << QByteArray("CmdWriteSceneData");
}

void tst_RuvoCtl::answeredNoChangesNothing()
{
#ifndef Q_OS_UNIX
    QSKIP("needs a pseudo terminal");
#endif
    QFETCH(QString, command);
    QFETCH(QByteArray, write);
    QVERIFY(!startUnit(QStringLiteral("NO-1")).isEmpty());
    importPresets();
    const QString backup = path(QStringLiteral("set.wdspcfg3"));
    QCOMPARE(ctl({QStringLiteral("backup"), backup}).code, 0);
    QFile log(path(QStringLiteral("NO-1.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    log.readAll();
    QStringList args{command};
    if (command == QLatin1String("restore"))
        args << backup;
    const Result r = ctl(args, "n\n");
    QCOMPARE(r.code, 6);
    QVERIFY2(r.err.contains(QStringLiteral(" [y/N] ")), qPrintable(r.err)); // it was asked
    QVERIFY2(r.err.endsWith(QStringLiteral("ruvoctl: not confirmed; nothing was changed\n")),
             qPrintable(r.err));
    QVERIFY(!log.readAll().contains(write));
    QVERIFY(ctl({QStringLiteral("info")}).out.contains(QStringLiteral("   5 ")));
}

void tst_RuvoCtl::missingDevice()
{
    const Result r = ctl({QStringLiteral("info")});
    QCOMPARE(r.code, 3);
    QCOMPARE(r.err, QStringLiteral("ruvoctl: no DSP connected\n"));
    QCOMPARE(ctl({QStringLiteral("list")}).code, 3);
    QVERIFY(!startUnit(QStringLiteral("HERE-1")).isEmpty());
    const Result other = ctl({QStringLiteral("get"), QStringLiteral("source"),
                              QStringLiteral("--serial"), QStringLiteral("ELSEWHERE")});
    QCOMPARE(other.code, 3);
    QCOMPARE(other.err, QStringLiteral("ruvoctl: no DSP with serial number ELSEWHERE connected\n"));
}

void tst_RuvoCtl::unitBusyWhileRuvoRuns()
{
    QVERIFY(!startUnit(QStringLiteral("BUSY-1")).isEmpty());
    // The window's single-instance server.
    QLocalServer window;
    QVERIFY(window.listen(m_runtime->filePath(QStringLiteral("RUVO"))));
    const Result r =
        ctl({QStringLiteral("set"), QStringLiteral("out1.level"), QStringLiteral("1")});
    QCOMPARE(r.code, 4);
    QCOMPARE(r.err,
             QStringLiteral("ruvoctl: RUVO is running and holds the unit; close it first\n"));
    window.close();
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out1.level")}).out,
             QStringLiteral("0 dB\n"));
}

void tst_RuvoCtl::ruvoRefusedWhileCtlWorks()
{
    // While a command works, its socket answers under the name the window looks for.
    QVERIFY(!startUnit(QStringLiteral("LOCK-1")).isEmpty());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_files->filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    // At full time scale the load alone takes seconds: long enough to look.
    p.start(m_ctl, {QStringLiteral("info")});
    QVERIFY(p.waitForStarted());
    const QString ctlSocket = m_runtime->filePath(QStringLiteral("ruvoctl"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ctlSocket), 20000);
    // A second command is refused like the window.
    const Result second = ctl({QStringLiteral("info")});
    QCOMPARE(second.code, 4);
    QVERIFY(second.err.startsWith(QStringLiteral("ruvoctl: another ruvoctl is working")));
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(ctlSocket));
}

void tst_RuvoCtl::resetErasesPresets()
{
    QVERIFY(!startUnit(QStringLiteral("RESET-1")).isEmpty());
    importPresets();
    const Result refused = ctl({QStringLiteral("reset")});
    QCOMPARE(refused.code, 6);
    QVERIFY(ctl({QStringLiteral("info")}).out.contains(QStringLiteral("   5 ")));
    const Result r = ctl({QStringLiteral("reset"), QStringLiteral("--yes")});
    QCOMPARE(r.code, 0);
    QVERIFY2(
        ctl({QStringLiteral("info")}).out.contains(QStringLiteral("Stored presets:\n  none\n")),
        qPrintable(r.err));
}

void tst_RuvoCtl::upgradeRefusesForeignPackage()
{
    QVERIFY(!startUnit(QStringLiteral("UPG-1")).isEmpty());
    const QString file = path(QStringLiteral("OTHER_APP_V2.2.71.bin"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    const Result r = ctl({QStringLiteral("upgrade"), file, QStringLiteral("--yes")});
    QCOMPARE(r.code, 1);
    // The progress lines first (standard error is no terminal here), then the reason.
    QVERIFY2(r.err.endsWith(QStringLiteral("\nruvoctl: upgrade failed: Invaid package ! Please "
                                           "select the correct upgrade file\n")),
             qPrintable(r.err));
    const Result missing = ctl({QStringLiteral("upgrade"), path(QStringLiteral("none.bin"))});
    QCOMPARE(missing.code, 5);
}

void tst_RuvoCtl::everyCommandHasHelp_data()
{
    QTest::addColumn<QString>("command");
    for (const char* c : {"list", "info", "backup", "restore", "export-preset", "import-preset",
                          "dump", "get", "set", "upgrade", "reset", "measure"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void tst_RuvoCtl::everyCommandHasHelp()
{
    QFETCH(QString, command);
    // No unit needed for help.
    const Result r = ctl({command, QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Usage: ruvoctl ") + command));
    if (command == QLatin1String("get") || command == QLatin1String("set"))
        QVERIFY(r.out.contains(
            QStringLiteral("count channels, bands, mixer inputs and sources from 1")));
}

QTEST_GUILESS_MAIN(tst_RuvoCtl)
#include "tst_ruvoctl.moc"
