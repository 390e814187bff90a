// What the benchmarks that run the real player as a process under their own Xvfb
// share: its folders and environment, its memory read from /proc, and main().
#pragma once

#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ss::bench {

// The player binary measured: SSPLAYER_BENCH_PLAYER (an older build) or this build's.
QString PlayerProgram();

// Makes the run's "config" and private "runtime" folders under `root` and returns
// this process's environment pointing the player at them, on the X server.
QProcessEnvironment PlayerEnvironment(const QDir& root);

// The middle one of `values` (the upper of the two middle ones), 0 of none.
double Median(std::vector<double> values);

// The process's peak resident memory (VmHWM) in kB; 0 once it has gone.
long PeakResidentKb(qint64 pid);

// Starts the process's peak resident memory over from what it holds now, so that a
// later PeakResidentKb tells the peak of what came since.
void ResetPeakResident(qint64 pid);

// The stages the player wrote to its start trace at `path` (SSPLAYER_START_TRACE),
// each in milliseconds from `exec`; none before the file exists.
std::map<std::string, double> StartStages(const QString& path,
                                          std::chrono::steady_clock::time_point exec);

// main() of such a benchmark: the demo pictures need fonts, not a screen, and the
// player gets the Xvfb. `registerAll` registers the benchmarks.
int RunBenchmarks(int argc, char** argv, void (*registerAll)());

}  // namespace ss::bench
