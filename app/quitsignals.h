#pragma once

#include <functional>

class QObject;

// Termination requests from outside (a service manager's SIGTERM, Ctrl+C in a terminal, the
// terminal closing) end the program the orderly way: they run quit in the GUI thread, which
// closes the window as its close button does, so devices are closed and the single-instance
// server is taken down. The system specific part lives in quitsignals_<system>.cpp.
namespace QuitSignals {

// Installs the handlers; quit runs from the event loop of the calling (GUI) thread, at most
// once per request. Handlers stay until parent is destroyed. False when none could be
// installed on this system.
bool install(QObject* parent, std::function<void()> quit);

} // namespace QuitSignals
