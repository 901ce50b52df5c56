#include "ctllock.h"

#include "instancenames.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace {
// As long as the window waits for an answer on its own socket.
constexpr int ConnectWaitMs = 500;
} // namespace

CtlLock::CtlLock() = default;

CtlLock::~CtlLock()
{
    delete m_server;
}

bool CtlLock::answers(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath, QIODevice::ReadWrite);
    return socket.waitForConnected(ConnectWaitMs);
}

bool CtlLock::acquire(QString* reason)
{
    const QString ctl = InstanceNames::socketPath(QLatin1String(InstanceNames::Ctl));
    const QString busy = QStringLiteral("another ruvoctl is working on the unit; try again when "
                                        "it has finished");
    if (answers(ctl)) {
        *reason = busy;
        return false;
    }
    m_server = new QLocalServer;
    // No access options: with them the server is bound elsewhere and renamed onto the name,
    // which replaces a socket another copy listens on instead of failing. The runtime
    // directory is the user's own.
    m_server->setSocketOptions(QLocalServer::NoOptions);
    // Connections only tell that this one runs; they are dropped at once.
    QObject::connect(m_server, &QLocalServer::newConnection, m_server, [this] {
        while (QLocalSocket* s = m_server->nextPendingConnection())
            s->deleteLater();
    });
    if (!m_server->listen(ctl)) {
        // Another copy may have started listening since the look above.
        if (answers(ctl)) {
            *reason = busy;
            delete m_server;
            m_server = nullptr;
            return false;
        }
        // A socket left behind by a copy that was killed: in use, yet nobody answers.
        const bool stale = m_server->serverError() == QAbstractSocket::AddressInUseError;
        if (!stale || !QLocalServer::removeServer(ctl) || !m_server->listen(ctl)) {
            *reason = QStringLiteral("cannot listen on %1: %2").arg(ctl, m_server->errorString());
            delete m_server;
            m_server = nullptr;
            return false;
        }
    }
    if (answers(InstanceNames::socketPath(QLatin1String(InstanceNames::Window)))) {
        *reason = QStringLiteral("RUVO is running and holds the unit; close it first");
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}
