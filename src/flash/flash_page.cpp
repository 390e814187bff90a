/*
 * Builds the HTML page that hosts the Ruffle player and reads back what that page reports.
 * FlashHostPage joins the styles, the player's script and a control script whose functions load,
 * pause and close movies. That script answers with console lines made of a prefix, the movie's
 * serial and a text. FlashPage passes console lines on as a signal, and ParseFlashPageMessage
 * takes them apart again, so a prefix changed in the script must change in the parser too.
 */
#include "flash/flash_page.h"

#include "flash/flash_scheme.h"

#include <QColor>

namespace ss {

namespace {

// Before Qt 6.6 a custom scheme cannot allow fetch(); the player fetches its
// core and the movie, so those requests go through XMLHttpRequest instead.
constexpr char FetchShim[] = R"JS(
(() => {
  const direct = window.fetch.bind(window);
  window.fetch = (input, init) => {
    const url = new URL(input instanceof Request ? input.url : String(input), location.href);
    if (url.protocol !== "ssflash:") return direct(input, init);
    return new Promise((resolve, reject) => {
      const request = new XMLHttpRequest();
      request.open("GET", url.href);
      request.responseType = "arraybuffer";
      request.onload = () => resolve(new Response(request.response, {
        status: request.status || 200,
        headers: { "Content-Type": request.getResponseHeader("Content-Type") || "" },
      }));
      request.onerror = () => reject(new TypeError("cannot load " + url.href));
      request.send();
    });
  };
})();
)JS";

// Late work of an earlier movie is dropped through `generation`. ssClose raises it, ssLoad begins
// with ssClose and keeps the new value as `mine`, and the frame callbacks compare the two before
// they touch `player`. If movie 1 loads under generation 1 and movie 2 is then asked for,
// generation becomes 2: movie 1's picture watch ends, and its drawn and failed lines are not sent.
// The "loadeddata" listener is added before load() so that the event cannot be missed, and
// `volume` is set before the player exists so that a new AudioContext starts with the right gain.
constexpr char PlayerScript[] = R"JS(
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
  publicPath: "ssflash://player/ruffle/",
  polyfills: false,
  autoplay: "on",
  unmuteOverlay: "hidden",
  splashScreen: false,
  contextMenu: "off",
  letterbox: "off",
  allowScriptAccess: false,
  openUrlMode: "deny",
  allowNetworking: "none",
  warnOnUnsupportedContent: false,
  showSwfDownload: false,
  logLevel: "error",
  // The web engine runs without a GPU: the renderers that need one would only fail first.
  preferredRenderer: "canvas",
};
let player = null;
let generation = 0;
let volume = 1;
// The player's core and its wasm load with the first movie. A page that has no
// movie to play yet loads them with an empty movie of one frame, so that its first
// movie finds them ready; a movie that comes meanwhile shares their loading.
function ssWarmUp() {
  const blank = new Uint8Array([70, 87, 83, 10, 17, 0, 0, 0, 0, 0, 12, 1, 0, 64, 0, 0, 0]);
  const warm = window.RufflePlayer.newest().createPlayer();
  warm.style.cssText = "position:absolute;width:1px;height:1px;visibility:hidden";
  document.body.appendChild(warm);
  warm.load({ data: blank }).catch(() => {}).finally(() => warm.remove());
}
// Every movie's sound passes an analyser on its way out, then the show's volume:
// whether a movie makes sound is heard whatever the volume.
const sounds = new Set();
window.AudioContext = class extends window.AudioContext {
  constructor(options) {
    super(options);
    const gain = this.createGain();
    gain.gain.value = volume;
    gain.connect(super.destination);
    const analyser = this.createAnalyser();
    analyser.connect(gain);
    Object.defineProperty(this, "destination", { value: analyser });
    this.ssSound = { context: this, analyser, gain, samples: new Float32Array(analyser.fftSize) };
    sounds.add(this.ssSound);
  }
  close() {
    sounds.delete(this.ssSound);
    return super.close();
  }
};
// Whether a running movie's latest sound (the analyser's last 2048 samples) is
// louder than -60 dB anywhere.
function soundHeard() {
  for (const sound of sounds) {
    if (sound.context.state !== "running") continue;
    sound.analyser.getFloatTimeDomainData(sound.samples);
    if (sound.samples.some((sample) => Math.abs(sample) > 1e-3)) return true;
  }
  return false;
}
function ssClose() {
  ++generation;
  if (player) player.remove();
  player = null;
}
// Whether what the movie shows or plays changes: at every frame of the page a small
// copy of the player's canvas is compared with the one before, so no change between
// two of the movie's frames goes unseen, and its sound is listened to. At most one
// report each 100 ms.
function watchStage(serial, mine) {
  const small = document.createElement("canvas");
  small.width = 160;
  small.height = 120;
  const context = small.getContext("2d", { willReadFrequently: true });
  let last = null;
  let readable = true;
  let reported = -Infinity;
  const look = (now) => {
    if (mine !== generation) return;
    let changed = soundHeard();
    const stage = player.shadowRoot?.querySelector("canvas");
    if (readable && stage && stage.width > 0 && stage.height > 0) {
      try {
        context.drawImage(stage, 0, 0, small.width, small.height);
        const image = context.getImageData(0, 0, small.width, small.height);
        const pixels = new Int32Array(image.data.buffer);
        let hash = 0;
        for (let i = 0; i < pixels.length; ++i) hash = (Math.imul(hash, 31) + pixels[i]) | 0;
        changed ||= last !== null && hash !== last;
        last = hash;
      } catch (error) {
        readable = false;  // a canvas that cannot be read is not watched
      }
    }
    if (changed && now - reported >= 100) {
      reported = now;
      console.log("ssplayer-changed:" + serial + ":");
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}
// The frame after the movie's data is in is its first one on screen; the player
// then takes the keys, as it would after a click into it.
function reportDrawn(serial, mine) {
  requestAnimationFrame(() => requestAnimationFrame(() => {
    if (mine !== generation) return;
    player.shadowRoot?.getElementById("container")?.focus({ preventScroll: true });
    console.log("ssplayer-drawn:" + serial + ":");
    watchStage(serial, mine);
  }));
}
async function ssLoad(serial, url, background, newVolume) {
  ssClose();
  const mine = generation;
  volume = newVolume;
  try {
    player = window.RufflePlayer.newest().createPlayer();
    player.addEventListener("loadeddata", () => reportDrawn(serial, mine));
    document.body.appendChild(player);
    await player.load({ url: url, backgroundColor: background });
    if (mine !== generation) return;
    player.traceObserver = (message) => console.log("ssplayer-trace:" + serial + ":" + message);
  } catch (error) {
    if (mine === generation) console.log("ssplayer-failed:" + serial + ":" + error);
  }
}
function ssPlay() { if (player) player.play(); }
function ssPause() { if (player) player.pause(); }
function ssVolume(newVolume) {
  volume = newVolume;
  for (const sound of sounds) sound.gain.gain.value = volume;
}
)JS";

}  // namespace

QByteArray FlashHostPage() {
    QByteArray page =
        "<!doctype html><html><head><meta charset=\"utf-8\"><style>"
        "html,body{margin:0;width:100%;height:100%;overflow:hidden;background:#000}"
        "ruffle-player{display:block;width:100%;height:100%}"
        "</style><script>";
#if QT_VERSION < QT_VERSION_CHECK(6, 6, 0)
    // Goes into a script element ahead of ruffle.js, so the player finds the replaced window.fetch
    // from its first request on.
    page += FetchShim;
#endif
    // The relative address resolves against the host page's URL, to /ruffle/ruffle.js on the same
    // host, which the scheme handler reads from the player's folder.
    page += "</script><script src=\"ruffle/ruffle.js\"></script><script>";
    // Script elements like these run in document order, so the control script finds the
    // window.RufflePlayer that ruffle.js set up and adds its config before a player is created.
    page += PlayerScript;
    // The scripts run in the head, before document.body exists. The control script uses the body
    // only inside its functions, so these may be called only once the page has loaded.
    page += "</script></head><body></body></html>";
    return page;
}

// Splits a line at its prefix and at the next colon; later colons belong to the text.
// "ssplayer-trace:7:ssplayer-frame:12" gives Trace, serial 7 and the text "ssplayer-frame:12",
// which ParseFrameReport can read in turn. Drawn and changed lines end at that colon, so their
// text is empty.
std::optional<FlashPageMessage> ParseFlashPageMessage(const QString& line) {
    using Kind = FlashPageMessage::Kind;
    // No prefix is the beginning of another, so at most one entry matches and their order does not
    // matter.
    for (const auto& [prefix, kind] :
         {std::pair{QLatin1String("ssplayer-trace:"), Kind::Trace},
          std::pair{QLatin1String("ssplayer-drawn:"), Kind::Drawn},
          std::pair{QLatin1String("ssplayer-changed:"), Kind::Changed},
          std::pair{QLatin1String("ssplayer-failed:"), Kind::LoadFailed}}) {
        if (!line.startsWith(prefix)) continue;
        // The search starts behind the prefix, whose own closing colon would otherwise be found
        // first.
        const qsizetype colon = line.indexOf(QLatin1Char(':'), prefix.size());
        bool ok = false;
        // With no colon found the length here is negative and the result means nothing; the next
        // test rejects such a line before the serial is used.
        const int serial = line.mid(prefix.size(), colon - prefix.size()).toInt(&ok);
        if (colon < 0 || !ok) return std::nullopt;
        return FlashPageMessage{kind, serial, line.mid(colon + 1)};
    }
    return std::nullopt;
}

// The path needs its leading slash, as QUrl holds a URL with a host and a relative path to be
// invalid. It must also equal the path under which FlashSchemeHandler serves the page.
QUrl FlashHostPageUrl() { return FlashUrl(QStringLiteral("/host.html")); }

FlashPage::FlashPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    // A web engine page is white by default, which would show until the host page's own black
    // background is drawn.
    setBackgroundColor(QColor(Qt::black));
}

// The whole URL is compared, so the host page with a query or fragment added is refused too, and a
// subframe is refused whatever its address.
bool FlashPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return isMainFrame && url == FlashHostPageUrl();
}

QWebEnginePage* FlashPage::createWindow(WebWindowType) { return nullptr; }

// Level, line number and source are dropped. Listeners also get lines that belong to no movie, for
// which ParseFlashPageMessage returns nothing.
void FlashPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                         const QString&) {
    emit ConsoleLine(message);
}

}  // namespace ss
