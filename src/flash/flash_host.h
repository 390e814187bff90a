// The FlashPlayer of the web build of an open Flash player. Make one when the
// show starts (when it has Flash items) and reuse it for every movie: the first
// movie pays for starting the web engine, later ones only for loading.
//
// Needs RegisterFlashScheme() before the application object exists, and an
// empty FlashHostProblem().
#pragma once

#include "flash/flash_end_watch.h"
#include "flash/flash_player.h"
#include "flash/renderer_recycling.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QWebEngineProfile;
class QWebEngineView;

namespace ss {

class FlashPage;
class FlashSchemeHandler;

class FlashHost : public FlashPlayer {
    Q_OBJECT
public:
    explicit FlashHost(QWidget* parent = nullptr, int64_t rendererGrowthLimitBytes =
                                                      RendererRecycling::DefaultGrowthLimitBytes);
    ~FlashHost() override;

    void SetMovie(const QString& path) override;
    QString Movie() const override { return movie_; }

    void Play() override;
    void Stop() override;
    bool PlayerRunning() const override { return playing_; }
    bool TimelineRunning() const override;

    void SetVolume(double volume) override;
    void SetMuted(bool muted) override;

    bool PageReady() const { return pageReady_; }
    qint64 RendererPid() const;
    std::optional<int> LastFrame() const { return watch_.LastFrame(); }

signals:
    void FrameReported(int frame);
    // A trace of the movie's own.
    void Traced(const QString& text);

private:
    void LoadPage();
    void RunScript(const QString& script);
    void OnConsoleLine(const QString& line);
    void ApplyVolume();
    void ForgetMovie();
    void ReportFailure(const QString& reason);
    void RecycleIfGrown();
    int64_t Now() const { return clock_.elapsed(); }

    QWebEngineProfile* profile_ = nullptr;
    FlashSchemeHandler* scheme_ = nullptr;
    FlashPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QElapsedTimer clock_;
    FlashEndWatch watch_;
    QTimer startUp_;  // a movie with no frame on screen by then cannot be played
    RendererRecycling recycling_;
    QString movie_ = QStringLiteral("none");
    bool playing_ = false;
    bool hasMovie_ = false;  // a movie was handed to the player
    int movieSerial_ = 0;
    bool pageReady_ = false;
    QStringList pendingScripts_;
    double volume_ = 1.0;
    bool muted_ = false;
};

}  // namespace ss
