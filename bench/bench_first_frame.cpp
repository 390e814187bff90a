// How fast the show starts, seen from outside as a user sees it: the real player
// starts as a new process under Xvfb and the clock runs from just before its exec to
// the moment the first item's pixels are on the screen (read back from the server at
// a few points of the picture whenever it reports damage). An image viewer (feh -F)
// showing the same JPEG is timed the same way, the two alternating in one run, so
// both see the same load; every figure is the median of the runs. The peak resident
// memory of each is read once the show has moved on to its second item.
//   build/bin/bench_first_frame [--benchmark_filter=first_frame/1920x1080/music]
// The photo runs show a camera's 24 or 48 megapixel JPEG first, fitted to the screen
// by both programs, or with /natural at its natural size, centred and cropped.
// The player's own start comes as a breakdown, each stage in milliseconds from the
// exec, from the stages it writes to SSPLAYER_START_TRACE: main (dynamic linking
// done), application (Qt and the display connection), package (its tables read),
// decoded and composed (the first picture and its frame), painted (into the
// window's backing store); with music also media (the media plugin loaded), and
// music_ms, the time from the first picture on screen to the music's first sample
// leaving the sound player (whose null output keeps real time, so no sound server is
// needed); music_max_ms and rss_max_mb are the largest of any run.
// SSPLAYER_BENCH_PLAYER names another player binary to measure (an older build);
// SSPLAYER_BENCH_RUNS the number of runs of each program (5).
#include <benchmark/benchmark.h>
#include <poll.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "demo_pictures.h"
#include "e2e/xvfb_session.h"
#include "sound/generated_media.h"
#include "sspack/package_writer.h"
#include "whole_process.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

namespace ss {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kItems = 20;
constexpr int kItemSeconds = 1;
// The peak memory is read this long after the first frame: the second item and its
// transition have come and gone.
constexpr int kSettleMs = 2500;
constexpr int kTimeoutMs = 20000;
// Differences between two JPEG decoders of the same file stay well below this.
constexpr int kColorTolerance = 24;
const char* const kStages[] = {"main", "application", "package", "decoded", "composed", "painted"};

double MsSince(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One X server of the size measured; the benchmarks run size by size. A connection
// of its own keeps the server from resetting between the programs.
class Server {
public:
    static Display* Use(QSize size) {
        if (size_ == size) return keeper_;
        if (keeper_ != nullptr) XCloseDisplay(keeper_);
        session_.reset();
        session_ = std::make_unique<e2e::XvfbSession>(size.width(), size.height());
        keeper_ = XOpenDisplay(nullptr);
        size_ = size;
        return keeper_;
    }

private:
    static inline std::unique_ptr<e2e::XvfbSession> session_;
    static inline Display* keeper_ = nullptr;
    static inline QSize size_;
};

// A few points of the picture and the colours they must show.
struct Probe {
    QPoint at;
    QColor color;
};

// `shown`, the picture as it is on screen, lies at `place`.
std::vector<Probe> ProbesOf(const QImage& shown, const QPoint& place) {
    std::vector<Probe> probes;
    for (const auto& [fx, fy] : {std::pair{0.25, 0.25},
                                 {0.75, 0.25},
                                 {0.5, 0.5},
                                 {0.25, 0.75},
                                 {0.75, 0.75},
                                 {0.1, 0.9}}) {
        const QPoint at(int(fx * shown.width()), int(fy * shown.height()));
        probes.push_back({place + at, shown.pixelColor(at)});
    }
    return probes;
}

// Watches the root window: the moment the probes all show their colours.
class ScreenWatch {
public:
    explicit ScreenWatch(Display* display) : display_(display) {
        int error = 0;
        if (display_ == nullptr || !XDamageQueryExtension(display_, &eventBase_, &error)) return;
        damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
        XSync(display_, False);
    }
    ~ScreenWatch() {
        if (damage_ != 0) XDamageDestroy(display_, damage_);
        XSync(display_, False);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool Works() const { return damage_ != 0; }

    // When the probes first matched; nothing within kTimeoutMs. Checks on every damage
    // report and every few milliseconds besides.
    std::optional<Clock::time_point> WaitFor(const std::vector<Probe>& probes) {
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kTimeoutMs);
        while (Clock::now() < deadline) {
            pollfd ready{ConnectionNumber(display_), POLLIN, 0};
            if (XPending(display_) == 0) ::poll(&ready, 1, 2);
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == eventBase_ + XDamageNotify)
                    XDamageSubtract(display_, damage_, None, None);
            }
            if (Matches(probes)) return Clock::now();
        }
        return std::nullopt;
    }

private:
    bool Matches(const std::vector<Probe>& probes) {
        const Window root = DefaultRootWindow(display_);
        for (const Probe& probe : probes) {
            XImage* image =
                XGetImage(display_, root, probe.at.x(), probe.at.y(), 1, 1, AllPlanes, ZPixmap);
            if (image == nullptr) return false;
            const unsigned long pixel = XGetPixel(image, 0, 0);
            XDestroyImage(image);
            const int r = int(pixel >> 16 & 0xFF), g = int(pixel >> 8 & 0xFF),
                      b = int(pixel & 0xFF);
            if (std::abs(r - probe.color.red()) > kColorTolerance ||
                std::abs(g - probe.color.green()) > kColorTolerance ||
                std::abs(b - probe.color.blue()) > kColorTolerance)
                return false;
        }
        return true;
    }

    Display* display_;
    Damage damage_ = 0;
    int eventBase_ = 0;
};

// The pictures of a show of `size`, encoded once per size; the first is what both
// programs show first.
const std::vector<std::string>& Pictures(QSize size) {
    static std::map<int, std::vector<std::string>> pictures;
    std::vector<std::string>& encoded = pictures[size.width()];
    for (int i = int(encoded.size()); i < kItems; ++i)
        encoded.push_back(demo::EncodePicture(demo::DemoPicture(i, size), "JPG", 90));
    return encoded;
}

// A camera's photo of `size`, encoded once per size.
const std::string& Photo(QSize size) {
    static std::map<int, std::string> photos;
    std::string& encoded = photos[size.width()];
    if (encoded.empty()) encoded = demo::EncodePicture(demo::DemoPicture(0, size), "JPG", 90);
    return encoded;
}

// Twenty pictures of the screen's size in order, stretched, each for a second, and
// with `music` one MP3 melody that plays unmuted. With `photo` the first is that
// photo instead, shrunk to fit the screen as an image viewer shows it, or `natural`.
std::string WriteShow(const QDir& dir, QSize size, bool music, const std::string& photo,
                      bool natural) {
    PackageContents contents;
    PackageHeader& h = contents.Header;
    h.DefaultSeconds = kItemSeconds;
    h.DefaultStretch = photo.empty() ? 1 : natural ? 2 : 4;
    h.DefaultMute = !music;
    h.DefaultExitESC = true;
    for (const std::string& bytes : Pictures(size)) {
        PackRecord<ItemRecord> item;
        item.File.Bytes = contents.Items.empty() && !photo.empty() ? photo : bytes;
        item.Record.Extension = ".jpg";
        contents.Items.push_back(std::move(item));
    }
    if (music) {
        PackRecord<MelodyRecord> melody;
        melody.File.Path = test::EncodeWithFfmpeg(dir.filePath("melody.mp3").toStdString(), 20);
        contents.Melodies.push_back(std::move(melody));
    }
    const std::string path = dir.filePath("show.scr").toStdString();
    WritePackage(contents, path);
    return path;
}

struct Run {
    double firstFrameMs = 0;
    double peakMb = 0;
    std::map<std::string, double> stages;
};

// Starts `program` and times it to the probes' colours; nothing when it never got there.
std::optional<Run> TimeProgram(Display* display, const QString& program,
                               const QStringList& arguments, const QProcessEnvironment& env,
                               const std::vector<Probe>& probes, const QString& startTrace) {
    ScreenWatch watch(display);
    if (!watch.Works()) return std::nullopt;
    QFile::remove(startTrace);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const Clock::time_point exec = Clock::now();
    process.start(program, arguments);
    std::optional<Clock::time_point> shown = watch.WaitFor(probes);
    std::optional<Run> run;
    if (shown) {
        run.emplace();
        run->firstFrameMs = MsSince(exec, *shown);
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        run->peakMb = double(bench::PeakResidentKb(process.processId())) / 1024;
        run->stages = bench::StartStages(startTrace, exec);
        for (auto& [stage, ms] : run->stages)
            if (stage == "music") ms -= run->firstFrameMs;
    }
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished(2000);
    return run;
}

int RunCount() {
    bool ok = false;
    const int runs = qEnvironmentVariableIntValue("SSPLAYER_BENCH_RUNS", &ok);
    return ok && runs > 0 ? runs : 5;
}

// `photo`: the first picture is a photo of that size (none: of the screen's), shown at
// its natural size when `natural`.
void BM_FirstFrame(benchmark::State& state, QSize size, bool music, QSize photo, bool natural) {
    Display* display = Server::Use(size);
    if (display == nullptr) return state.SkipWithError("no X server");
    for (auto _ : state) {
        QTemporaryDir dir;
        QDir root(dir.path());
        QProcessEnvironment env = bench::PlayerEnvironment(root);
        const std::string first = photo.isEmpty() ? Pictures(size).front() : Photo(photo);
        const std::string package =
            WriteShow(root, size, music, photo.isEmpty() ? "" : first, natural);
        const QString picture = root.filePath("first.jpg");
        {
            QFile file(picture);
            file.open(QIODevice::WriteOnly);
            file.write(QByteArray::fromStdString(first));
        }
        // Both programs fit the picture into the screen, or show it at its natural
        // size, centred.
        QImageReader reader(picture);
        const QSize shownSize =
            natural ? reader.size() : reader.size().scaled(size, Qt::KeepAspectRatio);
        const QPoint place((size.width() - shownSize.width()) / 2,
                           (size.height() - shownSize.height()) / 2);
        if (natural)
            reader.setClipRect(QRect(-place, size));
        else
            reader.setScaledSize(shownSize);
        const std::vector<Probe> probes = ProbesOf(reader.read(), natural ? QPoint() : place);
        const QString startTrace = root.filePath("start.txt");

        env.insert("SSPLAYER_START_TRACE", startTrace);
        env.insert("SSPLAYER_AUDIO", "null");
        const QString player = bench::PlayerProgram();

        std::vector<Run> players, viewers;
        for (int i = 0; i < RunCount(); ++i) {
            auto own =
                TimeProgram(display, player, {"--package", QString::fromStdString(package), "/s"},
                            env, probes, startTrace);
            const QStringList fehArguments =
                natural ? QStringList{"-F", "--zoom", "100", picture} : QStringList{"-F", picture};
            auto feh = TimeProgram(display, "feh", fehArguments, env, probes, startTrace);
            if (!own)
                return state.SkipWithError("the player's first picture never reached the screen");
            if (!feh) return state.SkipWithError("feh's picture never reached the screen");
            players.push_back(std::move(*own));
            viewers.push_back(std::move(*feh));
        }
        const auto values = [](const std::vector<Run>& runs, auto field) {
            std::vector<double> found;
            for (const Run& run : runs) found.push_back(field(run));
            return found;
        };
        const auto median = [&values](const std::vector<Run>& runs, auto field) {
            return Median(values(runs, field));
        };
        // The goals hold for every run, not just the median one.
        const auto largest = [&values](const std::vector<Run>& runs, auto field) {
            const std::vector<double> found = values(runs, field);
            return *std::max_element(found.begin(), found.end());
        };
        const double ownMs = median(players, [](const Run& r) { return r.firstFrameMs; });
        const double fehMs = median(viewers, [](const Run& r) { return r.firstFrameMs; });
        state.SetIterationTime(ownMs / 1000);
        state.counters["feh_ms"] = fehMs;
        state.counters["ratio"] = fehMs > 0 ? ownMs / fehMs : 0;
        state.counters["rss_mb"] = median(players, [](const Run& r) { return r.peakMb; });
        state.counters["rss_max_mb"] = largest(players, [](const Run& r) { return r.peakMb; });
        state.counters["feh_rss_mb"] = median(viewers, [](const Run& r) { return r.peakMb; });
        std::vector<std::string> stages(std::begin(kStages), std::end(kStages));
        if (music) stages.insert(stages.end(), {"media", "music"});
        for (const std::string& stage : stages) {
            const auto at = [&stage](const Run& r) {
                const auto found = r.stages.find(stage);
                return found == r.stages.end() ? -1.0 : found->second;
            };
            state.counters[stage + "_ms"] = median(players, at);
            if (stage == "music") state.counters["music_max_ms"] = largest(players, at);
        }
    }
}

void RegisterAll() {
    for (const QSize size : {QSize(1920, 1080), QSize(3840, 2160)}) {
        for (const bool music : {false, true}) {
            const std::string name = "first_frame/" + std::to_string(size.width()) + "x" +
                                     std::to_string(size.height()) + (music ? "/music" : "/silent");
            benchmark::RegisterBenchmark(name.c_str(), BM_FirstFrame, size, music, QSize(), false)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
    // Camera photos of 24 and 48 megapixels on a 1920 x 1080 screen.
    for (const bool natural : {false, true}) {
        for (const QSize photo : {QSize(6000, 4000), QSize(8000, 6000)}) {
            const std::string name = "first_frame/1920x1080/photo" +
                                     std::to_string(photo.width() * photo.height() / 1000000) +
                                     "mp" + (natural ? "/natural" : "");
            benchmark::RegisterBenchmark(name.c_str(), BM_FirstFrame, QSize(1920, 1080), false,
                                         photo, natural)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) { return ss::bench::RunBenchmarks(argc, argv, ss::RegisterAll); }
