// How long full-frame transitions take on the screen: the real player runs a show of
// two screen-sized pictures under Xvfb with one effect forced, at speed 4, and the
// X server's own damage reports time the transition from its first frame on the
// screen to its last. That span is the benchmark's time; `ratio` sets it against
// the nominal frames x 9 ms. The player's frame trace (SSPLAYER_FRAME_TRACE) gives
// the mean per frame of each stage: computing the frame, handing it to the UI
// thread, painting it into the window's backing store, flushing that to the
// server, and the processor time the player spent per frame, which a loaded
// machine leaves alone; /proc gives the player's peak resident memory, over the
// whole run, up to the first item on screen (start_rss_mb) and from there to the end
// of the transitions timed, the next item's decoding and composing included
// (transition_rss_mb).
// The two-monitor runs (pacing2/...) give the server two monitors side by side, each
// of the size named; the show's items alternate between them, and the first
// transition on each is timed by the damage on its half of the screen.
// The memory runs (memory/<family>/<effect>/3840x2160) run one effect of each family
// of the catalogue the same way at 4K, where every frame-sized picture is 33 MB,
// for their peak resident memory: effects that paint rectangles, regions, stretches
// or whole composed frames hold different pictures while they run; memory/gif puts
// an animated GIF between the two pictures.
//   build/bin/bench_pacing [--benchmark_filter=pacing/115/]
// Every run starts its own Xvfb; the machine's load counts, so repeat
// (--benchmark_repetitions) and compare runs made under the same load.
// SSPLAYER_BENCH_PLAYER names another player binary to measure (an older build).
#include <benchmark/benchmark.h>
#include <poll.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "demo_pictures.h"
#include "e2e/xvfb_session.h"
#include "render/geometry.h"
#include "sspack/package_writer.h"
#include "support/gif_writer.h"
#include "whole_process.h"

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

namespace ss {
namespace {

constexpr int kFrameDelayMs = 9;  // the show's pacing
constexpr int kSpeed = 4;
const QSize kSizes[] = {{1920, 1080}, {3840, 2160}};
// The crossfade and fade to black, the fade wipes, zooms from the centre, an edge and
// four centres, random strips and random rectangles, and a line drop each way.
const int kEffects[] = {115, 116, 117, 118, 119, 120, 103, 108, 114, 96, 98, 65, 67};
// A burst of frames has ended when the screen stays still this long: longer than
// any stall of a loaded machine, shorter than an item's display time.
constexpr int kQuietMs = 1500;
constexpr int kItemSeconds = 4;
// One effect of each family, for the memory runs.
const std::pair<const char*, int> kFamilies[] = {
    {"slide", 1},           {"door_open", 10},    {"unfold", 23},        {"lines", 43},
    {"line_drop", 65},      {"box_out", 69},      {"box_in", 70},        {"ellipse", 71},
    {"triangle", 77},       {"random_lines", 96}, {"random_rects", 98},  {"spiral", 101},
    {"zoom_in", 103},       {"zoom_corner", 104}, {"quattro_zoom", 114}, {"crossfade", 115},
    {"fade_to_black", 116}, {"fade_unfold", 117},
};

// One X server for the layout being measured: the benchmarks run layout by layout.
// `monitors` monitors of `size` each stand side by side on one screen.
class Server {
public:
    static void Use(QSize size, int monitors) {
        if (size_ == size && monitors_ == monitors) return;
        session_.reset();
        session_ =
            std::make_unique<e2e::XvfbSession>(size.width() * monitors, size.height(), monitors);
        size_ = size;
        monitors_ = monitors;
    }

private:
    static inline std::unique_ptr<e2e::XvfbSession> session_;
    static inline QSize size_;
    static inline int monitors_ = 0;
};

struct Drawn {
    long time;  // server milliseconds
    int left;   // of the damaged area
};

// The times at which anything was drawn on the screen.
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
    // until the screen has been still for kQuietMs. Each time comes with the left
    // edge of what was drawn, which tells the monitors apart.
    std::vector<Drawn> NextBurst(int startMs) {
        std::vector<Drawn> burst;
        int waitMs = startMs;
        while (Wait(waitMs)) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type != eventBase_ + XDamageNotify) continue;
                const auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
                burst.push_back({static_cast<long>(damage.timestamp), damage.area.x});
            }
            if (!burst.empty()) waitMs = kQuietMs;
        }
        return burst;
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

// A GIF of a few frames that plays once, 640 x 360 at its natural size: the screen
// is still again soon after it.
QByteArray ShortGif() {
    const QSize size(640, 360);
    test::GifContents contents{size, test::kTestColors, 0, false, {}};
    for (uint8_t f = 0; f < 6; ++f)
        contents.frames.push_back(
            {QRect(QPoint(), size), std::vector<uint8_t>(size_t(size.width() * size.height()),
                                                         uint8_t(f % test::kTestColors.size()))});
    return test::WriteGif(contents);
}

// Two demo pictures of the screen's size, one effect, speed 4; with `gif` the GIF
// item between them.
std::string WriteShow(const QDir& dir, QSize size, int effect, bool gif) {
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
        if (gif && contents.Items.size() == 1) {
            PackRecord<ItemRecord> animation;
            animation.File.Bytes = ShortGif().toStdString();
            animation.Record.Extension = ".gif";
            animation.Record.Stretch = kNaturalCentred;
            contents.Items.push_back(std::move(animation));
        }
    }
    const std::string path = dir.filePath("show.scr").toStdString();
    WritePackage(contents, path);
    return path;
}

// Means per frame of the trace's stages, over one transition it holds.
struct FrameBreakdown {
    int frames = 0;
    double computeMs = 0, handOverMs = 0, paintMs = 0, flushMs = 0, cpuMs = 0;
};

// The breakdown of the trace's transition `which`, counted from 0.
FrameBreakdown ReadTrace(const QString& path, int which) {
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
        if (v[Frame] < lastFrame) {
            if (which-- == 0) break;
            framesSeen.clear();
            result = FrameBreakdown();
        }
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
    if (which > 0) return FrameBreakdown();  // the trace holds fewer transitions
    result.frames = lastFrame + 1;
    if (result.frames > 0)
        for (double* sum : {&result.computeMs, &result.handOverMs, &result.paintMs, &result.flushMs,
                            &result.cpuMs})
            *sum /= result.frames;
    return result;
}

// The next `count` bursts of many frames, in order; fewer when the screen stays still.
// `between` runs after each short burst before them (the first item's).
std::vector<std::vector<Drawn>> TransitionBursts(DamageWatch& damage, int count,
                                                 const std::function<void()>& between) {
    std::vector<std::vector<Drawn>> bursts;
    while (int(bursts.size()) < count) {
        std::vector<Drawn> burst = damage.NextBurst(60000);
        if (burst.empty()) break;
        // The first item may come in more than one short burst.
        if (burst.size() >= 8)
            bursts.push_back(std::move(burst));
        else if (bursts.empty())
            between();
    }
    return bursts;
}

// The monitor most of a burst was drawn on, counted from 0 at the left.
int MonitorOf(const std::vector<Drawn>& burst, int monitorWidth, int monitors) {
    std::vector<int> counts(size_t(monitors), 0);
    for (const Drawn& drawn : burst)
        ++counts[size_t(std::clamp(drawn.left / monitorWidth, 0, monitors - 1))];
    return int(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The counters of one timed transition; `suffix` names its monitor on two.
void Report(benchmark::State& state, const std::string& suffix, const std::vector<Drawn>& burst,
            const FrameBreakdown& breakdown) {
    const double shownMs = double(burst.back().time - burst.front().time);
    const double nominalMs = double(breakdown.frames) * kFrameDelayMs;
    state.counters["frames" + suffix] = breakdown.frames;
    state.counters["ratio" + suffix] = nominalMs > 0 ? shownMs / nominalMs : 0;
    state.counters["compute_ms" + suffix] = breakdown.computeMs;
    state.counters["handover_ms" + suffix] = breakdown.handOverMs;
    state.counters["paint_ms" + suffix] = breakdown.paintMs;
    state.counters["flush_ms" + suffix] = breakdown.flushMs;
    state.counters["cpu_ms" + suffix] = breakdown.cpuMs;
}

// With `gif` the show's second item is a GIF: the transitions into it and out of it
// are timed, _t1 and _t2.
void BM_Transition(benchmark::State& state, QSize size, int effect, int monitors, bool gif) {
    Server::Use(size, monitors);
    for (auto _ : state) {
        QTemporaryDir dir;
        QDir root(dir.path());
        QProcessEnvironment env = bench::PlayerEnvironment(root);
        const QString trace = root.filePath("frames.txt");
        const std::string package = WriteShow(root, size, effect, gif);
        const int transitions = gif ? 2 : monitors;

        DamageWatch damage;
        if (!damage.Works()) return state.SkipWithError("no DAMAGE extension on the server");
        QProcess player;
        env.insert("SSPLAYER_FRAME_TRACE", trace);
        player.setProcessEnvironment(env);
        player.start(bench::PlayerProgram(), {"--package", QString::fromStdString(package), "/s"});
        if (!player.waitForStarted()) return state.SkipWithError("the player did not start");

        // Items alternate between the monitors: one transition on each.
        // The start's peak first; then, counted anew from the first item on screen, the
        // transitions' own.
        long startKb = 0;
        const std::vector<std::vector<Drawn>> bursts = TransitionBursts(damage, transitions, [&] {
            startKb = std::max(startKb, bench::PeakResidentKb(player.processId()));
            bench::ResetPeakResident(player.processId());
        });
        const long transitionKb = bench::PeakResidentKb(player.processId());
        player.terminate();
        player.waitForFinished(5000);
        if (int(bursts.size()) < transitions)
            return state.SkipWithError("no transition reached the screen");

        double shownMs = 0;
        for (size_t i = 0; i < bursts.size(); ++i) {
            const FrameBreakdown breakdown = ReadTrace(trace, int(i));
            if (breakdown.frames == 0)
                return state.SkipWithError("the player wrote no frame trace");
            const std::string suffix =
                monitors > 1
                    ? "_m" + std::to_string(MonitorOf(bursts[i], size.width(), monitors) + 1)
                : gif ? "_t" + std::to_string(i + 1)
                      : "";
            Report(state, suffix, bursts[i], breakdown);
            shownMs += double(bursts[i].back().time - bursts[i].front().time);
        }
        state.SetIterationTime(shownMs / 1000.0);
        state.counters["peak_rss_mb"] = double(std::max(startKb, transitionKb)) / 1024.0;
        state.counters["start_rss_mb"] = double(startKb) / 1024.0;
        state.counters["transition_rss_mb"] = double(transitionKb) / 1024.0;
    }
}

void Register(const std::string& name, QSize size, int effect, int monitors, bool gif = false) {
    benchmark::RegisterBenchmark(name.c_str(), BM_Transition, size, effect, monitors, gif)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

void RegisterAll() {
    for (const QSize size : kSizes) {
        const std::string sizeName =
            std::to_string(size.width()) + "x" + std::to_string(size.height());
        for (const int effect : kEffects)
            Register("pacing/" + std::to_string(effect) + "/" + sizeName, size, effect, 1);
    }
    // Two monitors of 1920x1080, with a counter of each: _m1 on the left, the primary.
    for (const int effect : kEffects)
        Register("pacing2/" + std::to_string(effect) + "/1920x1080", kSizes[0], effect, 2);
    for (const auto& [family, effect] : kFamilies)
        Register("memory/" + std::string(family) + "/" + std::to_string(effect) + "/3840x2160",
                 kSizes[1], effect, 1);
    Register("memory/gif/98/3840x2160", kSizes[1], 98, 1, true);
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) { return ss::bench::RunBenchmarks(argc, argv, ss::RegisterAll); }
