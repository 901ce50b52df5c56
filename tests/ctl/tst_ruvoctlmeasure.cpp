// ruvoctl measure end to end: the executable against a simulated unit (ruvo-dspsim) whose
// virtual car runs as fast as the streams go, on a private runtime directory.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

// Runs the command-line tool as a child process against a freshly started simulator and judges it
// by exit code, printed text and the files it leaves. The simulator and the tool meet through one
// temporary XDG_RUNTIME_DIR, so init() must have seen the simulator's sockets before a test calls
// ctl(). A second temporary directory holds the tool's configuration and the files that tests
// write or ask for. Both directories and the simulator are replaced for every test function and
// data row, so nothing saved or changed in one carries over to the next.
class tst_RuvoCtlMeasure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void measuresAndSavesOneOutput();
    void refuses_data();
    void refuses();
    void calibrationFile();

private:
    struct Result
    {
        // Stays -1 when the tool did not finish in time or crashed, so no expected exit code can
        // match by accident.
        int code = -1;
        QString out;
        QString err;
    };
    Result ctl(const QStringList& args);
    QString path(const QString& name) const { return m_files->filePath(name); }

    QString m_sim;
    QString m_ctl;
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<QProcess> m_unit;
};

// The programs are found relative to the test binary, not the working directory, so the test can
// be started from anywhere but depends on the build tree's layout.
void tst_RuvoCtlMeasure::initTestCase()
{
    const QDir bin(QCoreApplication::applicationDirPath());
    m_sim = bin.filePath(QStringLiteral("../../sim/ruvo-dspsim"));
    m_ctl = bin.filePath(QStringLiteral("ruvoctl-fast"));
    QVERIFY(QFileInfo(m_sim).isExecutable());
    QVERIFY(QFileInfo(m_ctl).isExecutable());
}

void tst_RuvoCtlMeasure::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    m_files = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid() && m_files->isValid());
    m_unit = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ctl() sets the same directory for the tool; if the two differed, the tool would look for the
    // unit's sockets in another place.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    m_unit->setProcessEnvironment(env);
    m_unit->setStandardOutputFile(QProcess::nullDevice());
    m_unit->setStandardErrorFile(QProcess::nullDevice());
    m_unit->start(m_sim,
                  {QStringLiteral("--pid"), QStringLiteral("0x0103"), QStringLiteral("--serial"),
                   QStringLiteral("MEAS01"), QStringLiteral("--audio-speed"), QStringLiteral("0")});
    QVERIFY(m_unit->waitForStarted());
    // Both sockets appear when the unit listens: the handshake of a plug-in.
    const QString hid = m_runtime->filePath(QStringLiteral("ruvo-vhid/2018_0103_MEAS01.vhid"));
    const QString audio = m_runtime->filePath(QStringLiteral("ruvo-vaudio/MEAS01.vaudio"));
    // Being started is not enough: a tool run launched before both paths exist could find no unit.
    // The wait ends as soon as they appear, after 20 s at the latest.
    QVERIFY(
        QTest::qWaitFor([&] { return QFileInfo::exists(hid) && QFileInfo::exists(audio); }, 20000));
}

void tst_RuvoCtlMeasure::cleanup()
{
    // Null when init() stopped at its directory check, before the process object was made.
    if (m_unit) {
        m_unit->terminate();
        m_unit->waitForFinished(10000);
    }
    // Destroying a QProcess kills a child that ignored the terminate request, so no simulator
    // outlives its test.
    m_unit.reset();
}

// Runs the tool to its end with the given arguments and collects both output streams. It blocks,
// so calls within a test are strictly one after another, and they share the unit's state and the
// configuration directory.
tst_RuvoCtlMeasure::Result tst_RuvoCtlMeasure::ctl(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_files->filePath(QStringLiteral("config")));
    // Rules inherited from the developer's shell could change what Qt logs to the error stream,
    // which the tests search.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice()); // nobody to answer a question
    p.start(m_ctl, args);
    Result r;
    // After 120 s the child is killed and waited for, so that it is gone before p is destroyed;
    // the caller gets the default Result with empty texts.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // exitCode() means nothing after a crash, hence the check of the exit status first.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Compares the tool's complete dump before and after the measurement, so any setting left altered
// by measuring fails the test.
void tst_RuvoCtlMeasure::measuresAndSavesOneOutput()
{
    const Result before = ctl({QStringLiteral("dump")});
    QCOMPARE(before.code, 0);
    const QString file = path(QStringLiteral("fr-tweeter.txt"));
    const Result r =
        ctl({QStringLiteral("measure"), QStringLiteral("4"), QStringLiteral("--file"), file,
             QStringLiteral("--positions"), QStringLiteral("2"), QStringLiteral("--yes")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY2(r.out.contains(QStringLiteral("position 1: good")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("position 2: good")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("average of 2 positions (0 left out)")));
    // Text a room-acoustics program reads: header lines, then frequency, dB and phase.
    QFile text(file);
    QVERIFY(text.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = text.readAll().split('\n');
    // Also guards the fixed indexes 0 and 3 below.
    QVERIFY(lines.size() > 100);
    QCOMPARE(lines[0], QByteArray("* RUVO measurement of output 4"));
    QVERIFY(lines[3].split(' ').size() == 3);
    // The recordings take the base name of the --file argument plus the position number, one for
    // each of the two positions.
    for (const char* wav : {"fr-tweeter-1.wav", "fr-tweeter-2.wav"}) {
        QFile f(path(QLatin1String(wav)));
        QVERIFY2(f.open(QIODevice::ReadOnly), wav);
        QVERIFY(f.read(4) == "RIFF");
    }
    // The unit gave back what it held.
    const Result after = ctl({QStringLiteral("dump")});
    QCOMPARE(after.out, before.out);
}

// Each row gives the arguments after "measure", the expected exit code and a piece of the expected
// error text.
void tst_RuvoCtlMeasure::refuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such output")
        << QStringList{QStringLiteral("17")} << 2 << QStringLiteral("OUT must be 1..16");
    // Standard input is the null device in ctl(), so a run over several positions cannot prompt
    // between them.
    QTest::newRow("positions without anyone to ask")
        << QStringList{QStringLiteral("2"), QStringLiteral("--positions"), QStringLiteral("3")} << 6
        << QStringLiteral("add --yes");
    QTest::newRow("no such microphone") << QStringList{QStringLiteral("2"), QStringLiteral("--mic"),
                                                       QStringLiteral("virtual:X:mic")}
                                        << 3 << QStringLiteral("no audio device virtual:X:mic");
    // The line is wired to the AUX input: on another source the car stays silent.
    QTest::newRow("nothing heard")
        << QStringList{QStringLiteral("2"), QStringLiteral("--input"), QStringLiteral("0")} << 1
        << QStringLiteral("no usable recording of output 2");
}

void tst_RuvoCtlMeasure::refuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, reason);
    const Result r = ctl(QStringList{QStringLiteral("measure")} + args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
}

namespace {
// The mean level of a saved response text ("freq dB phase" lines) between lo and hi Hz.
double meanDb(const QString& file, double lo, double hi)
{
    // Header and blank lines drop out because their first two columns do not both parse as
    // numbers. An unreadable file or an empty band gives NaN, which fails every "< 0.2" comparison
    // in the caller instead of passing as 0 dB.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nan("");
    double sum = 0;
    int n = 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> cols = line.simplified().split(' ');
        bool ok1 = false, ok2 = false;
        const double hz = cols.value(0).toDouble(&ok1);
        const double db = cols.value(1).toDouble(&ok2);
        if (ok1 && ok2 && hz >= lo && hz <= hi) {
            sum += db;
            ++n;
        }
    }
    return n ? sum / n : std::nan("");
}
} // namespace

void tst_RuvoCtlMeasure::calibrationFile()
{
    auto write = [this](const char* name, const QByteArray& text) {
        QFile f(path(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return f.fileName();
    };
    // Refused before anything is played: exit 5, naming the file and the line.
    const QString bad = write("bad.txt", "SERNO: 1\n20 0\n1000 loud\n");
    Result r =
        ctl({QStringLiteral("measure"), QStringLiteral("4"), QStringLiteral("--calibration"), bad});
    QCOMPARE(r.code, 5);
    QVERIFY2(r.err.contains(QStringLiteral("bad.txt")) && r.err.contains(QStringLiteral("Line 3")),
             qPrintable(r.err));
    r = ctl({QStringLiteral("measure"), QStringLiteral("4"), QStringLiteral("--calibration"),
             path(QStringLiteral("missing.txt"))});
    QCOMPARE(r.code, 5);
    QVERIFY2(r.err.contains(QStringLiteral("missing.txt")), qPrintable(r.err));

    // A microphone that reads 6 dB high above 5 kHz: that much less is measured there.
    const QString cal = write("mic.txt", "Sens Factor =.58440dB, SERNO: 7012345\n"
                                         "20 0\n4999 0\n5000 6\n20000 6\n");
    const QString plain = path(QStringLiteral("plain.txt"));
    const QString calibrated = path(QStringLiteral("calibrated.txt"));
    // The reference run without calibration; a single position needs no --yes.
    r = ctl({QStringLiteral("measure"), QStringLiteral("4"), QStringLiteral("--file"), plain});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = ctl({QStringLiteral("measure"), QStringLiteral("4"), QStringLiteral("--file"), calibrated,
             QStringLiteral("--calibration"), cal});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Subtracting the plain run cancels the car's own response and leaves the calibration's
    // effect. Both bands keep clear of the step between 4999 and 5000 Hz.
    const double below = meanDb(calibrated, 2500, 4000) - meanDb(plain, 2500, 4000);
    const double above = meanDb(calibrated, 7000, 14000) - meanDb(plain, 7000, 14000);
    QVERIFY2(std::abs(below) < 0.2, qPrintable(QString::number(below)));
    // The expected difference is -6 dB: a result of -5.9 gives 0.1 here and passes, while a
    // correction applied with the wrong sign would give about 12.
    QVERIFY2(std::abs(above + 6) < 0.2, qPrintable(QString::number(above)));
}

QTEST_GUILESS_MAIN(tst_RuvoCtlMeasure)
#include "tst_ruvoctlmeasure.moc"
