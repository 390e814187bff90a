// The private URL scheme through which the host page gets everything it loads:
// the page itself, the player's files from disk and the current movie from
// memory. Nothing else may be loaded: every other request is blocked.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>

namespace ss {

inline constexpr char FlashSchemeName[] = "ssflash";

// Must run before the application object exists: registers the scheme, asks
// for shared GL contexts, turns the web engine's sandbox off when running as
// root (it cannot start otherwise) and its GPU use off (there may be none), in
// the engine and in the view's scene alike, and OpenGL's shader cache off.
// Costs nothing until a FlashHost is made.
void RegisterFlashScheme();

// ssflash://player/<path>
QUrl FlashUrl(const QString& path);

class FlashSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    FlashSchemeHandler(QString ruffleFolder, QByteArray hostPage, QObject* parent);

    // The movie served at the URL returned, until the next call; an empty movie
    // serves nothing. Each movie gets a URL of its own, so nothing stale is reused.
    QUrl SetMovie(QByteArray bytes);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    QString ruffleFolder_;
    QByteArray hostPage_;
    QByteArray movie_;
    QString moviePath_;
    int movieSerial_ = 0;
};

// Blocks every request that does not stay inside the private scheme.
class LocalOnlyInterceptor : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;
};

}  // namespace ss
