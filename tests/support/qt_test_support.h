// Small helpers for tests that drive Qt: waiting while the event loop runs and
// encoding generated pictures as files a package can carry.
#pragma once

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <string>

namespace ss::test {

// True in a build under AddressSanitizer or ThreadSanitizer, whose slower runs cannot
// keep real-time pacing.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kUnderSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool kUnderSanitizer =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kUnderSanitizer = false;
#endif

// How much longer a wait for something may take: sanitizer builds run several
// times slower, so their runs set SSPLAYER_TEST_WAIT_SCALE. Waits that check
// how long something took must not be scaled.
inline int WaitScale() {
    static const int scale = std::max(1, qEnvironmentVariableIntValue("SSPLAYER_TEST_WAIT_SCALE"));
    return scale;
}

// Serves events until `done` holds or `ms` (scaled) have passed; returns `done()`.
inline bool WaitUntil(const std::function<bool()>& done, int ms) {
    const qint64 limit = qint64(ms) * WaitScale();
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Serves events for `ms`, not scaled: true when `holds()` was true all along. For
// checks that something lasts, whose bound is a time the program itself keeps.
inline bool HoldsFor(const std::function<bool()>& holds, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() <= ms) {
        if (!holds()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return holds();
}

// A PNG file of `image`.
inline std::string Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A PNG file of one solid colour.
inline std::string SolidPng(const QColor& color, QSize size = {32, 24}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return Png(image);
}

}  // namespace ss::test
