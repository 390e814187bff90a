#include "xvfb_session.h"

#include <QFile>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace ss::e2e {

XvfbSession::XvfbSession(int width, int height) {
    const QString screen = QStringLiteral("%1x%2x24").arg(width).arg(height);
    for (int number = 90 + std::rand() % 50; number < 200; ++number) {
        // A lock or socket means another server holds the number.
        if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            continue;
        display_ = QStringLiteral(":%1").arg(number);
        server_.start(QStringLiteral("Xvfb"), {display_, QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        server_.waitForStarted();
        for (int wait = 0; wait < 100 && server_.state() == QProcess::Running; ++wait) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
                qputenv("DISPLAY", display_.toLocal8Bit());
                qputenv("QT_QPA_PLATFORM", "xcb");
                QThread::msleep(100);
                return;
            }
            QThread::msleep(50);
        }
        server_.kill();
        server_.waitForFinished();
    }
    std::fprintf(stderr, "could not start Xvfb\n");
    std::abort();
}

XvfbSession::~XvfbSession() {
    server_.terminate();
    server_.waitForFinished(3000);
}

}  // namespace ss::e2e
