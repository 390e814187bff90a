/*
 * Runs an extraction in the background and destroys its job during the copy, before its completion
 * has run, or afterwards. The completion travels through a task queue that the test empties by
 * hand, which fixes the order of events. Destroying the job early must remove the file and silence
 * the callback; after a successful completion the file stays.
 */
#include "package/extraction_job.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "package/raw_package.h"
#include "support/task_queue.h"
#include "support/zero_stream.h"

namespace ss {
namespace {

using namespace std::chrono_literals;

// Polls until the file has at least the given size, and gives up after 20 seconds. For a missing
// file file_size returns the largest value and sets the error, so the error has to be tested too.
bool WaitForSize(const std::string& path, std::uintmax_t size) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    std::error_code error;
    while (std::filesystem::file_size(path, error) < size || error) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(ExtractionJobTest, TheFileIsTheCallersOnlyOnceTheCompletionHasRun) {
    enum class End { DuringTheCopy, BeforeTheCompletion, AfterTheCompletion };
    const std::string video = test::ZerosStream(1024);  // 1 GiB in 1 MB
    const std::string small = test::ZerosStream(2);
    const struct {
        const char* name;
        const std::string& stored;
        int64_t maxBytes;
        End end;
        std::optional<std::string> failure;  // what the completion got, if it ran
        bool fileStays;
    } cases[] = {
        {"gone during the copy", video, INT64_MAX, End::DuringTheCopy, std::nullopt, false},
        {"gone before its completion ran", small, INT64_MAX, End::BeforeTheCompletion, std::nullopt,
         false},
        {"gone after its completion", small, INT64_MAX, End::AfterTheCompletion, "", true},
        {"refused", small, 1 << 20, End::AfterTheCompletion,
         "a file of 2097152 bytes is more than the 1048576 its kind may take", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string source = test::WriteFile(dir.path().toStdString(), "show.scr", c.stored);
        const std::string dest = dir.path().toStdString() + "/SSIMG.avi";
        // The claims match the streams: 2 << 20 is 2097152 bytes, the number in the refusal
        // message.
        const int64_t claimed = c.end == End::DuringTheCopy ? int64_t(1) << 30 : 2 << 20;
        test::TaskQueue queue;
        std::optional<std::string> failure;
        auto job = std::make_unique<ExtractionJob>(
            source, dest, ChunkRef{0, int64_t(c.stored.size()), claimed, true}, c.maxBytes,
            queue.Poster(), [&](const std::string& reason) { failure = reason; });

        if (c.end == End::DuringTheCopy) {
            // With 1 MiB of 1 GiB written, the copy is surely still under way.
            ASSERT_TRUE(WaitForSize(dest, 1 << 20)) << "the copy never began";
        } else {
            ASSERT_TRUE(queue.WaitForTask()) << "the extraction never ended";
            if (c.end == End::AfterTheCompletion) queue.RunAll();
        }
        // In the second case the completion is still queued here. Running it after the job has
        // gone must leave failure unset.
        job.reset();
        queue.RunAll();

        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(std::filesystem::exists(dest), c.fileStays);
        if (c.fileStays) {
            EXPECT_EQ(std::filesystem::file_size(dest), std::uintmax_t(claimed));
        }
    }
}

}  // namespace
}  // namespace ss
