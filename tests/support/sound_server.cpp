/*
 * Gives a test a silent PulseAudio sink and records what is played into it. The constructor either
 * starts a private daemon or, when SSPLAYER_TEST_PULSE_SERVER names a shared server, loads a sink
 * of its own there; on failure problem_ says why. A player started with PlayerEnvironment plays
 * into that sink, while parec writes the sink's monitor to a raw file between StartRecording and
 * StopRecording. Control commands go through pactl, run to its end each time.
 */
#include "support/sound_server.h"

#include "support/child_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <functional>

namespace ss::test {

namespace {

// The null sinks are loaded with the same rate, written out as rate=44100 in their arguments, so a
// change here must be made there too.
constexpr int kRate = 44100;
constexpr int kStartMs = 5000;

// Blocks the calling thread without serving Qt events. The condition is tested before the clock,
// so one that already holds returns true at once.
bool PollFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(10);
    }
    return true;
}

}  // namespace

SoundServer::SoundServer() {
    if (!folder_.isValid()) {
        problem_ = "no folder for the sound server";
        return;
    }
    const QByteArray shared = qgetenv("SSPLAYER_TEST_PULSE_SERVER");
    if (shared.isEmpty()) {
        ready_ = StartDaemon();
    } else {
        server_ = shared.toStdString();
        ready_ = LoadSink();
    }
}

SoundServer::~SoundServer() {
    // The order matters: the recorder reads from the sink, and unloading the sink needs a running
    // server. sinkModule_ is set only on a shared server; a private daemon takes its sink down
    // with it.
    StopProgram(std::exchange(recorder_, 0));
    if (!sinkModule_.empty()) Pactl({"unload-module", QString::fromStdString(sinkModule_)});
    StopProgram(daemon_);
}

bool SoundServer::StartDaemon() {
    // An ordinary per-user daemon, also when the tests run as root, kept apart from
    // any server of the machine by its own runtime, state and home folders.
    const QDir folder(folder_.path());
    for (const char* name : {"run", "home"}) folder.mkpath(name);
    QFile::setPermissions(folder.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const std::string run = folder.filePath("run").toStdString();
    const std::string socket = run + "/native";
    server_ = "unix:" + socket;
    ChildSetup setup;
    setup.environment = {{"PULSE_RUNTIME_PATH", run},
                         {"XDG_RUNTIME_DIR", run},
                         {"PULSE_STATE_PATH", run},
                         {"HOME", folder.filePath("home").toStdString()}};
    // Staying in the foreground makes the returned pid the daemon's own, so StopProgram reaches
    // it. With -n the default script is not loaded, which leaves just the two modules named here.
    daemon_ = StartProgram(
        "pulseaudio",
        {"--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no", "--realtime=no",
         "--high-priority=no", "--disable-shm=yes", "--log-level=error",
         QString::fromStdString("--load=module-null-sink sink_name=" + sink_ + " rate=44100"),
         QString::fromStdString("--load=module-native-protocol-unix auth-anonymous=1 socket=" +
                                socket)},
        setup);
    if (daemon_ == 0) {
        problem_ = "pulseaudio cannot be started";
        return false;
    }
    // A successful start does not mean the socket is open yet, so pactl is retried until it gets
    // an answer.
    if (!PollFor([this] { return Pactl({"info"}); }, kStartMs)) {
        problem_ = "pulseaudio did not answer";
        return false;
    }
    return true;
}

bool SoundServer::LoadSink() {
    static std::atomic<int> count{0};
    // The process id keeps test programs sharing a server apart, the counter the sinks within one
    // program: process 1234 makes ssplayer_test_1234_0, then ssplayer_test_1234_1.
    sink_ = "ssplayer_test_" + std::to_string(getpid()) + "_" + std::to_string(count++);
    std::string index;
    if (!Pactl({"load-module", "module-null-sink",
                QString::fromStdString("sink_name=" + sink_ + " rate=44100")},
               &index)) {
        problem_ = "no sink could be made on the sound server " + server_;
        return false;
    }
    // pactl prints the new module's index and a line break; the bare index is what unload-module
    // takes.
    sinkModule_ = QString::fromStdString(index).trimmed().toStdString();
    return true;
}

bool SoundServer::Pactl(const QStringList& arguments, std::string* output) {
    ChildSetup setup;
    if (output) setup.output = QDir(folder_.path()).filePath("pactl.out").toStdString();
    const bool done = RunProgram(
        "pactl", QStringList{QString::fromStdString("--server=" + server_)} + arguments, setup);
    if (output) {
        QFile file(QString::fromStdString(setup.output));
        file.open(QIODevice::ReadOnly);
        *output = file.readAll().toStdString();
    }
    return done;
}

QProcessEnvironment SoundServer::PlayerEnvironment() const {
    // Starts out empty rather than as a copy of the test's environment, so it holds just these two
    // variables.
    QProcessEnvironment environment;
    environment.insert("PULSE_SERVER", QString::fromStdString(server_));
    environment.insert("PULSE_SINK", QString::fromStdString(sink_));
    return environment;
}

bool SoundServer::StartRecording() {
    // Clearing recorder_ as it is stopped keeps a later call or the destructor from signalling a
    // pid that was already reaped.
    StopProgram(std::exchange(recorder_, 0));
    recording_ = QDir(folder_.path()).filePath("recording.raw").toStdString();
    // With the old file gone, a size above 0 can come only from the new recording.
    QFile::remove(QString::fromStdString(recording_));
    ChildSetup setup;
    setup.output = recording_;
    recorder_ = StartProgram(
        "parec",
        {QString::fromStdString("--server=" + server_),
         QString::fromStdString("--device=" + sink_ + ".monitor"), "--raw", "--format=s16le",
         QString("--rate=%1").arg(kRate), "--channels=1", "--latency-msec=10"},
        setup);
    // The null sink's monitor delivers silence while nothing plays: the recording
    // runs from the first sample on.
    return recorder_ != 0 &&
           PollFor([this] { return QFileInfo(QString::fromStdString(recording_)).size() > 0; },
                   kStartMs);
}

double SoundServer::RecordedSeconds() const {
    // Mono samples of 2 bytes each: 88200 bytes make one second.
    return double(QFileInfo(QString::fromStdString(recording_)).size()) / (2 * kRate);
}

Recording SoundServer::StopRecording() {
    // StopProgram waits for parec to end, so the file no longer grows when it is read.
    StopProgram(std::exchange(recorder_, 0));
    return ReadRawRecording(recording_, kRate);
}

}  // namespace ss::test
