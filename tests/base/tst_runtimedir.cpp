// The private runtime directory the programs make without XDG_RUNTIME_DIR.

#include "instancenames.h"
#include "runtimedir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

// Checks which directory RuntimeDir::path() picks and that InstanceNames::socketPath() follows it.
// Before each test, init() saves two environment variables, unsets XDG_RUNTIME_DIR and points
// TMPDIR at a fresh temporary directory; cleanup() puts the saved values back. On Unix the
// fallback is then expected at "ruvo-" plus the effective user id inside that directory, with mode
// 0700. If that name is already taken by something unsuitable, the path must come back empty, with
// a warning.
class tst_RuntimeDir : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void xdgRuntimeDirIsUsed();
    void ownDirectoryIsPrivate();
    void foreignOrOpenDirectoryIsRefused_data();
    void foreignOrOpenDirectoryIsRefused();

private:
    QByteArray m_xdg;
    QByteArray m_tmp;
    // Held until the next init() replaces it or the test object goes; the directory is deleted
    // with it.
    std::unique_ptr<QTemporaryDir> m_base;
};

void tst_RuntimeDir::init()
{
    // Saved before anything below changes them, since the environment belongs to the whole process
    // and outlasts a test.
    m_xdg = qgetenv("XDG_RUNTIME_DIR");
    m_tmp = qgetenv("TMPDIR");
    m_base = std::make_unique<QTemporaryDir>();
    QVERIFY(m_base->isValid());
    qunsetenv("XDG_RUNTIME_DIR");
    // QDir::tempPath() reads TMPDIR on Unix, so this moves the fallback away from the real
    // temporary directory.
    qputenv("TMPDIR", QFile::encodeName(m_base->path()));
}

void tst_RuntimeDir::cleanup()
{
    // qgetenv gives an empty array for an unset variable, so an empty value is restored by
    // unsetting.
    if (m_xdg.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", m_xdg);
    if (m_tmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_tmp);
}

void tst_RuntimeDir::xdgRuntimeDirIsUsed()
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_base->path()));
    QCOMPARE(RuntimeDir::path(), m_base->path());
    QCOMPARE(InstanceNames::socketPath(QStringLiteral("RUVO")),
             QDir(m_base->path()).filePath(QStringLiteral("RUVO")));
}

void tst_RuntimeDir::ownDirectoryIsPrivate()
{
#ifdef Q_OS_UNIX
    const QString expected =
        QDir(m_base->path()).filePath(QStringLiteral("ruvo-%1").arg(::geteuid()));
    ::umask(022); // a permissive umask must not leak into the mode
    QCOMPARE(RuntimeDir::path(), expected);
    struct stat st
    {
    };
    // lstat does not follow links, so a link in place of the directory would fail the S_ISDIR
    // check.
    QCOMPARE(::lstat(QFile::encodeName(expected).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    // The mask leaves the nine permission bits; 0700 means that group and others have none.
    QCOMPARE(int(st.st_mode & 0777), 0700);
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(InstanceNames::socketPath(QStringLiteral("ruvoctl")),
             QDir(expected).filePath(QStringLiteral("ruvoctl")));
#else
    QSKIP("the per-user locations of this platform are private already");
#endif
}

void tst_RuntimeDir::foreignOrOpenDirectoryIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("open to others") << QStringLiteral("mode 0777");
    QTest::newRow("a link to another directory") << QStringLiteral("link");
    QTest::newRow("a plain file") << QStringLiteral("file");
}

void tst_RuntimeDir::foreignOrOpenDirectoryIsRefused()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    // Someone made the name first.
    const QString name = QDir(m_base->path()).filePath(QStringLiteral("ruvo-%1").arg(::geteuid()));
    const QByteArray path = QFile::encodeName(name);
    if (kind == QLatin1String("mode 0777")) {
        QCOMPARE(::mkdir(path.constData(), 0700), 0);
        // mkdir filters its mode through the umask: with 022, a request for 0777 would give 0755.
        // chmod sets the exact bits.
        QCOMPARE(::chmod(path.constData(), 0777), 0);
    } else if (kind == QLatin1String("link")) {
        QTemporaryDir target;
        QCOMPARE(::symlink(QFile::encodeName(target.path()).constData(), path.constData()), 0);
    } else {
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Each call swallows one matching warning, and the test fails if none arrives. path() and
    // socketPath() are each expected to warn, hence the second call below.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^runtime directory: ")));
    QCOMPARE(RuntimeDir::path(), QString());
    // The sockets go elsewhere, never under the name taken.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^runtime directory: ")));
    QVERIFY(!InstanceNames::socketPath(QStringLiteral("RUVO")).startsWith(name));
#else
    QSKIP("the per-user locations of this platform are private already");
#endif
}

QTEST_GUILESS_MAIN(tst_RuntimeDir)
#include "tst_runtimedir.moc"
