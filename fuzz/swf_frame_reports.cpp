// The rewriting that puts a frame report before every top-level frame. What it
// serves must itself be a movie the decoder takes, its tag stream ending as the
// file's does. Movies claiming more than a megabyte are left to the unit tests.
#include <cstdlib>
#include <string_view>

#include "flash/frame_reports.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ss::ParseFrameReport(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!ss::fuzz::ClaimsAtMost(data, size, ss::fuzz::kFuzzedMovieBytes)) return 0;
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
