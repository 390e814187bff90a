// The chunk copy with forged bounds over a forged program file: the first 25 bytes are
// the chunk reference (stored compressed, position, stored size, unpacked size), the
// rest is the file. What it writes must stay within the bounds, and extracting the
// same chunk by path must write the same bytes.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "fuzz_input.h"
#include "package/chunk_extract.h"
#include "support/memory_chunk_source.h"

namespace {

// Counts what it is given; keeps the bytes too when asked, which costs.
class CountingSink : public ss::ChunkSink {
public:
    explicit CountingSink(bool keep) : keep_(keep) {}
    bool Write(const char* bytes, int64_t length) override {
        count += length;
        if (keep_) kept.append(bytes, static_cast<size_t>(length));
        return true;
    }
    int64_t count = 0;
    std::string kept;

private:
    bool keep_;
};

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ss::fuzz::InputReader input(data, size);
    ss::ChunkRef chunk;
    chunk.Compressed = input.Take<uint8_t>() & 1;
    chunk.Position = input.Take<int64_t>();
    chunk.PackedSize = input.Take<int64_t>();
    chunk.UnpackedSize = input.Take<int64_t>();
    const std::string_view program = input.Rest();
    const bool sampled = ss::fuzz::Sampled(data, size);
    CountingSink sink(sampled);
    if (!ss::CopyChunk(ss::test::MemoryChunkSource(program), sink, chunk)) std::abort();

    const int64_t written = sink.count;
    const bool wholeFile = !chunk.Compressed && chunk.UnpackedSize == 0;
    if (!wholeFile && written > std::max<int64_t>(chunk.UnpackedSize, 0)) std::abort();
    if (!chunk.Compressed && written > static_cast<int64_t>(program.size())) std::abort();

    if (sampled) {
        const std::string source = ss::fuzz::WriteInput("program", program);
        const std::string dest = ss::fuzz::PrivatePath("chunk");
        if (!ss::ExtractChunk(source, dest, chunk).empty()) std::abort();
        if (FileText(dest) != sink.kept) std::abort();
    }
    return 0;
}
