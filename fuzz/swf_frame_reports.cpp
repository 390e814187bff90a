// The rewriting that puts a frame report before every top-level frame. What it
// serves must itself be a movie the decoder takes, its tag stream ending as the
// file's does. Every input is decoded three times, so movies claiming more than
// kRewrittenMovieBytes are left to the unit tests: a corpus grown to inputs that
// inflate to a megabyte each held a long campaign to a few hundred inputs a second.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "flash/frame_reports.h"
#include "fuzz_input.h"

constexpr uint32_t kRewrittenMovieBytes = 64u << 10;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ss::ParseFrameReport(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!ss::fuzz::ClaimsAtMost(data, size, kRewrittenMovieBytes)) return 0;
    const auto prepared = ss::PrepareMovie(std::span<const uint8_t>(data, size));
    if (!prepared || !prepared->ReportsFrames) return 0;
    const auto served = ss::DecodeSwf(prepared->Bytes);
    if (!served || served->Bytes != prepared->Bytes) std::abort();
    const auto source = ss::DecodeSwf(std::span<const uint8_t>(data, size));
    if (ss::ReadSwfTags(served->Bytes, served->FirstTagOffset).Complete !=
        ss::ReadSwfTags(source->Bytes, source->FirstTagOffset).Complete)
        std::abort();
    return 0;
}
