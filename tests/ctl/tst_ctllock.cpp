// The lock that keeps two ruvoctl runs (and the window) off one unit: two locks in one process
// stand for two runs, in a private runtime directory.

#include "ctllock.h"
#include "instancenames.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

class tst_CtlLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void secondLockIsBusyWhileTheFirstIsHeld();
    void socketLeftByAKilledRunIsTakenOver();
    void oneLockPerUnit();

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
};

void tst_CtlLock::initTestCase()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime->path()));
    QCOMPARE(InstanceNames::socketPath(QLatin1String(InstanceNames::Ctl)),
             m_runtime->filePath(QStringLiteral("ruvoctl")));
}

void tst_CtlLock::secondLockIsBusyWhileTheFirstIsHeld()
{
    const QString socket = InstanceNames::socketPath(QLatin1String(InstanceNames::Ctl));
    QString reason;
    {
        CtlLock first;
        QVERIFY2(first.acquire(&reason), qPrintable(reason));
        CtlLock second;
        QVERIFY(!second.acquire(&reason));
        QVERIFY2(reason.startsWith(QStringLiteral("another ruvoctl is working")),
                 qPrintable(reason));
        // The refused run left the first one's socket where the window looks for it.
        QVERIFY(CtlLock::answers(socket));
    }
    QVERIFY(!QFileInfo::exists(socket));
    CtlLock after;
    QVERIFY2(after.acquire(&reason), qPrintable(reason));
}

void tst_CtlLock::socketLeftByAKilledRunIsTakenOver()
{
#ifndef Q_OS_UNIX
    QSKIP("a socket file outlives its server on Unix only");
#else
    const QString socket = InstanceNames::socketPath(QLatin1String(InstanceNames::Ctl));
    // A socket bound and never removed, as a run killed while it worked leaves it.
    const QByteArray name = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QVERIFY(size_t(name.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    QCOMPARE(bound, 0);
    QVERIFY(QFileInfo::exists(socket));
    QVERIFY(!CtlLock::answers(socket));

    CtlLock lock;
    QString reason;
    QVERIFY2(lock.acquire(&reason), qPrintable(reason));
    QVERIFY(CtlLock::answers(socket));
#endif
}

void tst_CtlLock::oneLockPerUnit()
{
    QString reason;
    CtlLock first;
    QVERIFY2(first.acquire({QStringLiteral("A-1")}, &reason), qPrintable(reason));
    // Another unit: free.
    CtlLock other;
    QVERIFY2(other.acquire({QStringLiteral("B-2")}, &reason), qPrintable(reason));
    // A run that may touch both units is refused, and keeps neither.
    CtlLock both;
    QVERIFY(!both.acquire({QStringLiteral("A-1"), QStringLiteral("C-3")}, &reason));
    QVERIFY(reason.startsWith(QStringLiteral("another ruvoctl is working")));
    QVERIFY(!QFileInfo::exists(InstanceNames::ctlSocketPath(QStringLiteral("C-3"))));
    // The name carries the serial as hex: no serial reaches another path.
    QCOMPARE(InstanceNames::ctlSocketPath(QStringLiteral("../x")),
             m_runtime->filePath(QStringLiteral("ruvoctl-2E2E2F78")));
    // The window finds each unit's socket.
    const QStringList paths = InstanceNames::ctlSocketPaths();
    QVERIFY(paths.contains(InstanceNames::ctlSocketPath(QStringLiteral("A-1"))));
    QVERIFY(paths.contains(InstanceNames::ctlSocketPath(QStringLiteral("B-2"))));
}

QTEST_GUILESS_MAIN(tst_CtlLock)
#include "tst_ctllock.moc"
