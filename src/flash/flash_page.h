// The web page that holds the player: it stays on its one host page, opens no
// windows, and passes the player's messages on through the console.
#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEnginePage>

namespace ss {

// The host page: black, the player filling it, its settings locked down (no
// menu, no splash or unmute overlay, no network, no links opened), and a small
// script interface: ssLoad(url, background, volume), ssPlay(), ssPause(),
// ssClose(), ssVolume(v). Trace output and load results reach the console.
QByteArray FlashHostPage();
QUrl FlashHostPageUrl();

// Console lines the page writes besides the movie's own trace output.
inline constexpr char FlashLoadFailedPrefix[] = "ssplayer-failed:";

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
