// A real sound server for tests that check what a user hears: a PulseAudio null sink
// whose monitor is recorded while the code under test plays into it.
//
// With SSPLAYER_TEST_PULSE_SERVER set (scripts/test starts one server for the whole
// run) the test loads a null sink of its own there, so tests running side by side do
// not hear each other; otherwise it starts a private daemon in a folder of its own.
#pragma once

#include "support/tone_analysis.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/types.h>

#include <string>

namespace ss::test {

class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // False when no server could be reached or started; Problem() says why.
    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }

    // What a player's environment needs to play into this test's sink.
    QProcessEnvironment PlayerEnvironment() const;

    // Records the sink's monitor until Stop; true once the first samples came in.
    bool StartRecording();
    // How much has been recorded so far: the recording's time of what plays now,
    // give or take the recorder's latency of 10 ms.
    double RecordedSeconds() const;
    Recording StopRecording();

private:
    bool StartDaemon();
    bool LoadSink();
    bool Pactl(const QStringList& arguments, std::string* output = nullptr);

    QTemporaryDir folder_;
    std::string server_;  // a libpulse server string
    std::string sink_ = "ssplayer_test";
    pid_t daemon_ = 0;
    std::string sinkModule_;  // the index of the sink loaded into a shared server
    pid_t recorder_ = 0;
    std::string recording_;
    bool ready_ = false;
    std::string problem_;
};

}  // namespace ss::test
