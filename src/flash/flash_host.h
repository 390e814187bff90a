// A widget that plays one Flash movie at a time in the web build of an open
// Flash player, filling the widget. Make one when the show starts (when it has
// Flash items) and reuse it for every movie: the first movie pays for starting
// the web engine, later ones only for loading.
//
// Control as the show expects it: Movie (a file path; "none" closes), Play,
// Stop, Playing, IsPlaying. IsPlaying follows the movie's timeline, not the
// player: see FlashEndWatch for when a movie counts as stopped.
//
// Needs RegisterFlashScheme() before the application object exists, and an
// empty FlashHostProblem().
#pragma once

#include "flash/flash_end_watch.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QWebEngineProfile;
class QWebEngineView;

namespace ss {

class FlashPage;
class FlashSchemeHandler;

class FlashHost : public QWidget {
    Q_OBJECT
public:
    explicit FlashHost(QWidget* parent = nullptr);
    ~FlashHost() override;

    // Loads the movie file at `path` and lets it play; "none" (or empty) closes
    // the current movie. A file that is not a movie leaves nothing playing.
    void SetMovie(const QString& path);
    QString Movie() const { return movie_; }

    void Play();
    void Stop();
    bool Playing() const { return playing_; }
    void SetPlaying(bool playing) { playing ? Play() : Stop(); }
    bool IsPlaying() const;

    // Sound: volume 0..1, muted overrides it.
    void SetVolume(double volume);
    void SetMuted(bool muted);

    // False for a movie whose end cannot be seen (ActionScript 3): it plays
    // until closed. Feeds PlanFlashItem's endObservable.
    bool EndObservable() const { return endObservable_; }

    bool PageReady() const { return pageReady_; }
    std::optional<int> LastFrame() const { return watch_.LastFrame(); }

signals:
    void FrameReported(int frame);
    // The movie cannot be played (not a movie, the player refused it, the web
    // engine's process ended); the reason is one line.
    void MovieFailed(const QString& reason);
    void PageLoaded(bool ok);

private:
    void LoadPage();
    void RunScript(const QString& script);
    void OnConsoleLine(const QString& line);
    void ApplyVolume();
    void ForgetMovie();
    int64_t Now() const { return clock_.elapsed(); }

    QWebEngineProfile* profile_ = nullptr;
    FlashSchemeHandler* scheme_ = nullptr;
    FlashPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QElapsedTimer clock_;
    FlashEndWatch watch_;
    QString movie_ = QStringLiteral("none");
    bool playing_ = false;
    bool hasMovie_ = false;  // a movie was handed to the player
    int movieSerial_ = 0;
    bool endObservable_ = true;
    bool pageReady_ = false;
    QStringList pendingScripts_;
    double volume_ = 1.0;
    bool muted_ = false;
};

}  // namespace ss
