#pragma once

#include <QString>
#include <QStringList>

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
// The command-line tool's socket while it works on the unit with that USB serial number:
// "ruvoctl-" and the serial's UTF-8 bytes in upper-case hex (letters and digits only, so no
// serial can name another path); plain "ruvoctl" for a unit without a serial number.
QString ctlSocketPath(const QString& serial);
// Every socket of the command-line tool in directory(), whichever unit it is for.
QStringList ctlSocketPaths();

} // namespace InstanceNames
