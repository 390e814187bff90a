/*
 * Sets up the folders and environment a player process runs in, reads that process's peak memory
 * from /proc and turns its start trace into milliseconds. The readings answer with 0 or an empty
 * map when their file cannot be opened, not with an error. To get the peak of one phase, reset the
 * peak first and read it afterwards. The benchmark process itself runs on the offscreen platform,
 * while the environment built for the player names xcb.
 */
#include "whole_process.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <algorithm>

namespace ss::bench {

QString PlayerProgram() {
    return qEnvironmentVariable("SSPLAYER_BENCH_PLAYER", QStringLiteral(SSPLAYER_BIN));
}

QProcessEnvironment PlayerEnvironment(const QDir& root) {
    root.mkpath("config");
    root.mkpath("runtime");
    QFile::setPermissions(root.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SSPLAYER_CONFIG_DIR", root.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
    // Replaces the "offscreen" that RunBenchmarks put into this process's own environment, which
    // the copy above carries along.
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Four values give index 2, the third; five give index 2 as well.
    return values.empty() ? 0 : values[values.size() / 2];
}

long PeakResidentKb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    // A line such as "VmHWM:   5120 kB" gives 5120.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

void ResetPeakResident(qint64 pid) {
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

std::map<std::string, double> StartStages(const QString& path,
                                          std::chrono::steady_clock::time_point exec) {
    std::map<std::string, double> stages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return stages;
    // The trace's times must count from steady_clock's epoch too, or the differences mean nothing.
    // With exec at 5000000, "first frame 5012500" becomes 12.5.
    const auto execUs =
        std::chrono::duration_cast<std::chrono::microseconds>(exec.time_since_epoch()).count();
    // A line is a stage's name, which may hold spaces, and its time in microseconds.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype space = line.lastIndexOf(' ');
        // Skips the empty piece after the last newline, where the index is -1.
        if (space > 0)
            stages[line.left(space).toStdString()] =
                double(line.mid(space + 1).toLongLong() - execUs) / 1000;
    }
    return stages;
}

int RunBenchmarks(int argc, char** argv, void (*registerAll)()) {
    // Must precede the application object, which picks its platform when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace ss::bench
