// The web page that holds the player: it stays on its one host page, opens no
// windows, and passes the player's messages on through the console.
#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEnginePage>

#include <optional>

namespace ss {

// The host page: black, the player filling it, its settings locked down (no
// menu, no splash or unmute overlay, no network, no links opened), and a small
// script interface: ssWarmUp() (loads the player's core ahead of the first movie),
// ssLoad(serial, url, background, volume), ssPlay(), ssPause(), ssClose(),
// ssVolume(v). The movie's trace output, its first frame on screen, changes of
// what it draws or sound it makes, and a failed load reach the console, marked
// with the serial of the movie they belong to.
QByteArray FlashHostPage();
QUrl FlashHostPageUrl();

// A console line of the page that belongs to a movie. Lines of an earlier
// movie can still arrive after the next one was loaded: the serial tells them apart.
struct FlashPageMessage {
    enum class Kind { Trace, Drawn, Changed, LoadFailed };
    Kind Type = Kind::Trace;
    int Serial = 0;
    QString Text;
};
std::optional<FlashPageMessage> ParseFlashPageMessage(const QString& line);

class FlashPage : public QWebEnginePage {
    Q_OBJECT
public:
    FlashPage(QWebEngineProfile* profile, QObject* parent);

signals:
    void ConsoleLine(const QString& line);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceId) override;
};

}  // namespace ss
