#include "flash/flash_scheme.h"

#include "platform/process_identity.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace ss {

namespace {

constexpr char FlashHost[] = "player";

QByteArray MimeType(const QString& path) {
    if (path.endsWith(QLatin1String(".js"))) return "text/javascript";
    if (path.endsWith(QLatin1String(".wasm"))) return "application/wasm";
    if (path.endsWith(QLatin1String(".swf"))) return "application/x-shockwave-flash";
    if (path.endsWith(QLatin1String(".html"))) return "text/html";
    return "application/octet-stream";
}

void Reply(QWebEngineUrlRequestJob* job, const QString& path, QByteArray bytes) {
    auto* buffer = new QBuffer(job);
    buffer->setData(std::move(bytes));
    job->reply(MimeType(path), buffer);
}

void AppendChromiumFlag(const char* flag) {
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains(flag)) return;
    if (!flags.isEmpty()) flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

}  // namespace

void RegisterFlashScheme() {
    QWebEngineUrlScheme scheme(FlashSchemeName);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (RunningAsRoot()) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    AppendChromiumFlag("--disable-gpu");
    // The audio service runs in the player's own process: a process of its own costs
    // the show's first movie one more start of the engine's helper program.
    AppendChromiumFlag("--disable-features=AudioServiceOutOfProcess");
    // The show writes nothing outside its private folder: OpenGL's shader cache
    // would go to the user's home, found in the password database.
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    // The web engine sets this variable as it starts, when media threads may be reading
    // the environment. Adding a variable reallocates the environment under such a
    // reader; with the variable already there, the engine's write only swaps a value.
    if (!qEnvironmentVariableIsSet("force_s3tc_enable")) qputenv("force_s3tc_enable", "true");
    // The web view's scene is drawn in software too: over the show's raster windows an
    // OpenGL scene fails on every frame, with a warning each time.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

QUrl FlashUrl(const QString& path) {
    QUrl url;
    url.setScheme(QString::fromLatin1(FlashSchemeName));
    url.setHost(QString::fromLatin1(FlashHost));
    url.setPath(path);
    return url;
}

FlashSchemeHandler::FlashSchemeHandler(QString ruffleFolder, QByteArray hostPage, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent),
      ruffleFolder_(std::move(ruffleFolder)),
      hostPage_(std::move(hostPage)) {}

QUrl FlashSchemeHandler::SetMovie(QByteArray bytes) {
    movie_ = std::move(bytes);
    moviePath_ = movie_.isEmpty() ? QString() : QStringLiteral("/movie/%1.swf").arg(++movieSerial_);
    return movie_.isEmpty() ? QUrl() : FlashUrl(moviePath_);
}

void FlashSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    const QString path = url.path();
    if (url.host() != QLatin1String(FlashHost)) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    if (path == QLatin1String("/host.html")) return Reply(job, path, hostPage_);
    if (!moviePath_.isEmpty() && path == moviePath_) return Reply(job, path, movie_);

    // Only plain file names straight inside the player's folder.
    static const QString RufflePrefix = QStringLiteral("/ruffle/");
    const QString name = path.mid(RufflePrefix.size());
    if (path.startsWith(RufflePrefix) && !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
        !name.startsWith(QLatin1Char('.'))) {
        QFile file(QDir(ruffleFolder_).filePath(name));
        if (file.open(QIODevice::ReadOnly)) return Reply(job, path, file.readAll());
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void LocalOnlyInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QString scheme = info.requestUrl().scheme();
    const bool local = scheme == QLatin1String(FlashSchemeName) ||
                       scheme == QLatin1String("data") || scheme == QLatin1String("blob");
    info.block(!local);
}

}  // namespace ss
