// How long full-frame transitions take on the screen: the real player runs a show of
// two screen-sized pictures under Xvfb with one effect forced, at speed 4, and the
// X server's own damage reports time the transition from its first frame on the
// screen to its last. That span is the benchmark's time; `ratio` sets it against
// the nominal frames x 9 ms. The player's frame trace (SSPLAYER_FRAME_TRACE) gives
// the mean per frame of each stage: computing the frame, handing it to the UI
// thread, painting it into the window's backing store, flushing that to the
// server, and the processor time the player spent per frame, which a loaded
// machine leaves alone; /proc gives the player's peak resident memory.
//   build/bin/bench_pacing [--benchmark_filter=pacing/115/]
// Every run starts its own Xvfb; the machine's load counts, so repeat
// (--benchmark_repetitions) and compare runs made under the same load.
// SSPLAYER_BENCH_PLAYER names another player binary to measure (an older build).
#include <benchmark/benchmark.h>
#include <poll.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "demo_pictures.h"
#include "e2e/xvfb_session.h"
#include "sspack/package_writer.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace ss {
namespace {

constexpr int kFrameDelayMs = 9;  // the show's pacing
constexpr int kSpeed = 4;
const QSize kSizes[] = {{1920, 1080}, {3840, 2160}};
// The crossfade and fade to black, a fade wipe, zooms from the centre, an edge and
// four centres, random strips and random rectangles.
const int kEffects[] = {115, 116, 117, 103, 108, 114, 96, 98};
// A burst of frames has ended when the screen stays still this long: longer than
// any stall of a loaded machine, shorter than an item's display time.
constexpr int kQuietMs = 1500;
constexpr int kItemSeconds = 4;

// One X server for the size being measured: the benchmarks run size by size.
class Server {
public:
    static void Use(QSize size) {
        if (size_ == size) return;
        session_.reset();
        session_ = std::make_unique<e2e::XvfbSession>(size.width(), size.height());
        size_ = size;
    }

private:
    static inline std::unique_ptr<e2e::XvfbSession> session_;
    static inline QSize size_;
};

// The times (server milliseconds) at which anything was drawn on the screen.
class DamageWatch {
public:
    DamageWatch() : display_(XOpenDisplay(nullptr)) {
        int error = 0;
        if (display_ == nullptr || !XDamageQueryExtension(display_, &eventBase_, &error)) return;
        damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportRawRectangles);
        XFlush(display_);
    }
    ~DamageWatch() {
        if (damage_ != 0) XDamageDestroy(display_, damage_);
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;

    bool Works() const { return damage_ != 0; }

    // The damage times of the next burst: from the first report within `startMs`
    // until the screen has been still for kQuietMs.
    std::vector<long> NextBurst(int startMs) {
        std::vector<long> times;
        int waitMs = startMs;
        while (Wait(waitMs)) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == eventBase_ + XDamageNotify)
                    times.push_back(static_cast<long>(
                        reinterpret_cast<XDamageNotifyEvent&>(event).timestamp));
            }
            if (!times.empty()) waitMs = kQuietMs;
        }
        return times;
    }

private:
    bool Wait(int ms) {
        if (XPending(display_) > 0) return true;
        pollfd ready{ConnectionNumber(display_), POLLIN, 0};
        return ::poll(&ready, 1, ms) > 0;
    }

    Display* display_;
    Damage damage_ = 0;
    int eventBase_ = 0;
};

// Two demo pictures of the screen's size, one effect, speed 4.
std::string WriteShow(const QDir& dir, QSize size, int effect) {
    static std::map<int, std::vector<std::string>> pictures;  // encoded, by width
    std::vector<std::string>& encoded = pictures[size.width()];
    for (int i = int(encoded.size()); i < 2; ++i)
        encoded.push_back(demo::EncodePicture(demo::DemoPicture(i, size), "JPG", 90));
    PackageContents contents;
    PackageHeader& h = contents.Header;
    h.DefaultSeconds = kItemSeconds;
    h.DefaultStretch = 1;
    h.DefaultEffectSpeed = kSpeed;
    h.DefaultMute = true;
    h.DefaultExitESC = true;
    h.BackgroundPattern = 1;
    contents.Strings.Strings[StringBlock::kDefaultEffects] = std::string(1, char(effect));
    for (const std::string& bytes : encoded) {
        PackRecord<ItemRecord> item;
        item.File.Bytes = bytes;
        item.Record.Extension = ".jpg";
        contents.Items.push_back(std::move(item));
    }
    const std::string path = dir.filePath("show.scr").toStdString();
    WritePackage(contents, path);
    return path;
}

long PeakResidentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

// Means per frame of the trace's stages, over the first transition it holds.
struct FrameBreakdown {
    int frames = 0;
    double computeMs = 0, handOverMs = 0, paintMs = 0, flushMs = 0, cpuMs = 0;
};

FrameBreakdown ReadTrace(const QString& path) {
    enum { Effect, Frame, Start, Requested, Painting, Drawn, Shown, Cpu, kFields };
    FrameBreakdown result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return result;
    std::map<int, bool> framesSeen;
    int lastFrame = -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        std::istringstream in(line.toStdString());
        long long v[kFields];
        int n = 0;
        while (n < kFields && in >> v[n]) ++n;
        if (n < kFields) continue;
        // A frame number going down starts the next transition.
        if (v[Frame] < lastFrame) break;
        if (!framesSeen[int(v[Frame])]) {
            framesSeen[int(v[Frame])] = true;
            result.computeMs += (v[Requested] - v[Start]) / 1000.0;
        }
        lastFrame = int(v[Frame]);
        result.handOverMs += (v[Painting] - v[Requested]) / 1000.0;
        // A paint that drew nothing (an empty rectangle) leaves `drawn` unset.
        const long long drawn = v[Drawn] >= 0 ? v[Drawn] : v[Painting];
        result.paintMs += (drawn - v[Painting]) / 1000.0;
        result.flushMs += (v[Shown] - drawn) / 1000.0;
        result.cpuMs = v[Cpu] / 1000.0;
    }
    result.frames = lastFrame + 1;
    if (result.frames > 0)
        for (double* sum :
             {&result.computeMs, &result.handOverMs, &result.paintMs, &result.flushMs, &result.cpuMs})
            *sum /= result.frames;
    return result;
}

void BM_Transition(benchmark::State& state, QSize size, int effect) {
    Server::Use(size);
    for (auto _ : state) {
        QTemporaryDir dir;
        QDir root(dir.path());
        root.mkpath("config");
        root.mkpath("runtime");
        QFile::setPermissions(root.filePath("runtime"), QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
        const QString trace = root.filePath("frames.txt");
        const std::string package = WriteShow(root, size, effect);

        DamageWatch damage;
        if (!damage.Works()) return state.SkipWithError("no DAMAGE extension on the server");
        QProcess player;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("SSPLAYER_CONFIG_DIR", root.filePath("config"));
        env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
        env.insert("SSPLAYER_FRAME_TRACE", trace);
        env.insert("QT_QPA_PLATFORM", "xcb");
        player.setProcessEnvironment(env);
        player.start(qEnvironmentVariable("SSPLAYER_BENCH_PLAYER", QStringLiteral(SSPLAYER_BIN)),
                     {"--package", QString::fromStdString(package), "/s"});
        if (!player.waitForStarted()) return state.SkipWithError("the player did not start");

        // The first item may come in more than one burst; the transition to the
        // second is the first burst of many frames.
        std::vector<long> frames = damage.NextBurst(60000);
        while (!frames.empty() && frames.size() < 8) frames = damage.NextBurst(60000);
        const long peakKb = PeakResidentKb(player.processId());
        player.terminate();
        player.waitForFinished(5000);
        if (frames.empty())
            return state.SkipWithError("no transition reached the screen");

        const FrameBreakdown breakdown = ReadTrace(trace);
        if (breakdown.frames == 0) return state.SkipWithError("the player wrote no frame trace");
        const double shownMs = double(frames.back() - frames.front());
        const double nominalMs = double(breakdown.frames) * kFrameDelayMs;
        state.SetIterationTime(shownMs / 1000.0);
        state.counters["frames"] = breakdown.frames;
        state.counters["ratio"] = nominalMs > 0 ? shownMs / nominalMs : 0;
        state.counters["compute_ms"] = breakdown.computeMs;
        state.counters["handover_ms"] = breakdown.handOverMs;
        state.counters["paint_ms"] = breakdown.paintMs;
        state.counters["flush_ms"] = breakdown.flushMs;
        state.counters["cpu_ms"] = breakdown.cpuMs;
        state.counters["peak_rss_mb"] = double(peakKb) / 1024.0;
    }
}

void RegisterAll() {
    for (const QSize size : kSizes)
        for (const int effect : kEffects)
            benchmark::RegisterBenchmark(("pacing/" + std::to_string(effect) + "/" +
                                          std::to_string(size.width()) + "x" +
                                          std::to_string(size.height()))
                                             .c_str(),
                                         BM_Transition, size, effect)
                ->UseManualTime()
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
    // The demo pictures need fonts, not a screen: the player gets the Xvfb.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ss::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
