#include "quitsignals.h"

// Systems without POSIX signals end the program through their own session messages, which
// reach the window as a close.
bool QuitSignals::install(QObject* parent, std::function<void()> quit)
{
    (void)parent;
    (void)quit;
    return false;
}
