// ExtractChunk with forged bounds over a forged program file: the first 25 bytes are
// the chunk reference (stored compressed, position, stored size, unpacked size), the
// rest is the file. The result must stay within the bounds and the private folder.
#include <filesystem>

#include "fuzz_input.h"
#include "package/chunk_extract.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ss::fuzz::InputReader input(data, size);
    ss::ChunkRef chunk;
    chunk.Compressed = input.Take<uint8_t>() & 1;
    chunk.Position = input.Take<int64_t>();
    chunk.PackedSize = input.Take<int64_t>();
    chunk.UnpackedSize = input.Take<int64_t>();
    const std::string source = ss::fuzz::WriteInput("program", input.Rest());
    const std::string dest = ss::fuzz::PrivatePath("chunk");
    ss::ExtractChunk(source, dest, chunk);

    const auto written = static_cast<int64_t>(std::filesystem::file_size(dest));
    const bool wholeFile = !chunk.Compressed && chunk.UnpackedSize == 0;
    if (!wholeFile && written > std::max<int64_t>(chunk.UnpackedSize, 0)) std::abort();
    if (!chunk.Compressed && written > static_cast<int64_t>(input.Rest().size())) std::abort();
    return 0;
}
