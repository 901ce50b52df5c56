#include "qsingleapplication.h"

#include "instancenames.h"
#include "ruvoversion.h"

#include <QDir>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTimer>

namespace {
constexpr int ConnectWaitMs = 500;
}

QSingleApplication::QSingleApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("RUVO"));
    setApplicationVersion(QStringLiteral(RUVO_VERSION));
    // The title bar and task bar show it; on Wayland the compositor takes the icon from the
    // desktop entry named here.
    setWindowIcon(QIcon(QStringLiteral(":/Resource/Image/appicon.png")));
    setDesktopFileName(QStringLiteral("org.ruvo.RUVO"));
    const QString name = serverName();

    {
        QLocalSocket socket;
        socket.connectToServer(name, QIODevice::ReadWrite);
        if (socket.waitForConnected(ConnectWaitMs)) {
            m_isRunning = true;
            return;
        }
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &QSingleApplication::newLocalConnection);
    if (!m_server->listen(name)) {
        // A socket left behind by a crashed copy: nobody answered on it above.
        if (m_server->serverError() == QAbstractSocket::AddressInUseError &&
            QLocalServer::removeServer(name)) {
            if (!m_server->listen(name))
                qWarning("QSingleApplication: cannot listen on %s: %s", qPrintable(name),
                         qPrintable(m_server->errorString()));
        }
    }

    // Looked at only after this copy listens: the tool does it the other way round (listens,
    // then looks here), so of two starting together at least one sees the other.
    // The tool listens once per unit it works on.
    for (const QString& path : InstanceNames::ctlSocketPaths()) {
        QLocalSocket ctl;
        ctl.connectToServer(path, QIODevice::ReadWrite);
        if (ctl.waitForConnected(ConnectWaitMs)) {
            m_ctlWorking = true;
            break;
        }
    }
}

QString QSingleApplication::serverName()
{
    // The private runtime directory (mode 0700, the user's own; see InstanceNames).
    const QString app = applicationName().isEmpty() ? QStringLiteral("RUVO") : applicationName();
    return InstanceNames::socketPath(app);
}

void QSingleApplication::newLocalConnection()
{
    // Another copy only wanted to know that this one runs.
    if (QLocalSocket* s = m_server->nextPendingConnection())
        s->deleteLater();
}

DelayCloser::DelayCloser(QObject* parent, Reason reason)
    : QObject(parent)
    , m_reason(reason)
{
    QTimer::singleShot(100, this, &DelayCloser::check);
}

void DelayCloser::check()
{
    const QString text =
        m_reason == CtlWorking
            ? tr("ruvoctl is working on the DSP. Please start RUVO again when it has finished.")
            : tr("The program has been opened, please check!");
    QMessageBox::warning(nullptr, tr("Warning!!!"), text, QMessageBox::Ok);
    QCoreApplication::quit();
}
