// The exit banner: a picture the package may carry, shown in a small frameless
// window of its own once the show has closed. A click on the picture opens the
// banner's web address (when it has one) and closes the window; so does the
// close button, without opening anything.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "windows/url_opener.h"

namespace ss {

struct Package;

// The window: the picture's size, centred on a screen of `screen` size (integer division).
QRect ExitBannerRect(QSize picture, QSize screen);
// The largest exit banner file taken for a screen of `screen` size: the screen's
// pixels at 64 bits each, the deepest a picture file stores, and room for its headers.
// A larger one is no banner, and extracting it would hold up the exit.
int64_t MaxExitBannerFileBytes(QSize screen);
// The close button inside a window of `window` size: 21 x 21, 8 pixels below the
// top and 9 pixels left of the right edge.
QRect ExitBannerCloseRect(QSize window);

class ExitBannerWindow final : public QWidget {
    Q_OBJECT
public:
    // A frameless window showing `picture`; `url` may be empty (nothing to open).
    ExitBannerWindow(QImage picture, QString url, UrlOpener opener);

signals:
    void Closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QImage picture_;
    QString url_;
    UrlOpener opener_;
};

// Shows the exit banner at most once per run.
class ExitBanner {
public:
    explicit ExitBanner(UrlOpener opener) : opener_(std::move(opener)) {}

    // Builds and shows the banner of `package` centred on `screen` (a screen's
    // geometry), unless one was already asked for in this run; of a banner larger
    // than the screen, the part on screen. True when a window is now showing; the
    // program ends once it emits Closed. A package without an exit banner shows
    // nothing; one that does not decode, or whose file is larger than
    // MaxExitBannerFileBytes, shows nothing either, with one line on stderr.
    bool Show(const Package& package, QRect screen);

    // Closes the banner if it is up; none shows later in this run.
    void Dismiss();

    ExitBannerWindow* Window() const { return window_; }

private:
    UrlOpener opener_;
    bool asked_ = false;
    QPointer<ExitBannerWindow> window_;
};

}  // namespace ss
