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

// Declares `count` monitors side by side over the screen, as a user's xrandr would.
void SetMonitors(int width, int height, int count) {
    const int each = width / count;
    for (int i = 0; i < count; ++i) {
        // The first takes the screen's output, which ends the server's own monitor
        // covering the whole screen.
        const QString geometry =
            QStringLiteral("%1/%2x%3/%4+%5+0").arg(each).arg(each / 4).arg(height).arg(height / 4).arg(i * each);
        QProcess xrandr;
        xrandr.setProcessChannelMode(QProcess::ForwardedErrorChannel);  // it talks on stdout
        xrandr.start(QStringLiteral("xrandr"),
                     {QStringLiteral("--setmonitor"), QStringLiteral("E2E%1").arg(i), geometry,
                      i == 0 ? QStringLiteral("screen") : QStringLiteral("none")});
        if (!xrandr.waitForFinished() || xrandr.exitCode() != 0) Fail("xrandr --setmonitor failed");
    }
}

}  // namespace

XvfbSession::XvfbSession(int width, int height, int monitors) {
    // The server picks a free display number itself and writes it to the pipe
    // once it accepts connections, so tests running side by side never share one.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) Fail("no pipe");
    QStringList arguments = {QStringLiteral("-displayfd"), QString::number(pipeFds[1]),
                             QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("%1x%2x24").arg(width).arg(height),
                             QStringLiteral("-nolisten"), QStringLiteral("tcp")};
    // Declared monitors last only until the server resets, when its last client leaves.
    if (monitors > 1) arguments << QStringLiteral("-noreset");
    server_.start(QStringLiteral("Xvfb"), arguments);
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
    if (monitors > 1) SetMonitors(width, height, monitors);
}

XvfbSession::~XvfbSession() {
    server_.terminate();
    server_.waitForFinished(3000);
}

}  // namespace ss::e2e
