/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of the given function inside the event loop. The
 * handler writes a byte to a pipe; a socket notifier on the read end drains it and calls quit.
 * Pipe and notifier are set up before the handlers, which need a valid descriptor.
 */
#include "quitsignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Self-pipe: the handler only writes one byte, the event loop does the rest.
int s_pipe[2] = {-1, -1};

extern "C" void onQuitSignal(int)
{
    const char c = 1;
    if (::write(s_pipe[1], &c, 1) < 0) {
        // a full pipe already holds a request
    }
}

} // namespace

bool QuitSignals::install(QObject* parent, std::function<void()> quit)
{
    if (s_pipe[0] < 0) {
        if (::pipe(s_pipe) != 0)
            return false;
        // Non-blocking, since the draining loop would otherwise hang once the pipe is empty.
        for (int fd : s_pipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    auto* notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [quit] {
        char buf[16];
        while (::read(s_pipe[0], buf, sizeof buf) > 0) {
        }
        quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    return true;
}
