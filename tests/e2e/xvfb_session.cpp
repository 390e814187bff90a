#include "xvfb_session.h"

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ss::e2e {
namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "could not start Xvfb: %s\n", what);
    std::abort();
}

}  // namespace

XvfbSession::XvfbSession(int width, int height) {
    // The server picks a free display number itself and writes it to the pipe
    // once it accepts connections, so tests running side by side never share one.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) Fail("no pipe");
    server_.start(
        QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QString::number(pipeFds[1]), QStringLiteral("-screen"),
         QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ::close(pipeFds[1]);
    if (!server_.waitForStarted()) Fail("Xvfb did not run");
    std::string number;
    pollfd ready{pipeFds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&ready, 1, 10000) > 0 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(pipeFds[0]);
    if (number.empty()) Fail("no display number");
    display_ = QStringLiteral(":") + QString::fromStdString(number);
    qputenv("DISPLAY", display_.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

XvfbSession::~XvfbSession() {
    server_.terminate();
    server_.waitForFinished(3000);
}

}  // namespace ss::e2e
