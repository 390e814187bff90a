// The frame size of a Flash item, read from the header of any of the three body
// encodings. It must agree with the size the full decoder finds (for movies claiming
// up to a megabyte), and (on a sample of inputs, as files cost) reading the file's
// head by path must agree with reading it whole.
#include <cstdlib>

#include "flash/swf_format.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const auto whole = ss::ReadSwfFrameSize(file);
    if (whole && (whole->Width <= 0 || whole->Height <= 0 || whole->Width > ss::MaxSwfFrameSide ||
                  whole->Height > ss::MaxSwfFrameSide))
        std::abort();
    if (ss::fuzz::Sampled(data, size)) {
        const std::string path =
            ss::fuzz::WriteInput("movie.swf", {reinterpret_cast<const char*>(data), size});
        if (ss::ReadSwfFrameSize(path) != whole) std::abort();
    }
    if (!ss::fuzz::ClaimsAtMost(data, size, ss::fuzz::kFuzzedMovieBytes)) return 0;
    const auto movie = ss::DecodeSwf(file);
    if (movie && movie->FrameSize != whole.value_or(ss::SwfFrameSize{})) std::abort();
    return 0;
}
