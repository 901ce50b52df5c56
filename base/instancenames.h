#pragma once

#include <QString>

// The local sockets through which RUVO's programs tell each other that they run: the window
// ("RUVO", one copy at a time) and the command-line tool ("ruvoctl", while it works on a
// unit). Each listens under its name while it runs; the other refuses to touch the DSP while
// it can connect there. Both live in the user's private runtime directory.
namespace InstanceNames {

constexpr const char* Window = "RUVO";
constexpr const char* Ctl = "ruvoctl";

// The full socket name for one of the names above: inside the runtime directory (created by
// Qt with mode 0700), or the plain name where a platform has none.
QString socketPath(const QString& name);

} // namespace InstanceNames
