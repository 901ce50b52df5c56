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
    release();
}

void CtlLock::release()
{
    qDeleteAll(m_servers);
    m_servers.clear();
}

bool CtlLock::answers(const QString& socketPath)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath, QIODevice::ReadWrite);
    return socket.waitForConnected(ConnectWaitMs);
}

bool CtlLock::listenOn(const QString& socket, QString* reason)
{
    const QString busy = QStringLiteral("another ruvoctl is working on the unit; try again when "
                                        "it has finished");
    if (answers(socket)) {
        *reason = busy;
        return false;
    }
    auto* server = new QLocalServer;
    // No access options: with them the server is bound elsewhere and renamed onto the name,
    // which replaces a socket another copy listens on instead of failing. The runtime
    // directory is the user's own.
    server->setSocketOptions(QLocalServer::NoOptions);
    // Connections only tell that this one runs; they are dropped at once.
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* s = server->nextPendingConnection())
            s->deleteLater();
    });
    if (!server->listen(socket)) {
        // Another copy may have started listening since the look above.
        if (answers(socket)) {
            *reason = busy;
            delete server;
            return false;
        }
        // A socket left behind by a copy that was killed: in use, yet nobody answers.
        const bool stale = server->serverError() == QAbstractSocket::AddressInUseError;
        if (!stale || !QLocalServer::removeServer(socket) || !server->listen(socket)) {
            *reason = QStringLiteral("cannot listen on %1: %2").arg(socket, server->errorString());
            delete server;
            return false;
        }
    }
    m_servers << server;
    return true;
}

bool CtlLock::acquire(const QStringList& serials, QString* reason)
{
    for (const QString& serial : serials) {
        if (!listenOn(InstanceNames::ctlSocketPath(serial), reason)) {
            release();
            return false;
        }
    }
    if (answers(InstanceNames::socketPath(QLatin1String(InstanceNames::Window)))) {
        *reason = QStringLiteral("RUVO is running and holds the unit; close it first");
        release();
        return false;
    }
    return true;
}
