// The output for silence: a thread takes the samples a block at a time, as fast as
// they would play, so a track still lasts its length.
#include "sound/sound_output.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace ss {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBlocksPerSecond = 50;

// Run holds mutex_ except while it waits, so Pull, Started and Drained are called with it locked:
// they must not call SetPaused or Finish, which lock it again.
class ClockOutput final : public SoundOutput {
public:
    ~ClockOutput() override { Finish(); }

    bool Start(Stream stream) override {
        // The old thread must be joined first: it reads stream_, and assigning over a joinable
        // std::thread terminates the program.
        Finish();
        std::lock_guard lock(mutex_);
        stream_ = std::move(stream);
        paused_ = true;
        finished_ = false;
        thread_ = std::thread([this] { Run(); });
        return true;
    }

    void SetPaused(bool paused) override {
        {
            std::lock_guard lock(mutex_);
            paused_ = paused;
        }
        wake_.notify_all();
    }

    void Finish() override {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_all();
        // Joined with the mutex released, as Run needs it to wake and see finished_.
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        // A rate of 44100 gives 882 frames, 20 ms; a rate below 50 still gives one.
        const int64_t blockFrames = std::max(stream_.Rate / kBlocksPerSecond, 1);
        std::vector<float> block(size_t(blockFrames) * stream_.Channels);
        bool started = false;
        bool ended = false;
        Clock::duration owed{};  // how long the samples taken still play
        Clock::time_point mark = Clock::now();
        while (!finished_) {
            if (paused_) {
                wake_.wait(lock, [this] { return finished_ || !paused_; });
                // The time spent paused must not count as played.
                mark = Clock::now();
                continue;
            }
            if (!ended && owed <= Clock::duration::zero()) {
                const int64_t frames = stream_.Pull(block.data(), blockFrames);
                ended = frames <= 0;
                if (!ended && !std::exchange(started, true)) stream_.Started();
                // Added, not assigned, so a late wake-up does not make the track longer: 20 ms
                // owed and 23 ms slept leave -3, and the next 20 ms block brings it to 17.
                owed += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    double(std::max<int64_t>(frames, 0)) / stream_.Rate));
            }
            if (ended && owed <= Clock::duration::zero()) {
                stream_.Drained();
                return;
            }
            wake_.wait_until(lock, mark + owed, [this] { return finished_ || paused_; });
            const Clock::time_point now = Clock::now();
            // A pause 5 ms into a 20 ms block leaves 15 ms to play after it.
            owed -= now - mark;
            mark = now;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    Stream stream_;
    bool paused_ = true;
    bool finished_ = false;
};

}  // namespace

std::unique_ptr<SoundOutput> MakeClockOutput() { return std::make_unique<ClockOutput>(); }

}  // namespace ss
