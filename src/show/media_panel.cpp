#include "show/media_panel.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "flash/flash_player.h"
#include "flash/flash_plugin_loader.h"
#include "flash/swf_format.h"
#include "platform/media_types.h"
#include "platform/warn.h"
#include "platform/x11_display.h"
#include "render/geometry.h"
#include "sound/media_files.h"
#include "sound/media_plugin_loader.h"
#include "sound/video_item_player.h"

namespace ss {
namespace {

bool HasItemsOf(const Package& package, ItemKind kind) {
    return std::any_of(
        package.ItemTable.begin(), package.ItemTable.end(),
        [kind](const ItemRecord& item) { return ItemKindOf(item.Extension) == kind; });
}

}  // namespace

bool NeedsFlashHost(const Package& package) { return HasItemsOf(package, ItemKind::FlashMovie); }
bool HasVideoItems(const Package& package) { return HasItemsOf(package, ItemKind::Video); }

MediaPanel::MediaPanel(QWidget& window, const QSize& area, const Package& package,
                       const Settings& settings, RandomSource& random)
    : window_(window),
      area_(area),
      package_(package),
      settings_(settings),
      random_(random),
      panel_(std::make_unique<QWidget>(&window)) {
    panel_->setObjectName(QStringLiteral("PanelDisplay"));
    panel_->setAutoFillBackground(true);
    QPalette black = panel_->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel_->setPalette(black);
    panel_->setEnabled(false);
    panel_->hide();
    window.installEventFilter(this);

    flashEndWatch_.setInterval(FlashEndWatchIntervalMs);
    connect(&flashEndWatch_, &QTimer::timeout, this, &MediaPanel::CheckFlashEnd);

    videoWanted_ = HasVideoItems(package);
    // The control file in the package is neither written nor run, and without Flash
    // items there is nothing to warm the host up for.
    flashWanted_ = NeedsFlashHost(package);
}

MediaPanel::~MediaPanel() = default;

void MediaPanel::StartFlashHost() {
    if (!std::exchange(flashWanted_, false)) return;
    QString problem;
    FlashPlugin* plugin = PreparedFlashHost(problem);
    if (!plugin) {
        Warn("%s; Flash items are left out", qPrintable(problem));
        return;
    }
    // Started hidden, ahead of the movies. It is no child of the panel: the web view
    // draws through OpenGL, which the show window sets up for it, while the panel's
    // own X window (for mpv) could not.
    flash_ = plugin->CreatePlayer(&window_);
    flash_->hide();
    flash_->SetMuted(settings_.Mute);
    flash_->OnMovieFailed = [this](const QString& reason) { FlashFailed(reason); };
    flash_->OnFirstFrameDrawn = [this] {
        if (flashPlaying_ && OnFlashDrawn) OnFlashDrawn();
    };
}

void MediaPanel::FlashFailed(const QString& reason) {
    Warn("the Flash movie cannot play: %s", qPrintable(reason));
    flashFailed_ = true;
    if (!flashPlaying_) return;
    // Whatever its Duration: a movie that never comes leaves no empty panel behind.
    QTimer::singleShot(0, this, [this, serial = flashSerial_] {
        if (flashPlaying_ && serial == flashSerial_ && OnFlashEnded) OnFlashEnded();
    });
}

void MediaPanel::Place(QWidget& surface, int sizeMode, const std::optional<QSize>& natural) {
    surface.setGeometry(
        natural ? PlaceMediaPanel(sizeMode, QRect(QPoint(0, 0), *natural), area_, random_)
                : QRect(QPoint(0, 0), area_));
    waiting_ = &surface;
    if (window_.isVisible()) Reveal();
}

bool MediaPanel::PlayVideo(const std::string& file, int sizeMode,
                           std::function<void()> onFinished) {
    if (VideoPlayer() == nullptr) return false;
    const std::optional<QSize> natural =
        video_->Open(file, package_.Header.MuteVideoSound, sizeMode == kStretchToFrame);
    if (!natural) return false;
    videoFinished_ = std::move(onFinished);
    // The show's first item comes before the window is on screen: the video
    // starts once the panel is.
    videoWaits_ = true;
    Place(*panel_, sizeMode, *natural);
    return true;
}

void MediaPanel::StartVideo() {
    videoWaits_ = false;
    const WId panel = panel_->winId();
    SyncX11();
    video_->Play(panel, package_.Header.ItemCount == 1, [this] {
        // No taskbar to hide around the close: the show window covers everything.
        panel_->hide();
        videoFinished_();
    });
}

bool MediaPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show && waiting_ != nullptr) {
        // After the window's own set-up has run: Qt may make its X window anew
        // while showing it, and a child window made before would be lost.
        QTimer::singleShot(0, this, [this] {
            if (waiting_ != nullptr) Reveal();
        });
    }
    return false;
}

void MediaPanel::Reveal() {
    QWidget* surface = std::exchange(waiting_, nullptr);
    // The panel's X window is made only now that the show window's is final.
    if (surface == panel_.get()) panel_->setAttribute(Qt::WA_NativeWindow);
    surface->raise();
    surface->show();
    // The movie takes the keys from its start, not only after a click into it.
    if (surface == flash_.get() && flash_->isEnabled()) flash_->setFocus();
    if (surface == panel_.get() && videoWaits_) StartVideo();
}

VideoItemPlayer* MediaPanel::VideoPlayer() {
    if (!video_ && std::exchange(videoWanted_, false)) {
        videoPlayer_ = CreateMediaPlayer(MediaKind::Video);
        if (videoPlayer_) video_ = std::make_unique<VideoItemPlayer>(*videoPlayer_);
    }
    return video_.get();
}

bool MediaPanel::VideoPlaying() const { return videoWaits_ || (video_ && video_->Playing()); }

std::optional<FlashItemPlan> MediaPanel::PlayFlash(const std::string& file, int sizeMode,
                                                   int duration) {
    StartFlashHost();
    if (!flash_) {
        RemoveFile(file);
        return std::nullopt;
    }
    flashFile_ = file;
    flashFailed_ = false;
    flash_->SetMovie(QString::fromStdString(file));
    if (flashFailed_) {
        RemoveFile(file);
        flashFile_.clear();
        return std::nullopt;
    }
    // Otherwise the movie takes its own input, as its buttons expect.
    flash_->setEnabled(!settings_.ExitMouseMove);
    // A header that cannot be read gives the movie the whole area.
    std::optional<QSize> natural;
    if (const std::optional<SwfFrameSize> frame = ReadSwfFrameSize(file))
        natural = QSize(frame->Width, frame->Height);
    Place(*flash_, sizeMode, natural);
    flashPlaying_ = true;
    ++flashSerial_;
    const FlashItemPlan plan = flashItem_.Begin(duration, settings_.Seconds);
    if (plan.WatchEnd) flashEndWatch_.start();
    flash_->Play();
    return plan;
}

void MediaPanel::CheckFlashEnd() {
    if (flashPlaying_ && flashItem_.Tick(flash_->TimelineRunning()) && OnFlashEnded) OnFlashEnded();
}

void MediaPanel::CloseAndStopFlash() {
    if (flash_) {
        flash_->Stop();
        flash_->hide();
        flash_->SetMovie(QStringLiteral("none"));
    }
    // The host holds the movie in memory from the moment it was set.
    RemoveFile(flashFile_);
    flashFile_.clear();
    if (waiting_ == flash_.get()) waiting_ = nullptr;
    flashPlaying_ = false;
    flashEndWatch_.stop();
    flashItem_.Close();
}

void MediaPanel::Finish() {
    videoWaits_ = false;
    waiting_ = nullptr;
    if (video_) video_->Finish();
    if (flashPlaying_) CloseAndStopFlash();
}

}  // namespace ss
