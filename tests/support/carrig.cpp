/*
 * Builds a virtual car around a simulated unit, either its own or one lent by the test.
 * Construction redirects XDG_RUNTIME_DIR for the whole process, so rigs that overlap must be
 * destroyed last-made first. The server is not started here; the test does that through start().
 */
#include "carrig.h"

#include "virtualaudio_posix.h"

CarRig::CarRig(const dspsim::CarConfig& car, dspsim::Device* unit)
{
    // qgetenv() returns an empty array for an unset variable too, so this flag decides between
    // restoring and unsetting.
    m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    if (!unit) {
        m_ownUnit = std::make_unique<dspsim::Device>(dspsim::DeviceConfig{});
        unit = m_ownUnit.get();
    }
    m_unit = unit;
    m_server = std::make_unique<dspsim::VaudioServer>(*m_unit, car);
    m_server->setSpeed(0);
    std::vector<std::unique_ptr<AudioBackend>> backends;
    backends.push_back(std::make_unique<VirtualAudioBackend>());
    m_audio = std::make_unique<AudioSystem>(std::move(backends));
}

CarRig::~CarRig()
{
    // The server was built on the unit, so it goes before an owned one; a lent unit stays.
    m_audio.reset();
    m_server.reset();
    m_ownUnit.reset();
    if (m_hadRuntime)
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
}

bool CarRig::start(QString* error)
{
    std::string why;
    if (m_server->start(&why))
        return true;
    if (error)
        *error = QString::fromStdString(why);
    return false;
}

QString CarRig::lineId() const
{
    return QStringLiteral("virtual:%1:line").arg(QString::fromStdString(m_unit->serial()));
}

QString CarRig::micId() const
{
    return QStringLiteral("virtual:%1:mic").arg(QString::fromStdString(m_unit->serial()));
}

QString CarRig::socketPath() const
{
    return QString::fromStdString(m_server->socketPath());
}
