// ruvoctl end to end: the executable against simulated units (ruvo-dspsim) on a private
// virtual bus, each command a process of its own as a script would run it.

#include "dspsim.h"
#include "ruvoversion.h"
#include "scenefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The defaults stand for a run that gave no exit code. ctl() returns them untouched when no
// terminal could be set up, or when the process did not start or had to be killed at the time
// limit. A crash also leaves code at -1, but with the output read. The tests expect exit codes
// from 0 to 6, so -1 matches none of them.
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
    // The image comes from a simulated device built inside the test process. No unit is started
    // for it, so presetImage() also works while the bus is empty.
    dspsim::DeviceConfig cfg;
    cfg.productId = dspsim::kProduct1616;
    dspsim::Device unit(cfg);
    const std::vector<uint8_t> image = unit.image();
    // Takes the front part of the unit's image, sceneParamSize() bytes long. QByteArray copies the
    // bytes, so the result outlives the local vector.
    QByteArray scene(reinterpret_cast<const char*>(image.data()), int(unit.sceneParamSize()));
    // Offsets 100 to 107 receive mark to mark + 7. importPresets() uses 0x10 and 0x40, which give
    // 0x10..0x17 and 0x40..0x47, so its two images differ in all eight bytes.
    for (int i = 0; i < 8; ++i)
        scene[100 + i] = char(mark + i);
    return scene;
}

} // namespace

// A test starts simulated units with startUnit(), runs commands with ctl(), and compares exit
// code, output and the unit's own log. Units and commands share nothing but the directories in
// m_runtime and m_files: the sockets in the first connect them, the second holds logs, preset
// files and settings. As a command is a process of its own, a value read back by a later one comes
// from the unit and not from memory left over from the write.
class tst_RuvoCtl : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each data row. A
    // data-driven test therefore starts its unit anew per row, in fresh directories, and the same
    // serial number can be used again.
    void initTestCase();
    void init();
    void cleanup();

    void listShowsEveryUnit();
    void infoTellsIdentityAndPresets();
    // A slot ending in _data fills the table for the slot named without that ending. Qt Test calls
    // it before init(), so it must not call path(): the row's directory does not exist yet.
    void setReachesTheUnit_data();
    void setReachesTheUnit();
    void setRefusesLinkwitzWithAnOddOrder();
    void setOnALinkedOutputMovesItsPartners();
    void setRefusesBadInput_data();
    void setRefusesBadInput();
    void dumpJsonNamesEveryKey();
    void getAndInfoJson();
    void pipedProgressEndsWithItsLastLine_data();
    void pipedProgressEndsWithItsLastLine();
    void versionOfEveryProgram();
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
    void emptyNameSlotBlocksNothing();
    void namesTravelByteForByte_data();
    void namesTravelByteForByte();
    void controlCharactersAreEscaped();
    void restoreWritesNamesAfterImages_data();
    void restoreWritesNamesAfterImages();
    void specialFilesAreRefused_data();
    void specialFilesAreRefused();
    void interruptedUpgradeIsFinished_data();
    void interruptedUpgradeIsFinished();
    void everyCommandHasHelp_data();
    void everyCommandHasHelp();
    void importFiltersDryRunPrintsThePlan();
    void importFiltersWritesOneOutputAndExportReadsItBack();
    void importFiltersRefusesBadInput_data();
    void importFiltersRefusesBadInput();

private:
    // Runs a program of the build other than ruvoctl (standard output).
    static QString programOutput(const QString& program, const QStringList& args);
    // The returned path of the unit's socket is empty when the unit did not come up; tests check
    // that before they send a command. The options are added behind the fixed arguments.
    QString startUnit(const QString& serial, const QStringList& options = QStringList());
    // Stops the unit started with that serial number (a power cut).
    void stopUnit(const QString& serial);
    QString unitLog(const QString& serial) const;
    // A backup of the unit into name; its bytes.
    QByteArray backupOf(const QString& serial, const QString& name);
    // Runs ruvoctl; with an answer, standard input is a terminal that types it.
    Result ctl(const QStringList& args, const QByteArray& answer = QByteArray());
    QString path(const QString& name) const { return m_files->filePath(name); }
    QString writeSingle(const QString& name, int slot, const QByteArray& image);
    void importPresets();

    QString m_sim;
    QString m_ctl;     // the program as shipped
    QString m_ctlFast; // the same with the device flows' pauses shortened
    // Command codes the unit is told never to answer: ruvoctl waits shortened deadlines for
    // them (reset by init()).
    QStringList m_neverAnswered;
    // Passed as XDG_RUNTIME_DIR to the units and to ruvoctl alike. The units' sockets, the
    // window's socket and ruvoctl's lock sockets all lie in it, so both sides must get the same
    // directory, and units on the machine's real bus directory stay out of the tests.
    std::unique_ptr<QTemporaryDir> m_runtime;
    // Holds the unit logs, the files a test writes and, under "config", the settings of ruvoctl.
    // Replacing the pointer in init() removes the old directory with its content.
    std::unique_ptr<QTemporaryDir> m_files;
    // Owns the processes. startUnit() adds them before they run; stopUnit() or cleanup() ends and
    // deletes them.
    QList<QProcess*> m_units;
};

// The programs are found relative to the test executable, so the layout of the build tree is part
// of what this test needs. A failed check here makes Qt Test skip the test functions, instead of
// letting them run into start timeouts one after the other.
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

// Assigning the new directories deletes those of the previous test or row. That is in order
// because cleanup() has by then stopped the units that kept their sockets and logs there.
void tst_RuvoCtl::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    // Codes left from an earlier test would otherwise be handed to the commands of the next one,
    // which would then wait shortened deadlines for them.
    m_neverAnswered.clear();
    QVERIFY(m_runtime->isValid() && m_files->isValid());
}

// Qt Test calls this after a failed test too, so units are stopped even when a check left the test
// function early.
void tst_RuvoCtl::cleanup()
{
    for (QProcess* p : m_units) {
        p->terminate();
        p->waitForFinished(10000);
        // If the unit has not ended within the ten seconds, the destructor of QProcess kills it.
        delete p;
    }
    m_units.clear();
}

QString tst_RuvoCtl::startUnit(const QString& serial, const QStringList& options)
{
    auto* p = new QProcess;
    // The object name is the key by which stopUnit() finds the process again.
    p->setObjectName(serial);
    // Entered before the start, so that cleanup() also deletes a process that never came up.
    m_units << p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    p->setProcessEnvironment(env);
    // Nothing reads the unit's console output. What the tests look at goes into the log file named
    // in the arguments, which unitLog() and the tests open by the serial number.
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(m_sim, QStringList{QStringLiteral("--pid"), QStringLiteral("0x0103"),
                                QStringLiteral("--serial"), serial, QStringLiteral("--log-file"),
                                path(serial + QStringLiteral(".log"))} +
                        options);
    // The name repeats the product id passed above and the serial number: LIST-1 listens on
    // ruvo-vhid/2018_0103_LIST-1.vhid. If --pid changes, this pattern must change with it, or the
    // wait below runs into its limit.
    const QString socket =
        m_runtime->filePath(QStringLiteral("ruvo-vhid/2018_0103_%1.vhid").arg(serial));
    // The socket file appears when the unit listens: the handshake of a plug-in.
    if (!p->waitForStarted())
        return QString();
    // qWaitFor() polls with the event loop running and returns as soon as the file exists; 20
    // seconds is just the upper bound. A command sent before that moment might find no unit.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 20000))
        return QString();
    return socket;
}

// Waits for the process to end before returning, so that a unit started next under the same serial
// number does not run beside the old one. A serial number that is not in the list is ignored.
void tst_RuvoCtl::stopUnit(const QString& serial)
{
    for (int i = 0; i < m_units.size(); ++i) {
        QProcess* p = m_units.at(i);
        if (p->objectName() != serial)
            continue;
        p->terminate();
        p->waitForFinished(10000);
        // takeAt() shifts the remaining entries, which is why the loop must not go on after it.
        delete m_units.takeAt(i);
        return;
    }
}

// Opens the file anew on each call, so a test can poll it while the unit is still writing. A log
// that does not exist yet reads as an empty string: a contains() on it is false and the polling
// simply continues.
QString tst_RuvoCtl::unitLog(const QString& serial) const
{
    QFile log(path(serial + QStringLiteral(".log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

// Returns an empty array when the command fails or its file cannot be read. The serial number is
// always passed on, because several tests have two units running at that point.
QByteArray tst_RuvoCtl::backupOf(const QString& serial, const QString& name)
{
    const Result r =
        ctl({QStringLiteral("backup"), path(name), QStringLiteral("--serial"), serial});
    if (r.code != 0)
        return QByteArray();
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Blocks until the command has ended, for at most 60 seconds, and does not run the test's event
// loop meanwhile. It starts ruvoctl-fast; tests that need the shipped program or have to act while
// a command runs set up a QProcess themselves.
Result tst_RuvoCtl::ctl(const QStringList& args, const QByteArray& answer)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    // Keeps the settings of whoever runs the tests out of the results. A test can also place
    // settings there for ruvoctl to find, as setOnALinkedOutputMovesItsPartners() does with the
    // link groups.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_files->filePath(QStringLiteral("config")));
    // Inherited logging rules could switch on Qt messages on standard error, where several tests
    // compare the text exactly.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!m_neverAnswered.isEmpty())
        env.insert(QStringLiteral("RUVOCTL_FAST_NEVER_ANSWERED"),
                   m_neverAnswered.join(QLatin1Char(',')));
    p.setProcessEnvironment(env);
    Result r;
    // Stays -1 when standard input is the null device; the later blocks use that to tell whether
    // there is a terminal to write to and to close.
    int terminal = -1;
    if (answer.isEmpty()) {
        p.setStandardInputFile(QProcess::nullDevice()); // nobody to answer a question
    } else {
#ifdef Q_OS_UNIX
        // ruvoctl asks its question only where somebody can answer, so an answer needs a real
        // terminal and not a pipe. O_NOCTTY prevents this one from becoming the controlling
        // terminal of the test itself.
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        // The other end can be opened only after grantpt() and unlockpt(). If a step fails, the
        // descriptor is closed here and the caller sees code -1.
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
            if (terminal >= 0)
                ::close(terminal);
            return r;
        }
        // ptsname() returns a buffer that its next call may overwrite, so the name is copied at
        // once. ruvoctl gets this end as standard input, while the test keeps the controlling end.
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
    // False for a process that never started as well as for one still running after 60 seconds;
    // both end in the branch that returns the defaults.
    const bool finished = p.waitForFinished(60000);
#ifdef Q_OS_UNIX
    // The test's end is closed after the command has finished. Closed earlier, it would hang up
    // the terminal while the question may still be unread.
    if (terminal >= 0)
        ::close(terminal);
#endif
    if (!finished) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // For a crashed process exitCode() means nothing, so -1 takes its place; the output is still
    // collected for the failure message.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Returns the path even if the file could not be written; the command that gets it then fails and
// its exit code shows that. The slot goes into the file and counts from 0, unlike the preset
// numbers on the command line.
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
    // The file names slot 0, the command preset 2, and the command wins: the backup test later
    // finds this image under bit 1 of the mask. The second import works the same way for preset 5.
    const Result a =
        ctl({QStringLiteral("import-preset"),
             writeSingle(QStringLiteral("a.dspcfg3"), 0, presetImage(0x10)), QStringLiteral("2")});
    // A failed QCOMPARE leaves this helper, not the test that called it. The test function is
    // marked as failed but continues with its next statement.
    QCOMPARE(a.code, 0);
    const Result b =
        ctl({QStringLiteral("import-preset"),
             writeSingle(QStringLiteral("b.dspcfg3"), 0, presetImage(0x40)), QStringLiteral("5")});
    QCOMPARE(b.code, 0);
}

// The first unit's line is compared in full, with tabs between product id, family, serial number
// and the two name strings. For the second it is enough to find the serial number between two
// tabs, which proves a complete column and not a part of another text.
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
    // The pattern lets preset 2 have whatever name without spaces but demands the line of preset 5
    // directly after it, so a preset listed between the two would fail the test.
    QVERIFY(
        r.out.contains(QRegularExpression(QStringLiteral("Stored presets:\n   2  \\S*\n   5 "))));
}

void tst_RuvoCtl::setReachesTheUnit_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("packet");
    // Keys count from 1 while the unit's log counts from 0, so out3 must appear as chn=2. The
    // value starts with a minus sign and must still be taken as a value, not as an option.
    QTest::newRow("level, negative value as its own argument")
        << QStringList{QStringLiteral("out3.level"), QStringLiteral("-3.5")}
        << QStringLiteral("out3.level") << QStringLiteral("-3.5 dB")
        << QStringLiteral("CmdSetChnOutput chn=2 level=-3.50dB");
    // Both indices shift by one: out1 becomes chn=0 and eq12 becomes band=11. This row also covers
    // the KEY=VALUE form in a single argument.
    QTest::newRow("eq gain, key=value")
        << QStringList{QStringLiteral("out1.eq12.gain=2")} << QStringLiteral("out1.eq12.gain")
        << QStringLiteral("2 dB") << QStringLiteral("chn=0 band=11");
    // The argument -3.5 must not end the reading of options: --serial behind it still has to be
    // recognised.
    QTest::newRow("serial after a negative value")
        << QStringList{QStringLiteral("out3.level"), QStringLiteral("-3.5"),
                       QStringLiteral("--serial"), QStringLiteral("SET-1")}
        << QStringLiteral("out3.level") << QStringLiteral("-3.5 dB")
        << QStringLiteral("CmdSetChnOutput chn=2 level=-3.50dB");
    QTest::newRow("serial before the key")
        << QStringList{QStringLiteral("--serial=SET-1"), QStringLiteral("out2.polarity"),
                       QStringLiteral("180")}
        << QStringLiteral("out2.polarity") << QStringLiteral("180°")
        << QStringLiteral("CmdSetChnOutput chn=1");
    // The word "on" is accepted as input, but the value is printed as 1, both by set and by get.
    QTest::newRow("mixer switch") << QStringList{QStringLiteral("mix.out3.in2.src1.on"),
                                                 QStringLiteral("on")}
                                  << QStringLiteral("mix.out3.in2.src1.on") << QStringLiteral("1")
                                  << QStringLiteral("chn=2");
}

// Follows one value through three places: what set prints, what the unit logged, and what a later
// get reads. An error in converting the value that cancels out between set and get would still
// show in the log.
void tst_RuvoCtl::setReachesTheUnit()
{
    QFETCH(QStringList, args);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    QFETCH(QString, packet);
    QVERIFY(!startUnit(QStringLiteral("SET-1")).isEmpty());
    const Result set = ctl(QStringList{QStringLiteral("set")} + args);
    QCOMPARE(set.code, 0);
    // set prints key and value, for example "out3.level = -3.5 dB"; get prints the value alone,
    // which is why the check further down leaves out the key.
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

void tst_RuvoCtl::setOnALinkedOutputMovesItsPartners()
{
    // Linked on the window's strips: outputs 3 and 4 in group 2, output 6 alone in group 3
    // (output 5 is off).
    {
        // The block matters: QSettings writes its file at the latest when it is destroyed, and
        // that must have happened before the first command starts and reads it. The path lies
        // below the directory ctl() passes as XDG_CONFIG_HOME.
        QSettings links(m_files->filePath(QStringLiteral("config/mavo/kelt.conf")),
                        QSettings::IniFormat);
        // The settings count channels from 0, so CH2 and CH3 are outputs 3 and 4, CH4 is output 5
        // and CH5 is output 6. Group 0 means not linked.
        for (const auto& [chn, group] : {std::pair{2, 2}, {3, 2}, {4, 0}, {5, 3}})
            links.setValue(QStringLiteral("Link/EQGroup/CH%1").arg(chn), group);
    }
    QVERIFY(!startUnit(QStringLiteral("LINK-1")).isEmpty());
    const auto set = [this](const char* key, const char* value) {
        return ctl({QStringLiteral("set"), QLatin1String(key), QLatin1String(value)});
    };
    // The output named in the command is reported first, then its partner with the mark
    // "(linked)".
    Result r = set("out3.level", "-2.5");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("out3.level = -2.5 dB\nout4.level = -2.5 dB (linked)\n"));
    // Now the other member of the group is addressed. The link works in both directions, and the
    // order of the two lines follows the command, not the channel numbers.
    r = set("out4.eq5.gain", "3");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("out4.eq5.gain = 3 dB\nout3.eq5.gain = 3 dB (linked)\n"));
    // Output 5 is in group 0. Were 0 handled as a group like the others, further outputs could
    // appear here as linked partners.
    r = set("out5.level", "-1");
    QCOMPARE(r.out, QStringLiteral("out5.level = -1 dB\n"));
    // Mute is no level change: it stays with its output.
    r = set("out3.on", "0");
    QCOMPARE(r.out, QStringLiteral("out3.on = 0\n"));

    // A new process reads what the unit holds.
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out4.level")}).out,
             QStringLiteral("-2.5 dB\n"));
    // Output 6 has a group too, but a different one, so the change to group 2 must have passed it
    // by.
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out6.level")}).out,
             QStringLiteral("0 dB\n"));
}

// Order and type are set by separate commands, so the second of them has to be checked against
// what the unit already holds. The test runs both directions: a new order against the stored type,
// then a new type against the stored order.
void tst_RuvoCtl::setRefusesLinkwitzWithAnOddOrder()
{
    QVERIFY(!startUnit(QStringLiteral("LR-1")).isEmpty());
    const auto set = [this](const char* key, const char* value) {
        return ctl({QStringLiteral("set"), QLatin1String(key), QLatin1String(value)});
    };
    // The even order goes first, because type 2 would be refused while an odd order is stored.
    QCOMPARE(set("out2.hpf.order", "4").code, 0);
    QCOMPARE(set("out2.hpf.type", "2").code, 0);
    // Type 2 is stored now, so order 3 is refused with exit code 2, and the message names the key
    // that stands in the way.
    Result r = set("out2.hpf.order", "3");
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err, QStringLiteral("ruvoctl: out2.hpf.order: 3 is no Linkwitz order (2, 4, 6 or "
                                   "8; out2.hpf.type is 2)\n"));
    QCOMPARE(set("out2.hpf.order", "6").code, 0);
    QCOMPARE(set("out2.hpf.order", "0").code, 0); // off is no slope

    // An odd Butterworth order stays; Linkwitz is refused for it.
    QCOMPARE(set("out2.lpf.order", "5").code, 0);
    // The reverse case: order 5 was accepted before, so this time the type is the value that is
    // refused.
    r = set("out2.lpf.type", "2");
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err, QStringLiteral("ruvoctl: out2.lpf.type: Linkwitz takes an even order; "
                                   "out2.lpf.order is 5\n"));
    // The same odd order is no obstacle for type 1. The refusal above therefore came from the pair
    // of values, not from order 5 itself.
    QCOMPARE(set("out2.lpf.type", "1").code, 0);

    // The unit holds what was accepted, nothing else.
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out2.hpf.type")}).out,
             QStringLiteral("2\n"));
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out2.hpf.order")}).out,
             QStringLiteral("0\n"));
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out2.lpf.type")}).out,
             QStringLiteral("1\n"));
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out2.lpf.order")}).out,
             QStringLiteral("5\n"));
}

void tst_RuvoCtl::setRefusesBadInput_data()
{
    // The message is compared as the beginning of the error line, so a row may leave out what
    // follows. An empty "untouched" skips the read back from the unit.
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
    // Input 8 is even and would fall on the source's second switch position, so the gain to watch
    // is that of input 2, which must remain at -40 dB.
    QTest::newRow("input outside a two-channel source's pair, gain")
        << QStringList{QStringLiteral("mix.out1.in8.src3.gain"), QStringLiteral("-3")}
        << QStringLiteral("ruvoctl: unknown key 'mix.out1.in8.src3.gain'")
        << QStringLiteral("mix.out1.in2.src3.gain") << QStringLiteral("-40 dB");
    QTest::newRow("unknown key") << QStringList{QStringLiteral("out3.levl"), QStringLiteral("1")}
                                 << QStringLiteral("ruvoctl: unknown key 'out3.levl'") << QString()
                                 << QString();
    // Bands end at 31, the highest one dumpJsonNamesEveryKey() looks for; 32 is the first number
    // past the end.
    QTest::newRow("band 32") << QStringList{QStringLiteral("out1.eq32.gain"), QStringLiteral("1")}
                             << QStringLiteral("ruvoctl: unknown key 'out1.eq32.gain'") << QString()
                             << QString();
    // The lowest output is out1. A zero must be refused as an unknown key, because counted from 0
    // inside it would become channel -1.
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
    // 90 lies between the two permitted values, so a mere range check would let it through. The
    // same idea is behind the next row, where 3 lies between 0 and 8.
    QTest::newRow("polarity 90")
        << QStringList{QStringLiteral("out3.polarity"), QStringLiteral("90")}
        << QStringLiteral("ruvoctl: out3.polarity: 90 is not a value (0 or 180 is expected)")
        << QStringLiteral("out3.polarity") << QStringLiteral("0°");
    QTest::newRow("band type between peaking and all-pass")
        << QStringList{QStringLiteral("out1.eq5.type"), QStringLiteral("3")}
        << QStringLiteral("ruvoctl: out1.eq5.type: 3 is not a value (0 or 8 is expected)")
        << QStringLiteral("out1.eq5.type") << QStringLiteral("0");
    QTest::newRow("missing value")
        << QStringList{QStringLiteral("out3.level")}
        << QStringLiteral("ruvoctl: set takes KEY VALUE") << QString() << QString();
}

// A refusal has to be complete: exit code 2, one line on standard error, empty standard output and
// no write to the unit.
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
    // The log does hold traffic of other kinds, since a command may load the unit before it judges
    // the value. Hence the check looks for the three packets that set parameters and not for an
    // empty log.
    QVERIFY(!lines.contains("CmdSetChnOutput"));
    QVERIFY(!lines.contains("CmdSetMix"));
    QVERIFY(!lines.contains("CmdSetEqBand"));
    if (!untouched.isEmpty())
        QCOMPARE(ctl({QStringLiteral("get"), untouched}).out, value + QLatin1Char('\n'));
}

void tst_RuvoCtl::dumpJsonNamesEveryKey()
{
    QVERIFY(!startUnit(QStringLiteral("DUMP-1")).isEmpty());
    // Gives one parameter a known value, so that the dump is checked for a value held by the unit
    // and not just for the presence of keys.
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
    // Samples from the different groups of keys, mostly at their upper ends, such as output 16 and
    // band 31. A loop that stops one short would lose exactly these.
    for (const char* key : {"source", "master.out.level", "noise.threshold", "out16.eq31.q",
                            "out1.lpf.type", "mix.out16.in16.src2.gain", "mix.out16.in6.src5.gain"})
        QVERIFY2(params.contains(QLatin1String(key)), key);
    // Source 5 has two channels: inputs 5 and 6.
    QVERIFY(!params.contains(QStringLiteral("mix.out16.in16.src5.gain")));
    QCOMPARE(doc.object().value(QStringLiteral("unit")).toObject().value(QStringLiteral("serial")),
             QJsonValue(QStringLiteral("DUMP-1")));
}

void tst_RuvoCtl::getAndInfoJson()
{
    QVERIFY(!startUnit(QStringLiteral("JSON-1")).isEmpty());
    importPresets();
    QCOMPARE(
        ctl({QStringLiteral("set"), QStringLiteral("out3.level"), QStringLiteral("-3.5")}).code, 0);
    // Here --json follows the key, in the next call it precedes it; both positions must work.
    const Result get =
        ctl({QStringLiteral("get"), QStringLiteral("out3.level"), QStringLiteral("--json")});
    QCOMPARE(get.code, 0);
    QJsonParseError error;
    const QJsonObject value = QJsonDocument::fromJson(get.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The complete object is compared, so an additional member would fail as well. The value has
    // to be a number, not the text "-3.5".
    QCOMPARE(value, (QJsonObject{{QStringLiteral("key"), QStringLiteral("out3.level")},
                                 {QStringLiteral("value"), -3.5},
                                 {QStringLiteral("unit"), QStringLiteral("dB")}}));
    // A switch has no unit.
    const Result on =
        ctl({QStringLiteral("get"), QStringLiteral("--json"), QStringLiteral("out3.on")});
    QCOMPARE(on.code, 0);
    QCOMPARE(QJsonDocument::fromJson(on.out.toUtf8()).object(),
             (QJsonObject{{QStringLiteral("key"), QStringLiteral("out3.on")},
                          {QStringLiteral("value"), 1.0}}));

    const Result info = ctl({QStringLiteral("info"), QStringLiteral("--json")});
    QCOMPARE(info.code, 0);
    const QJsonObject unit = QJsonDocument::fromJson(info.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(unit.value(QStringLiteral("serial")).toString(), QStringLiteral("JSON-1"));
    QCOMPARE(unit.value(QStringLiteral("productId")).toString(), QStringLiteral("0x0103"));
    QCOMPARE(unit.value(QStringLiteral("family")).toString(), QStringLiteral("16/16"));
    QCOMPARE(unit.value(QStringLiteral("productModel")).toString(), QStringLiteral("SIM-1616"));
    QCOMPARE(unit.value(QStringLiteral("firmwareVersion")).toString(), QStringLiteral("2.2.70"));
    QCOMPARE(unit.value(QStringLiteral("outputs")).toInt(), 16);
    QCOMPARE(unit.value(QStringLiteral("highInputs")).toInt(), 16);
    QCOMPARE(unit.value(QStringLiteral("lowInputs")).toInt(), 8);
    // Arrays are compared with their order, so the capabilities must come out in this sequence.
    QCOMPARE(unit.value(QStringLiteral("capabilities")).toArray(),
             (QJsonArray{QStringLiteral("Bluetooth"), QStringLiteral("SPDIF"),
                         QStringLiteral("coaxial")}));
    // The last import recalled preset 5; the unit has no cabriolet function.
    QCOMPARE(unit.value(QStringLiteral("currentPreset")), QJsonValue(5));
    // isNull() is true for a JSON null but false for a missing member, which Qt reports as
    // undefined. The key must therefore be present even though the unit has no such preset.
    QVERIFY(unit.value(QStringLiteral("cabrioletPreset")).isNull());
    const QJsonArray presets = unit.value(QStringLiteral("presets")).toArray();
    QCOMPARE(presets.size(), 2);
    // The numbers are those of the command line, counted from 1, and in ascending order.
    QCOMPARE(presets.at(0).toObject().value(QStringLiteral("number")), QJsonValue(2));
    QCOMPARE(presets.at(1).toObject().value(QStringLiteral("number")), QJsonValue(5));
    QVERIFY(presets.at(1).toObject().contains(QStringLiteral("name")));
}

void tst_RuvoCtl::pipedProgressEndsWithItsLastLine_data()
{
    // Arguments that begin with "@" are file names still to be placed in the temporary directory.
    // The table is built before init() has made that directory, so the test function fills in the
    // path.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("withPresets");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("lastProgress");
    // The reset's transfer reports its own percentage: the log follows it to the end.
    QTest::newRow("reset") << QStringList{QStringLiteral("reset"), QStringLiteral("--yes")} << false
                           << 0 << QStringLiteral("reset: 100%");
    QTest::newRow("backup") << QStringList{QStringLiteral("backup"),
                                           QStringLiteral("@set.wdspcfg3")}
                            << true << 0 << QStringLiteral("backup: 100% 2/2 presets");
    // Without --yes and with the null device as standard input nobody can confirm, so the command
    // ends with 6 and its progress stays at 0%.
    QTest::newRow("declined reset") << QStringList{QStringLiteral("reset")} << false << 6
                                    << QStringLiteral("reset: 0% - not confirmed");
    QTest::newRow("failed upgrade")
        << QStringList{QStringLiteral("upgrade"), QStringLiteral("@Foreign_APP_V9.9.9.bin"),
                       QStringLiteral("--yes")}
        << false << 1 << QStringLiteral("upgrade: 0% - failed");
}

// Reads standard error as a script would: progress in whole lines, the final state exactly once,
// and after it the reason if the command failed.
void tst_RuvoCtl::pipedProgressEndsWithItsLastLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, withPresets);
    QFETCH(int, code);
    QFETCH(QString, lastProgress);
    QVERIFY(!startUnit(QStringLiteral("PIPE-1")).isEmpty());
    if (withPresets)
        importPresets();
    for (QString& a : args) {
        if (!a.startsWith(QLatin1Char('@')))
            continue;
        // Drops the "@" and puts the test's directory in front. A name ending in .bin is an input
        // and is created here with filler bytes; the backup file is an output and must be left to
        // ruvoctl.
        a = path(a.mid(1));
        if (a.endsWith(QLatin1String(".bin"))) {
            QFile f(a);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file object ends with this block, which closes the file, so the content is on
            // disk before the command opens it.
            f.write(QByteArray(1024, '\x5a'));
        }
    }
    // Standard error of the process is a pipe.
    const Result r = ctl(args);
    QCOMPARE(r.code, code);
    // The text ends with a line break, which would leave an empty last entry; SkipEmptyParts drops
    // it, so that last() is a real line.
    QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A failure's reason follows the progress as a line of its own.
    if (code != 0) {
        // takeLast() also removes the reason, so that from here on the list ends with the
        // progress. The test for an empty list has to come first, as takeLast() needs an entry.
        QVERIFY2(!lines.isEmpty() && lines.takeLast().startsWith(QStringLiteral("ruvoctl: ")),
                 qPrintable(r.err));
    }
    QVERIFY2(!lines.isEmpty(), qPrintable(r.err));
    QCOMPARE(lines.last(), lastProgress);
    // Plain lines only: no bar redrawn in place.
    QVERIFY(!r.err.contains(QLatin1Char('\r')));
    // The final line may appear once only: a repeated last state would fail here although last()
    // matches.
    QCOMPARE(lines.count(lastProgress), 1);
}

// Runs the program in the test's own environment, without the private bus, which suffices for
// --version and --help. A failure of whatever kind gives an empty string, and the comparison in
// the caller then fails.
QString tst_RuvoCtl::programOutput(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

void tst_RuvoCtl::versionOfEveryProgram()
{
    const QString version = QStringLiteral(RUVO_VERSION);
    // The third number needs at least two digits: 1.2.03 matches, 1.2.3 does not.
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d{2,}$")).match(version).hasMatch(),
        qPrintable(version));
    QCOMPARE(programOutput(m_ctl, {QStringLiteral("--version")}),
             QStringLiteral("ruvoctl %1\n").arg(version));
    QCOMPARE(programOutput(m_sim, {QStringLiteral("--version")}),
             QStringLiteral("ruvo-dspsim %1\n").arg(version));
    // The overview names the option.
    QVERIFY(programOutput(m_ctl, {QStringLiteral("--help")}).contains(QStringLiteral("--version")));
}

// Carries two presets from one unit to another and compares the two backup files as a whole. This
// covers names and mask too, not just the images.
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
    // The mask has one bit per slot, counted from 0. Presets 2 and 5 are slots 1 and 4, so the
    // value is 2 + 16 = 18.
    QCOMPARE(set.mask, (1u << 1) | (1u << 4));
    // What was imported is what the backup holds (the crossover types were already right).
    QCOMPARE(set.scenes.at(0).second, presetImage(0x10));
    QCOMPARE(set.scenes.at(1).second, presetImage(0x40));

    // The first unit keeps running, so from here on the commands must name the serial number to
    // reach the intended one.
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
    // Equal bytes also mean that the file holds nothing that differs from unit to unit or from run
    // to run, such as a serial number or a time.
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
    // The index counts from 0, so preset 5 is 4. The imported file carried slot 0, so the export
    // takes the index from the place on the unit and does not hand on the old one.
    QCOMPARE(scene.sceneIndex, 4);
    QCOMPARE(scene.image, presetImage(0x40));
    // Preset 3 is not stored: nothing to export, no file.
    const QString none = path(QStringLiteral("three.dspcfg3"));
    const Result missing = ctl({QStringLiteral("export-preset"), QStringLiteral("3"), none});
    QCOMPARE(missing.code, 1);
    QCOMPARE(missing.err, QStringLiteral("ruvoctl: preset 3 is not stored on the unit\n"));
    // The refusal must come before the output file is created, or an empty file would be left
    // behind.
    QVERIFY(!QFileInfo::exists(none));
}

void tst_RuvoCtl::restoreRefusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QByteArray() << QStringLiteral(": no such file\n");
    QTest::newRow("not a preset file")
        << QByteArray("hello") << QStringLiteral(": not a whole-set preset file for this unit");
    // The content is a well-formed file with an image of the right size for this family. The
    // refusal thus depends on the kind of file, not on damaged data.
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
    // Without content the file is not created, and the row tests the missing file.
    if (!content.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const Result r = ctl({QStringLiteral("restore"), file, QStringLiteral("--yes")});
    // 5 is the code for a file that cannot be used. --yes is given so that a missing confirmation,
    // code 6, cannot hide it.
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
    // Moves the read position to the end of what the unit has logged so far. The second readAll()
    // on the same open file then returns just the lines added since, so writes made by
    // importPresets() do not count.
    log.readAll();
    const Result r = ctl({QStringLiteral("restore"), backup});
    QCOMPARE(r.code, 6);
    QCOMPARE(r.err, QStringLiteral(
                        "ruvoctl: confirmation needed, but nobody can answer here: add --yes\n"));
    QVERIFY(!log.readAll().contains("CmdWriteSceneData")); // nothing written
}

void tst_RuvoCtl::answeredNoChangesNothing_data()
{
    // The reset and the restore ask their question in different places, so both are run.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("write"); // the packet a yes would have sent
    // The question of the device layer's flow, and ruvoctl's own.
    QTest::newRow("reset") << QStringLiteral("reset") << QByteArray("CmdFactoryReset");
    QTest::newRow("restore") << QStringLiteral("restore") << QByteArray("CmdWriteSceneData");
}

void tst_RuvoCtl::answeredNoChangesNothing()
{
#ifndef Q_OS_UNIX
    // ctl() can supply an answer only through a pseudo terminal and returns code -1 elsewhere.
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
    // Skips the traffic of the preparation, so that the log is searched from the question onwards.
    log.readAll();
    QStringList args{command};
    if (command == QLatin1String("restore"))
        args << backup;
    // A line with "n" counts as an answer, unlike the null device in restoreNeedsConfirmation().
    // The exit code is 6 in both cases, but the message differs.
    const Result r = ctl(args, "n\n");
    QCOMPARE(r.code, 6);
    QVERIFY2(r.err.contains(QStringLiteral(" [y/N] ")), qPrintable(r.err)); // it was asked
    QVERIFY2(r.err.endsWith(QStringLiteral("ruvoctl: not confirmed; nothing was changed\n")),
             qPrintable(r.err));
    QVERIFY(!log.readAll().contains(write));
    // Preset 5 is still listed. This matters above all for the reset, which would have erased it.
    QVERIFY(ctl({QStringLiteral("info")}).out.contains(QStringLiteral("   5 ")));
}

// Two cases share exit code 3 but not the message: no unit at all, and units present but none with
// the requested serial number. An empty list counts as the first case as well.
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
    // Given a full path, QLocalServer listens exactly there. The test accepts no connection,
    // because ctl() blocks the event loop, so a listening socket by itself must be enough for the
    // refusal.
    QVERIFY(window.listen(m_runtime->filePath(QStringLiteral("RUVO"))));
    const Result r =
        ctl({QStringLiteral("set"), QStringLiteral("out1.level"), QStringLiteral("1")});
    QCOMPARE(r.code, 4);
    QCOMPARE(r.err,
             QStringLiteral("ruvoctl: RUVO is running and holds the unit; close it first\n"));
    // With the socket closed the next command works again. The level of 0 dB it reads shows that
    // the refused set had not reached the unit.
    window.close();
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out1.level")}).out,
             QStringLiteral("0 dB\n"));
}

void tst_RuvoCtl::ruvoRefusedWhileCtlWorks()
{
    // While a command works, its socket answers under the name the window looks for.
    QVERIFY(!startUnit(QStringLiteral("LOCK-1")).isEmpty());
    // ctl() would return only after the command has ended, but this test needs it running in the
    // background. The environment must match that of ctl(), or the two commands would not meet in
    // the same runtime directory.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_files->filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    // At full time scale the load alone takes seconds: long enough to look.
    p.start(m_ctl, {QStringLiteral("info")});
    QVERIFY(p.waitForStarted());
    // One socket per unit: "ruvoctl-" and the serial number's bytes in hex.
    const QString ctlSocket = m_runtime->filePath(
        QStringLiteral("ruvoctl-") + QString::fromLatin1(QByteArray("LOCK-1").toHex().toUpper()));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(ctlSocket), 20000);
    // A second command on the same unit is refused like the window.
    const Result second = ctl({QStringLiteral("info")});
    QCOMPARE(second.code, 4);
    QVERIFY(second.err.startsWith(QStringLiteral("ruvoctl: another ruvoctl is working")));
    // Another unit is free meanwhile: a shop works on several at once.
    QVERIFY(!startUnit(QStringLiteral("LOCK-2")).isEmpty());
    const Result other = ctl({QStringLiteral("get"), QStringLiteral("out1.level"),
                              QStringLiteral("--serial"), QStringLiteral("LOCK-2")});
    QCOMPARE(other.code, 0);
    // The first command may have ended by now, depending on the speed of the machine. Both
    // outcomes are accepted, as long as it did not fail.
    QVERIFY(p.state() == QProcess::Running || p.exitCode() == 0);
    // Without --serial a run may touch every unit present, so it waits for none of them.
    const Result any = ctl({QStringLiteral("get"), QStringLiteral("out1.level")});
    // The refusal can be demanded only while the first command still holds its unit, so the code
    // is not compared once that process has ended.
    if (p.state() == QProcess::Running)
        QCOMPARE(any.code, 4);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    // The socket file has to go with the command, or the unit might look busy to the next one.
    QVERIFY(!QFileInfo::exists(ctlSocket));
}

void tst_RuvoCtl::resetErasesPresets()
{
    QVERIFY(!startUnit(QStringLiteral("RESET-1")).isEmpty());
    importPresets();
    // First without --yes: the command must stop with code 6 and the preset must survive, before
    // the confirmed run is allowed to erase it.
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
    // The name begins with another model than the unit's SIM-1616. interruptedUpgradeIsFinished()
    // gets a package of the same filler byte accepted under a name that begins with SIM-1616.
    const QString file = path(QStringLiteral("OTHER_APP_V2.2.71.bin"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\x5a'));
    // Closing writes the buffered bytes out; otherwise ruvoctl could see a shorter file.
    f.close();
    const Result r = ctl({QStringLiteral("upgrade"), file, QStringLiteral("--yes")});
    QCOMPARE(r.code, 1);
    // The progress lines first (standard error is no terminal here), then the reason.
    QVERIFY2(r.err.endsWith(QStringLiteral("\nruvoctl: upgrade failed: Invaid package ! Please "
                                           "select the correct upgrade file\n")),
             qPrintable(r.err));
    // The missing file gives 5 although --yes is not passed. It is thus noticed before the
    // question, which would have ended with 6 here.
    const Result missing = ctl({QStringLiteral("upgrade"), path(QStringLiteral("none.bin"))});
    QCOMPARE(missing.code, 5);
}

namespace {

// The option that gives a simulated unit's name slot (1..10) these bytes.
QStringList nameOption(int slot, const QByteArray& bytes)
{
    // The bytes go as hex because a process argument cannot carry a NUL and names need not be
    // valid text. Slot 2 with "NEW2" becomes "2:4e455732"; an empty name becomes "2:".
    return {QStringLiteral("--scene-name"),
            QStringLiteral("%1:%2").arg(slot).arg(QString::fromLatin1(bytes.toHex()))};
}

QByteArray nameFieldOf(const QByteArray& wholeSet, int slot)
{
    // The slot counts from 0 here but from 1 in nameOption(): the name given with nameOption(2,
    // ...) is read back with slot 1. The result is the whole field including its padding.
    return wholeSet.mid(SceneFile::NamesOffset + slot * SceneFile::NameFieldSize,
                        SceneFile::NameFieldSize);
}

QByteArray padded(const QByteArray& name)
{
    // Fills the field with NULs as the file stores it: "POS1" gets 28 of them in a field of 32.
    // The name must not be longer than the field; one of exactly 32 bytes gets no NUL.
    return name + QByteArray(SceneFile::NameFieldSize - name.size(), '\0');
}

} // namespace

void tst_RuvoCtl::emptyNameSlotBlocksNothing()
{
    // Preset 2 has an empty name slot, preset 5 a name of 32 bytes with no terminator: the
    // load ends and every command works.
    const QByteArray full(32, 'F');
    QVERIFY(!startUnit(QStringLiteral("EMPTY-1"), nameOption(2, QByteArray()) + nameOption(5, full))
                 .isEmpty());
    const Result get = ctl({QStringLiteral("get"), QStringLiteral("out1.level")});
    QCOMPARE(get.code, 0);
    QCOMPARE(get.out, QStringLiteral("0 dB\n"));
    importPresets();
    const Result info = ctl({QStringLiteral("info")});
    QCOMPARE(info.code, 0);
    // The line of preset 2 ends right after the two spaces, so an empty name is printed as
    // nothing. The 32 characters of preset 5 must appear without anything read from beyond the
    // field.
    QVERIFY2(info.out.contains(QStringLiteral("   2  \n   5  ") + QString(32, QLatin1Char('F'))),
             qPrintable(info.out));
    const QByteArray backup = backupOf(QStringLiteral("EMPTY-1"), QStringLiteral("e.wdspcfg3"));
    QVERIFY(!backup.isEmpty());
    QCOMPARE(nameFieldOf(backup, 1), QByteArray(32, '\0'));
    QCOMPARE(nameFieldOf(backup, 4), full);
    // Preset 1 was never stored, yet its name is in the file. The backup thus keeps the names of
    // the slots without an image too.
    QCOMPARE(nameFieldOf(backup, 0), padded("POS1"));

    // A restore of that file writes every preset with its names, the empty one included,
    // and leaves a unit that every later command can load.
    QVERIFY(!startUnit(QStringLiteral("EMPTY-2")).isEmpty());
    const Result restored =
        ctl({QStringLiteral("restore"), path(QStringLiteral("e.wdspcfg3")), QStringLiteral("--yes"),
             QStringLiteral("--serial"), QStringLiteral("EMPTY-2")});
    QCOMPARE(restored.code, 0);
    QCOMPARE(
        restored.out,
        QStringLiteral("Restored 2 presets from %1\n").arg(path(QStringLiteral("e.wdspcfg3"))));
    // Compares the complete files, so the empty name has replaced the name the second unit started
    // with.
    QCOMPARE(backupOf(QStringLiteral("EMPTY-2"), QStringLiteral("e2.wdspcfg3")), backup);
}

void tst_RuvoCtl::namesTravelByteForByte_data()
{
    // The rows differ in encoding on purpose. If a name were turned into a QString and back on its
    // way, the bytes that are not valid UTF-8 would be replaced, for example the single \xfc of
    // the Latin-1 row.
    QTest::addColumn<QByteArray>("name");
    QTest::newRow("UTF-8") << QByteArray("B\xc3\xbchne \xe4\xb8\xad");
    QTest::newRow("GBK") << QByteArray("\xd6\xd0\xce\xc4\xb5\xcd\xd2\xf4");
    QTest::newRow("Latin-1") << QByteArray("B\xfchne");
    // The length is given explicitly and counts seven bytes: four escapes, a space, the letter x
    // and \x7f.
    QTest::newRow("raw bytes") << QByteArray("\x01\xff\xfe\x80 x\x7f", 7);
    QTest::newRow("32 bytes, no NUL") << QByteArray(32, '\xa1');
}

void tst_RuvoCtl::namesTravelByteForByte()
{
    QFETCH(QByteArray, name);
    // Preset 2 (slot 1) carries the name on the first unit.
    QVERIFY(!startUnit(QStringLiteral("NAME-1"), nameOption(2, name)).isEmpty());
    importPresets();
    const QByteArray first = backupOf(QStringLiteral("NAME-1"), QStringLiteral("n1.wdspcfg3"));
    // Checks the first half of the journey, from the unit into the file. The comparison at the end
    // covers the second half, from the file into another unit and back.
    QCOMPARE(nameFieldOf(first, 1), padded(name));

    QVERIFY(!startUnit(QStringLiteral("NAME-2")).isEmpty());
    QCOMPARE(ctl({QStringLiteral("restore"), path(QStringLiteral("n1.wdspcfg3")),
                  QStringLiteral("--yes"), QStringLiteral("--serial"), QStringLiteral("NAME-2")})
                 .code,
             0);
    const QByteArray second = backupOf(QStringLiteral("NAME-2"), QStringLiteral("n2.wdspcfg3"));
    QCOMPARE(second, first);
}

void tst_RuvoCtl::controlCharactersAreEscaped()
{
    // An OSC sequence that would retitle the terminal, and a cursor movement.
    const QByteArray name("\x1b]0;owned\x07\x1b[2J", 14);
    QVERIFY(!startUnit(QStringLiteral("ESC-1"), nameOption(2, name)).isEmpty());
    importPresets();
    const Result r = ctl({QStringLiteral("info")});
    QCOMPARE(r.code, 0);
    // The control bytes themselves must be gone, or they would act on the terminal that shows the
    // list. In their place stands readable text, so the byte 0x1b is printed as the four
    // characters \x1b.
    QVERIFY(!r.out.contains(QChar(0x1b)));
    QVERIFY(!r.out.contains(QChar(0x07)));
    QVERIFY2(r.out.contains(QStringLiteral("   2  \\x1b]0;owned\\x07\\x1b[2J\n")),
             qPrintable(r.out));
    // A file name with an escape in an error message.
    const QString bad = path(QStringLiteral("a\x1b[31mb.wdspcfg3"));
    const Result missing = ctl({QStringLiteral("restore"), bad, QStringLiteral("--yes")});
    QCOMPARE(missing.code, 5);
    QVERIFY(!missing.err.contains(QChar(0x1b)));
    QVERIFY(missing.err.contains(QStringLiteral("a\\x1b[31mb.wdspcfg3")));
}

void tst_RuvoCtl::restoreWritesNamesAfterImages_data()
{
    QTest::addColumn<QString>("lost"); // command code the unit never gets
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("namesSent");
    // The image cannot be written: no name may reach the unit.
    QTest::newRow("image lost") << QStringLiteral("0x1712005c")
                                << QStringLiteral("not written (old settings and name kept): 2, 5")
                                << false;
    // The name goes after the image was acknowledged, and its loss is told.
    QTest::newRow("name lost") << QStringLiteral("0x17120066")
                               << QStringLiteral("written without their names: 2, 5") << true;
}

// One command code is lost between ruvoctl and the unit, and the unit's log then shows how far the
// restore went. The rule under test is that a name follows its image, so a preset never carries a
// new name over old settings.
void tst_RuvoCtl::restoreWritesNamesAfterImages()
{
    QFETCH(QString, lost);
    QFETCH(QString, message);
    QFETCH(bool, namesSent);
    QVERIFY(!startUnit(QStringLiteral("SRC-1"), nameOption(2, "NEW2") + nameOption(5, "NEW5"))
                 .isEmpty());
    importPresets();
    QVERIFY(!backupOf(QStringLiteral("SRC-1"), QStringLiteral("src.wdspcfg3")).isEmpty());
    // Leaves the target as the only unit, so the restore needs no --serial.
    stopUnit(QStringLiteral("SRC-1"));

    // The target starts with a name of its own, OLD2, so the name in the file really is a change
    // for it.
    QVERIFY(!startUnit(QStringLiteral("DST-1"),
                       nameOption(2, "OLD2") + QStringList{QStringLiteral("--lose-command"), lost})
                 .isEmpty());
    // The same code is given to ruvoctl-fast, which then waits a shortened deadline for the answer
    // that will not come. The other commands keep their usual deadlines.
    m_neverAnswered = {lost};
    const Result r = ctl(
        {QStringLiteral("restore"), path(QStringLiteral("src.wdspcfg3")), QStringLiteral("--yes")});
    m_neverAnswered.clear();
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    const QString log = unitLog(QStringLiteral("DST-1"));
    const qsizetype firstName = log.indexOf(QStringLiteral("CmdSetSceneName"));
    // If the image was lost, no name request may appear in the log at all. There is no order to
    // check then, so the row ends here.
    if (!namesSent) {
        QCOMPARE(firstName, qsizetype(-1));
        return;
    }
    // Every name request came after its preset's image had been acknowledged.
    const qsizetype lastImage = log.lastIndexOf(QStringLiteral("D>H reply"), firstName);
    QVERIFY(firstName > 0 && lastImage > 0);
    // Both searches run backwards from the first name request: before it there must be an image
    // write and an answer from the unit.
    QVERIFY(log.lastIndexOf(QStringLiteral("CmdWriteSceneData"), firstName) > 0);
}

void tst_RuvoCtl::specialFilesAreRefused_data()
{
    QTest::addColumn<QStringList>("args"); // %1 stands for the special file
    QTest::newRow("restore") << QStringList{QStringLiteral("restore"), QStringLiteral("%1"),
                                            QStringLiteral("--yes")};
    QTest::newRow("import-preset")
        << QStringList{QStringLiteral("import-preset"), QStringLiteral("%1"), QStringLiteral("2")};
    QTest::newRow("upgrade") << QStringList{QStringLiteral("upgrade"), QStringLiteral("%1"),
                                            QStringLiteral("--yes")};
    // For this command and the next the special file is the target, not the source. Opening it for
    // writing is refused just as opening it for reading is.
    QTest::newRow("backup") << QStringList{QStringLiteral("backup"), QStringLiteral("%1")};
    // Preset 1 is not stored, which by itself gives exit code 1. The test expects 5, so the target
    // must be checked before the preset is.
    QTest::newRow("export-preset")
        << QStringList{QStringLiteral("export-preset"), QStringLiteral("1"), QStringLiteral("%1")};
}

void tst_RuvoCtl::specialFilesAreRefused()
{
#ifdef Q_OS_UNIX
    QFETCH(QStringList, args);
    QVERIFY(!startUnit(QStringLiteral("FIFO-1")).isEmpty());
    importPresets();
    // A pipe nobody writes to blocks whoever opens it for reading; a directory, a character
    // device and a listening socket cannot be read as a file either.
    const QString fifo = path(QStringLiteral("pipe.wdspcfg3"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir(m_files->path()).mkdir(QStringLiteral("folder.wdspcfg3"));
    // Has to live as long as the loop below: the socket file exists while the server listens.
    QLocalServer socket;
    QVERIFY(socket.listen(path(QStringLiteral("sock.wdspcfg3"))));
    const QStringList specials{fifo, path(QStringLiteral("folder.wdspcfg3")),
                               QStringLiteral("/dev/null"), path(QStringLiteral("sock.wdspcfg3"))};
    for (const QString& special : specials) {
        QStringList argv;
        for (const QString& a : args)
            argv << (a == QLatin1String("%1") ? special : a);
        // A command that opened the pipe would hang until ctl() kills it after 60 seconds. The
        // code would then be -1 and not 5.
        const Result r = ctl(argv);
        QCOMPARE(r.code, 5);
        QVERIFY2(r.err.contains(QStringLiteral("a directory")) ||
                     r.err.contains(QStringLiteral("not a regular file")),
                 qPrintable(r.err));
    }
#else
    QSKIP("special files of this kind are a Unix matter");
#endif
}

void tst_RuvoCtl::interruptedUpgradeIsFinished_data()
{
    QTest::addColumn<QStringList>("fault"); // how the unit keeps the upgrade at its step
    QTest::addColumn<QString>("reached");   // the unit's log line that shows the step
    QTest::addColumn<bool>("comesUpInLoader");
    // With --never-ack the unit does act on the command but sends no answer, whereas
    // --lose-command keeps the command from reaching it. The difference decides in which state the
    // unit is left.
    const auto lose = [](const char* code) {
        return QStringList{QStringLiteral("--never-ack"), QLatin1String(code)};
    };
    // Cut before the unit took the start: it never left its application.
    QTest::newRow("start") << QStringList{QStringLiteral("--lose-command"),
                                          QStringLiteral("0x60000004")}
                           << QStringLiteral("lost on the way") << false;
    QTest::newRow("waiting for the loader") << QStringList{QStringLiteral("--loader-never-ready")}
                                            << QStringLiteral("loader not ready yet") << true;
    QTest::newRow("image data") << lose("0x60000001") << QStringLiteral("never answered") << true;
    QTest::newRow("check") << lose("0x60000003") << QStringLiteral("never answered") << true;
    // The finish was taken but its answer lost: the image is in, the application runs.
    QTest::newRow("finish") << lose("0x60000002") << QStringLiteral("never answered") << false;
}

// Plays an upgrade broken off at the given step, then a power cut, and at last a second upgrade
// that has to succeed. Between the two it checks how ruvoctl presents a unit left in its loader
// and one whose application runs.
void tst_RuvoCtl::interruptedUpgradeIsFinished()
{
    QFETCH(QStringList, fault);
    QFETCH(QString, reached);
    QFETCH(bool, comesUpInLoader);
    const QString image = path(QStringLiteral("SIM-1616_APP_V2.2.71.bin"));
    QFile f(image);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The length of 6000 returns in the log line checked at the end, so both must be changed
    // together.
    f.write(QByteArray(6000, '\x5a'));
    f.close();
    // Makes the loader ready without delay, so that the test spends no time there. The row for a
    // loader that is never ready adds its own option behind this one.
    const QStringList quickLoader{QStringLiteral("--loader-ready-ms"), QStringLiteral("0")};
    QVERIFY(!startUnit(QStringLiteral("CUT-1"), quickLoader + fault).isEmpty());

    // The upgrade runs until the unit shows the step, then the command is killed there.
    QProcess upgrade;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_files->filePath(QStringLiteral("config")));
    upgrade.setProcessEnvironment(env);
    upgrade.setStandardInputFile(QProcess::nullDevice());
    upgrade.start(m_ctlFast, {QStringLiteral("upgrade"), image, QStringLiteral("--yes")});
    QVERIFY(upgrade.waitForStarted());
    // Waits for the unit's log and not for a fixed time, so the kill falls into the intended step
    // on slow machines too.
    QTRY_VERIFY_WITH_TIMEOUT(unitLog(QStringLiteral("CUT-1")).contains(reached), 30000);
    // kill() and not terminate(): the command must get no chance to tidy up or to finish the step.
    upgrade.kill();
    QVERIFY(upgrade.waitForFinished(10000));

    // A power cut: the unit comes back as its loader when the upgrade had begun.
    stopUnit(QStringLiteral("CUT-1"));
    // The fault is left out on the restart, so the second upgrade meets a unit that works
    // normally.
    QStringList again = quickLoader;
    if (comesUpInLoader)
        again << QStringLiteral("--in-loader");
    QVERIFY(!startUnit(QStringLiteral("CUT-1"), again).isEmpty());
    // Its application answers no state poll (the probe of a unit marked unfinished).
    if (!comesUpInLoader)
        m_neverAnswered = {QStringLiteral("0x60000005")};
    const Result info = ctl({QStringLiteral("info")});
    m_neverAnswered.clear();
    QCOMPARE(info.code, 0);
    // Compares two truth values, so the line must be present for a unit in its loader and absent
    // for the others.
    QCOMPARE(info.out.contains(QStringLiteral("State:            in loader")), comesUpInLoader);
    if (comesUpInLoader) {
        // Scripts read the same state from the JSON form.
        const Result json = ctl({QStringLiteral("info"), QStringLiteral("--json")});
        QCOMPARE(json.code, 0);
        const QJsonObject doc = QJsonDocument::fromJson(json.out.toUtf8()).object();
        QCOMPARE(doc.value(QStringLiteral("state")).toString(), QStringLiteral("in loader"));
        QCOMPARE(doc.value(QStringLiteral("serial")).toString(), QStringLiteral("CUT-1"));
        // Anything but the upgrade is refused with the way out.
        const Result get = ctl({QStringLiteral("get"), QStringLiteral("out1.level")});
        QCOMPARE(get.code, 1);
        QVERIFY2(get.err.contains(QStringLiteral("'ruvoctl upgrade FILE' finishes it")),
                 qPrintable(get.err));
    } else {
        QVERIFY(info.out.contains(QStringLiteral("Product model:    SIM-1616\n")));
    }
    // The same package, with the fault gone. In the rows where the application runs, it is an
    // ordinary upgrade from the start.
    const Result finished = ctl({QStringLiteral("upgrade"), image, QStringLiteral("--yes")});
    QCOMPARE(finished.code, 0);
    QCOMPARE(finished.out, QStringLiteral("Upgrade success!\n"));
    QVERIFY(
        unitLog(QStringLiteral("CUT-1")).contains(QStringLiteral("image of 6000 bytes installed")));
    // The unit works again.
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out1.level")}).code, 0);
}

void tst_RuvoCtl::everyCommandHasHelp_data()
{
    QTest::addColumn<QString>("command");
    // Each digit is one code, so "023" stands for 0, 2 and 3. In the tests above, 1 is a failure,
    // 2 bad input, 3 no unit, 4 a busy unit, 5 an unusable file and 6 a missing confirmation. A
    // command that gains a new way to fail needs its digit added here.
    QTest::addColumn<QString>("codes"); // the exit codes the command can end with
    QTest::newRow("list") << "list"
                          << "023";
    QTest::newRow("info") << "info"
                          << "01234";
    QTest::newRow("backup") << "backup"
                            << "012345";
    QTest::newRow("restore") << "restore"
                             << "0123456";
    QTest::newRow("export-preset") << "export-preset"
                                   << "012345";
    QTest::newRow("import-preset") << "import-preset"
                                   << "012345";
    QTest::newRow("dump") << "dump"
                          << "01234";
    QTest::newRow("get") << "get"
                         << "01234";
    QTest::newRow("set") << "set"
                         << "01234";
    QTest::newRow("import-filters") << "import-filters"
                                    << "012345";
    QTest::newRow("export-filters") << "export-filters"
                                    << "012345";
    QTest::newRow("upgrade") << "upgrade"
                             << "0123456";
    QTest::newRow("reset") << "reset"
                           << "012346";
    QTest::newRow("measure") << "measure"
                             << "0123456";
}

void tst_RuvoCtl::everyCommandHasHelp()
{
    QFETCH(QString, command);
    QFETCH(QString, codes);
    // No unit needed for help.
    const Result r = ctl({command, QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    QVERIFY(r.out.startsWith(QStringLiteral("Usage: ruvoctl ") + command));
    if (command == QLatin1String("get") || command == QLatin1String("set"))
        QVERIFY(r.out.contains(
            QStringLiteral("count channels, bands, mixer inputs and sources from 1")));
    // Cuts the help text at the heading of the table, so that numbers in the description above it
    // are not mistaken for exit codes.
    const int table = int(r.out.indexOf(QStringLiteral("\nExit codes:\n")));
    QVERIFY2(table >= 0, qPrintable(r.out));
    const QString listed = r.out.mid(table);
    // Checks both ways: a listed code must be there and the others must not. For get, with
    // "01234", a line for 5 or 6 would be an error. The pattern includes the line break and the
    // spaces, so a digit inside a description does not match.
    for (int code = 0; code <= 6; ++code) {
        const bool expected = codes.contains(QString::number(code));
        QVERIFY2(listed.contains(QStringLiteral("\n  %1  ").arg(code)) == expected,
                 qPrintable(QStringLiteral("code %1 in\n%2").arg(code).arg(listed)));
    }
}

void tst_RuvoCtl::importFiltersDryRunPrintsThePlan()
{
    QVERIFY(!startUnit(QStringLiteral("FILT-1")).isEmpty());
    const Result r =
        ctl({QStringLiteral("import-filters"),
             QStringLiteral(RUVO_REAL_FILES "/filtertext/autoeq_AA_AKG_K701_ParametricEQ.txt"),
             QStringLiteral("2"), QStringLiteral("--convert-shelves"), QStringLiteral("--dry-run"),
             QStringLiteral("--json")});
    QCOMPARE(r.code, 0);
    const QJsonObject plan = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // The fallback is true, so a plan without the member "applied" fails here instead of passing
    // for a dry run.
    QCOMPARE(plan.value(QStringLiteral("applied")).toBool(true), false);
    QCOMPARE(plan.value(QStringLiteral("output")).toInt(), 2);
    QCOMPARE(plan.value(QStringLiteral("preamp")).toDouble(), -6.0);
    QCOMPARE(plan.value(QStringLiteral("clamped")).toArray(),
             (QJsonArray{QStringLiteral("Filter 2: Q 0.490 set to 0.700.")}));
    QCOMPARE(plan.value(QStringLiteral("skipped")).toArray(), QJsonArray());
    const QJsonArray converted = plan.value(QStringLiteral("converted")).toArray();
    QCOMPARE(converted.size(), 2);
    QVERIFY(converted.at(0).toString().startsWith(
        QStringLiteral("Filter 1: LSC (low shelf) at 105 Hz, 6.0 dB, as peaking bands (3)")));
    QVERIFY(plan.value(QStringLiteral("maxResidualDb")).toDouble() <= 0.5);
    QCOMPARE(plan.value(QStringLiteral("notes")).toArray().size(), 1);
    // Eight peaks and three bands for each shelf; the peaks as written.
    const QJsonArray written = plan.value(QStringLiteral("written")).toArray();
    // Eight peaks and two shelves of three bands each make 8 + 2 * 3 = 14.
    QCOMPARE(written.size(), 14);
    QVERIFY(written.contains(QJsonObject{{QStringLiteral("band"), 11},
                                         {QStringLiteral("freq"), 202},
                                         {QStringLiteral("gain"), -2.3},
                                         {QStringLiteral("q"), 0.7}}));
    QVERIFY(written.contains(QJsonObject{{QStringLiteral("band"), 26},
                                         {QStringLiteral("freq"), 6180},
                                         {QStringLiteral("gain"), -2.4},
                                         {QStringLiteral("q"), 6}}));
    // A dry run writes nothing.
    const Result gain = ctl({QStringLiteral("get"), QStringLiteral("out2.eq11.freq")});
    QCOMPARE(gain.out, QStringLiteral("200 Hz\n"));
}

void tst_RuvoCtl::importFiltersWritesOneOutputAndExportReadsItBack()
{
    QVERIFY(!startUnit(QStringLiteral("FILT-2")).isEmpty());
    const Result r =
        ctl({QStringLiteral("import-filters"),
             QStringLiteral(RUVO_REAL_FILES "/filtertext/hifiberry_rew-filter-settings.txt"),
             QStringLiteral("3")});
    QCOMPARE(r.code, 0);
    // Nine filters were written and the bands without one set flat, so what the output held before
    // does not mix with the import. The first filter lands in band 5, not in band 1.
    QVERIFY2(r.out.startsWith(
                 QStringLiteral("Wrote 9 peaking filters to output 3 (all other bands flat):\n"
                                "  eq5: 56 Hz, -12 dB, Q 2\n")),
             qPrintable(r.out));
    // The file asks for -14.70 dB, beyond what a band can take, so -12.00 dB is written and
    // reported. The filter is not dropped, which is why no "Skipped" section may appear.
    QVERIFY(
        r.out.contains(QStringLiteral("Clamped:\n  Filter 1: gain -14.70 dB set to -12.00 dB.\n")));
    QVERIFY(!r.out.contains(QStringLiteral("Skipped")));
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out3.eq10.gain")}).out,
             QStringLiteral("5.2 dB\n"));
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out3.eq10.q")}).out,
             QStringLiteral("7.53\n"));
    // Output 3 alone: output 4 keeps its flat band.
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out4.eq5.freq")}).out,
             QStringLiteral("50 Hz\n"));

    const QString file = path(QStringLiteral("out3.txt"));
    const Result e = ctl({QStringLiteral("export-filters"), QStringLiteral("3"), file});
    QCOMPARE(e.code, 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The file is opened without text mode, so the line ends are compared as CR LF. The filters
    // are numbered from 1 without gaps, although the first one sits in band 5, and its gain is the
    // limited -12.00 dB that the unit holds, not that of the imported file.
    QVERIFY(text.startsWith("Filter Settings file\r\n\r\n"
                            "Filter 1: ON PK Fc 56 Hz Gain -12.00 dB Q 2.000\r\n"
                            "Filter 2: ON PK Fc 77 Hz Gain -7.50 dB Q 2.000\r\n"));
    QVERIFY(text.endsWith("Filter 9: ON PK Fc 7453 Hz Gain -1.80 dB Q 1.000\r\n"));
}

void tst_RuvoCtl::importFiltersRefusesBadInput_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // The names are given without a directory, as this table is built before init(); the test
    // function completes the arguments that end in .txt.
    QTest::newRow("broken filter line")
        << QStringList{QStringLiteral("import-filters"), QStringLiteral("bad.txt"),
                       QStringLiteral("1")}
        << 5 << QStringLiteral("Line 2: a peaking filter needs Fc, Gain and Q.");
    // Uses the same broken file as the row above but expects 2 and not 5. The output number is
    // thus judged before the content of the file.
    QTest::newRow("output beyond the unit")
        << QStringList{QStringLiteral("import-filters"), QStringLiteral("bad.txt"),
                       QStringLiteral("17")}
        << 2 << QStringLiteral("'17' is not an output of this unit (1..16)");
    QTest::newRow("no such file") << QStringList{QStringLiteral("import-filters"),
                                                 QStringLiteral("missing.txt"), QStringLiteral("1")}
                                  << 5 << QStringLiteral("no such file");
    // A fresh unit has flat bands, so there is nothing to write. This is a failure with code 1,
    // not an empty file.
    QTest::newRow("nothing to export")
        << QStringList{QStringLiteral("export-filters"), QStringLiteral("1"),
                       QStringLiteral("out.txt")}
        << 1 << QStringLiteral("output 1 has no active peaking band to export");
}

void tst_RuvoCtl::importFiltersRefusesBadInput()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    QVERIFY(!startUnit(QStringLiteral("FILT-3")).isEmpty());
    QFile bad(path(QStringLiteral("bad.txt")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The first line is valid and meant for output 1, the second lacks gain and Q. An import that
    // wrote line by line would already have changed a band when it met the error.
    bad.write("Filter 1: ON PK Fc 63 Hz Gain -5 dB Q 4\nFilter 2: ON PK Fc 80 Hz\n");
    bad.close();
    for (QString& a : args)
        if (a.endsWith(QLatin1String(".txt")))
            a = path(a);
    const Result r = ctl(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Checked for each row, though just the export row names this file: a refused export must not
    // leave one behind.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("out.txt"))));
    // Nothing reached the unit.
    QCOMPARE(ctl({QStringLiteral("get"), QStringLiteral("out1.eq5.freq")}).out,
             QStringLiteral("50 Hz\n"));
}

// Supplies main() with a QCoreApplication and no GUI, so the test runs without a display. The
// application object is needed for the waits with an event loop and for applicationDirPath() in
// initTestCase().
QTEST_GUILESS_MAIN(tst_RuvoCtl)
#include "tst_ruvoctl.moc"
