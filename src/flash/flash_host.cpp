/*
 * Plays movies in a web page that lives as long as the host. SetMovie prepares the file, hands its
 * bytes to the scheme handler and tells the page by script to load the URL it got back. The page
 * answers through console lines, which feed the end watch, the signals and the callbacks. Scripts
 * issued while the page is loading wait in a queue, and each movie carries a serial number so that
 * late answers about an earlier one are dropped.
 */
#include "flash/flash_host.h"

#include "flash/flash_page.h"
#include "flash/flash_scheme.h"
#include "flash/frame_reports.h"
#include "flash/ruffle_files.h"
#include "platform/process_memory.h"
#include "platform/start_trace.h"

#include <QFile>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace ss {

namespace {

// Backslashes are doubled first; done second, that step would also double the ones put before
// quotes. The text a"b becomes "a\"b".
QString JsString(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Padded to six digits, so 0x3366 becomes "#003366". Without a colour the script gets a bare null,
// not a string.
QString BackgroundArgument(std::optional<uint32_t> rgb) {
    if (!rgb) return QStringLiteral("null");
    return JsString(QStringLiteral("#%1").arg(*rgb, 6, 16, QLatin1Char('0')));
}

}  // namespace

FlashHost::FlashHost(QWidget* parent, int64_t rendererGrowthLimitBytes)
    : FlashPlayer(parent), recycling_(rendererGrowthLimitBytes) {
    MarkStartStage("flash host");
    // Now() reads this clock, so it must run before the watch gets its first time.
    clock_.start();
    // Off the record: nothing of the page is kept on disk.
    profile_ = new QWebEngineProfile(this);
    profile_->setUrlRequestInterceptor(new LocalOnlyInterceptor(profile_));
    scheme_ = new FlashSchemeHandler(FindRuffleFolder(), FlashHostPage(), profile_);
    profile_->installUrlSchemeHandler(FlashSchemeName, scheme_);

    page_ = new FlashPage(profile_, this);
    QWebEngineSettings* settings = page_->settings();
    // A movie has to start, with sound, without anyone having clicked in the page.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    view_ = new QWebEngineView(this);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    startUp_.setSingleShot(true);
    startUp_.setInterval(int(FlashEndWatch::StartUpLimitMs));
    connect(&startUp_, &QTimer::timeout, this, [this] {
        // The movie is forgotten before the report, so a callback that sets another movie at once
        // does not have that one wiped afterwards. The path in movie_ survives ForgetMovie and can
        // still be named.
        ForgetMovie();
        ReportFailure(QStringLiteral("no frame of %1 came on screen within %2 s")
                          .arg(movie_)
                          .arg(FlashEndWatch::StartUpLimitMs / 1000));
    });
    connect(page_, &FlashPage::ConsoleLine, this, &FlashHost::OnConsoleLine);
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        pageReady_ = ok;
        if (ok) {
            MarkStartStage("flash page");
            for (const QString& script : std::as_const(pendingScripts_))
                page_->runJavaScript(script);
            // A movie waiting loads the player's core itself, sooner than an empty one first.
            if (!hasMovie_) page_->runJavaScript(QStringLiteral("ssWarmUp()"));
        }
        // Emptied after a failed load too, so scripts queued for that load are not run by a later
        // one.
        pendingScripts_.clear();
    });
    // The page counts as not ready before the failure is reported, so a movie set from the
    // callback is queued and runs once the reloaded page is there.
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        pageReady_ = false;
        ForgetMovie();
        ReportFailure(QStringLiteral("the web engine's page process ended"));
        LoadPage();
    });
    LoadPage();
}

FlashHost::~FlashHost() {
    // The page must go before the profile it uses.
    delete view_;
    // The view was given this page but does not own it, so it is deleted separately.
    delete page_;
}

void FlashHost::LoadPage() {
    pageReady_ = false;
    page_->load(FlashHostPageUrl());
}

void FlashHost::RunScript(const QString& script) {
    if (pageReady_)
        page_->runJavaScript(script);
    else
        pendingScripts_ << script;
}

// Everything of the previous movie is dropped first, so each early return below leaves no movie
// playing. An empty path and "none" both close the player.
void FlashHost::SetMovie(const QString& path) {
    ForgetMovie();
    // Queued volume scripts go as well, which loses nothing for a new movie, as ssLoad carries the
    // current volume.
    pendingScripts_.clear();
    scheme_->SetMovie({});
    if (path.isEmpty() || path == QLatin1String("none")) {
        movie_ = QStringLiteral("none");
        RunScript(QStringLiteral("ssClose()"));
        RecycleIfGrown();
        return;
    }
    // The show's first movie and a later one, for the start benchmark.
    MarkStartStage(movieSerial_ == 0 ? "flash movie" : "flash movie again");
    movie_ = path;
    QFile file(path);
    std::optional<PreparedMovie> prepared;
    // The size is checked before reading, so an oversized file never fills memory. It ends in the
    // same failure as one that cannot be opened or parsed.
    if (file.open(QIODevice::ReadOnly) && file.size() <= qint64(MaxSwfBodyBytes)) {
        const QByteArray bytes = file.readAll();
        prepared = PrepareMovie(
            {reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())});
    }
    if (!prepared) {
        RunScript(QStringLiteral("ssClose()"));
        ReportFailure(QStringLiteral("%1 is not a Flash movie that can be read").arg(path));
        return;
    }
    const QUrl url = scheme_->SetMovie(QByteArray(
        reinterpret_cast<const char*>(prepared->Bytes.data()), qsizetype(prepared->Bytes.size())));
    // The serial is raised here, and OnConsoleLine compares it with the one in each message. If
    // movie 2 is replaced by movie 3, a late message with serial 2 is ignored.
    RunScript(QStringLiteral("ssLoad(%1, %2, %3, %4)")
                  .arg(++movieSerial_)
                  .arg(JsString(url.toString()), BackgroundArgument(prepared->Background))
                  .arg(muted_ ? 0.0 : volume_));
    watch_.Start(prepared->FrameRate, Now());
    startUp_.start();
    playing_ = true;
    hasMovie_ = true;
}

qint64 FlashHost::RendererPid() const { return page_->renderProcessPid(); }

// Reached only when the player is closed, not between two movies. If the memory use cannot be
// read, the page is kept.
void FlashHost::RecycleIfGrown() {
    // A page on screen must stay; one still loading has nothing to let go.
    if (!pageReady_ || isVisible()) return;
    const std::optional<int64_t> bytes = ProcessAnonymousBytes(page_->renderProcessPid());
    if (!bytes || !recycling_.MovieClosed(*bytes)) return;
    // Discarding ends the page's process; the page comes back in a new one. The
    // engine may refuse (it keeps a page it counts as visible): then it stays as it is.
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Discarded) return;
    // The new process starts without the page's functions, so scripts must queue again until
    // loadFinished.
    pageReady_ = false;
    pendingScripts_.clear();
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
}

void FlashHost::ForgetMovie() {
    watch_.Reset();
    startUp_.stop();
    playing_ = false;
    hasMovie_ = false;
}

void FlashHost::ReportFailure(const QString& reason) {
    if (OnMovieFailed) OnMovieFailed(reason);
}

// Does nothing without a movie or when already playing, so a repeated call does not restart the
// watch's quiet time.
void FlashHost::Play() {
    if (playing_ || !hasMovie_) return;
    RunScript(QStringLiteral("ssPlay()"));
    watch_.Resume(Now());
    playing_ = true;
}

void FlashHost::Stop() {
    if (!playing_) return;
    RunScript(QStringLiteral("ssPause()"));
    watch_.Pause();
    playing_ = false;
}

// Turns false by itself once the movie goes quiet, while PlayerRunning stays true until Stop, a
// failure or another SetMovie.
bool FlashHost::TimelineRunning() const { return watch_.IsPlaying(Now()); }

void FlashHost::SetVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
    ApplyVolume();
}

void FlashHost::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

// Muting sends 0 but leaves volume_ alone, so a volume set while muted takes effect on unmuting.
void FlashHost::ApplyVolume() {
    RunScript(QStringLiteral("ssVolume(%1)").arg(muted_ ? 0.0 : volume_));
}

// Lines that are no page message, carry another serial or come after the movie was forgotten are
// ignored.
void FlashHost::OnConsoleLine(const QString& line) {
    const auto message = ParseFlashPageMessage(line);
    if (!message || message->Serial != movieSerial_ || !hasMovie_) return;
    if (message->Type == FlashPageMessage::Kind::LoadFailed) {
        ForgetMovie();
        ReportFailure(message->Text);
    } else if (message->Type == FlashPageMessage::Kind::Changed) {
        watch_.Changed(Now());
    } else if (message->Type == FlashPageMessage::Kind::Drawn) {
        // The serial is raised before its first use, so the first movie has 1.
        MarkStartStage(message->Serial == 1 ? "flash drawn" : "flash drawn again");
        startUp_.stop();
        watch_.FirstFrameDrawn(Now());
        if (OnFirstFrameDrawn) OnFirstFrameDrawn();
    } else if (const auto frame = ParseFrameReport(message->Text.toStdString())) {
        // A trace that parses as a frame report keeps the watch alive; other text is passed on as
        // the movie's own.
        watch_.FrameReported(*frame, Now());
        emit FrameReported(*frame);
    } else {
        emit Traced(message->Text);
    }
}

}  // namespace ss
