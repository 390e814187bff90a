#include "platform/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace ss {
namespace {

int g_signalSocket[2] = {-1, -1};

// Only async-signal-safe work here: the event loop does the rest.
void NotifyEventLoop(int) {
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(g_signalSocket[0], &byte, 1);
}

}  // namespace

void CatchTerminationSignals() {
    if (g_signalSocket[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalSocket) != 0) return;
    struct sigaction action {};
    action.sa_handler = NotifyEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SIGHUP: the terminal the show was started from has closed.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

void FinishOnTerminationSignals(QObject& context, std::function<void()> finish) {
    CatchTerminationSignals();
    if (g_signalSocket[1] < 0) return;
    // A signal that came earlier waits in the socket: the loop sees it at once.
    auto* notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, &context);
    QObject::connect(notifier, &QSocketNotifier::activated, &context,
                     [finished = false, finish = std::move(finish)]() mutable {
                         char byte = 0;
                         // Takes one byte per activation, so a second queued signal activates the
                         // notifier again and reaches the exit branch.
                         [[maybe_unused]] ssize_t got = ::read(g_signalSocket[1], &byte, 1);
                         if (finished) {
                             QCoreApplication::exit(0);
                             return;
                         }
                         finished = true;
                         finish();
                     });
}

}  // namespace ss
