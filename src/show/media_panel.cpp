#include "show/media_panel.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "flash/flash_host.h"
#include "flash/ruffle_files.h"
#include "flash/swf_format.h"
#include "platform/media_types.h"
#include "render/geometry.h"
#include "sound/media_files.h"
#include "sound/mpv_player.h"
#include "sound/video_item_player.h"

namespace ss {
namespace {

bool HasItemsOf(const Package& package, ItemKind kind) {
    return std::any_of(package.ItemTable.begin(), package.ItemTable.end(),
                       [kind](const ItemRecord& item) { return ItemKindOf(item.Extension) == kind; });
}

}  // namespace

MediaPanel::MediaPanel(QWidget& window, const QSize& area, const Package& package, const Settings& settings,
                       RandomSource& random)
    : area_(area),
      package_(package),
      settings_(settings),
      random_(random),
      panel_(std::make_unique<QWidget>(&window)) {
    panel_->setObjectName(QStringLiteral("PanelDisplay"));
    // A window of its own: mpv draws into it, and it covers the picture below.
    panel_->setAttribute(Qt::WA_NativeWindow);
    panel_->setAutoFillBackground(true);
    QPalette black = panel_->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel_->setPalette(black);
    panel_->setEnabled(false);
    panel_->hide();

    flashTimer_.setInterval(FlashTimerIntervalMs);
    connect(&flashTimer_, &QTimer::timeout, this, &MediaPanel::FlashTimerTimer);

    if (HasItemsOf(package, ItemKind::Video)) {
        videoPlayer_ = std::make_unique<MpvPlayer>(MpvPlayer::Kind::Video);
        video_ = std::make_unique<VideoItemPlayer>(*videoPlayer_);
    }
    // The control file in the package only says that the author used Flash; nothing
    // of it is written or run.
    if (package.Header.FlashOcxSize > 0 || HasItemsOf(package, ItemKind::FlashMovie)) StartFlashHost();
}

MediaPanel::~MediaPanel() = default;

void MediaPanel::StartFlashHost() {
    const QString problem = FlashHostProblem();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "ssplayer: %s; Flash items are left out\n", qPrintable(problem));
        return;
    }
    // Started hidden now, so the first movie finds the web engine warm.
    flash_ = std::make_unique<FlashHost>(panel_.get());
    auto* layout = new QVBoxLayout(panel_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(flash_.get());
    flash_->hide();
    flash_->SetMuted(settings_.Mute);
    connect(flash_.get(), &FlashHost::MovieFailed, this, [](const QString& reason) {
        std::fprintf(stderr, "ssplayer: the Flash movie cannot play: %s\n", qPrintable(reason));
    });
}

void MediaPanel::Place(int sizeMode, const std::optional<QSize>& natural) {
    panel_->setGeometry(natural ? PlaceMediaPanel(sizeMode, QRect(QPoint(0, 0), *natural), area_, random_)
                                : QRect(QPoint(0, 0), area_));
    panel_->raise();
    panel_->show();
}

bool MediaPanel::PlayVideo(const std::string& file, int sizeMode, std::function<void()> onFinished) {
    if (!video_) return false;
    const std::optional<QSize> natural = video_->Open(file, package_.Header.MuteVideoSound);
    if (!natural) return false;
    panel_->setEnabled(false);
    Place(sizeMode, *natural);
    video_->Play(panel_->winId(), package_.Header.ItemCount == 1, [this, onFinished = std::move(onFinished)] {
        // The taskbar the original hid around this close does not exist here.
        panel_->hide();
        onFinished();
    });
    return true;
}

bool MediaPanel::VideoPlaying() const { return video_ && video_->Playing(); }

std::optional<FlashItemPlan> MediaPanel::PlayFlash(const std::string& file, int sizeMode, int duration) {
    if (!flash_) {
        RemoveFile(file);
        return std::nullopt;
    }
    flashFile_ = file;
    flash_->SetMovie(QString::fromStdString(file));
    flash_->show();
    // Otherwise the movie takes its own input, as its buttons expect.
    panel_->setEnabled(!settings_.ExitMouseMove);
    // A header that cannot be read gives the movie the whole area.
    std::optional<QSize> natural;
    if (const std::optional<SwfFrameSize> frame = ReadSwfFrameSize(file)) natural = QSize(frame->Width, frame->Height);
    Place(sizeMode, natural);
    flashPlaying_ = true;
    const FlashItemPlan plan = flashItem_.Begin(duration, settings_.Seconds, flash_->EndObservable());
    if (plan.WatchEnd) flashTimer_.start();
    flash_->Play();
    return plan;
}

void MediaPanel::FlashTimerTimer() {
    if (flashPlaying_ && flashItem_.Tick(flash_->IsPlaying()) && OnFlashEnded) OnFlashEnded();
}

void MediaPanel::CloseAndStopFlash() {
    if (flash_) {
        flash_->Stop();
        flash_->SetPlaying(false);
        flash_->hide();
        flash_->SetMovie(QStringLiteral("none"));
    }
    // The host holds the movie in memory from the moment it was set.
    RemoveFile(flashFile_);
    flashFile_.clear();
    panel_->hide();
    flashPlaying_ = false;
    flashTimer_.stop();
    flashItem_.Close();
}

void MediaPanel::Finish() {
    if (video_) video_->Finish();
    if (flashPlaying_) CloseAndStopFlash();
}

}  // namespace ss
