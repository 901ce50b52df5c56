#pragma once

#include <QString>

// The local sockets through which RUVO's programs tell each other that they run: the window
// ("RUVO", one copy at a time) and the command-line tool ("ruvoctl", while it works on a
// unit). Each listens under its name while it runs; the other refuses to touch the DSP while
// it can connect there. Both live in the user's private runtime directory.
namespace InstanceNames {

constexpr const char* Window = "RUVO";
constexpr const char* Ctl = "ruvoctl";

// The directory of the sockets: the user's private runtime directory (RuntimeDir), or
// without one a private directory in the user's cache. Empty only when neither can be had.
QString directory();
// The full socket name for one of the names above inside directory(), or the plain name
// when there is none.
QString socketPath(const QString& name);

} // namespace InstanceNames
