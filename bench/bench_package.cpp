// Chunk extraction beside the plainest way to do the same work, and reading a large
// package. Data files live in a temporary folder removed at exit.
#include "package/chunk_extract.h"
#include "package/package_reader.h"
#include "sspack/package_writer.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kPlainSize = 256LL << 20;
constexpr int64_t kInflatedSize = 64LL << 20;
constexpr int64_t kBlock = 512 << 10;
constexpr int kItemCount = 10000;

// Repeatable test bytes, half regular and half noise: each even offset holds the number of its
// 4096-byte stretch modulo 256, each odd offset a byte of a linear congruential generator that
// starts from 1. So deflate has something to gain, yet cannot shrink the data to almost nothing.
std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 1;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245 + 12345;
        // At i = 8192 the byte is 8192 / 4096 % 256 = 2; at i = 8193 it is bits 16 to 23 of the
        // generator's state, which wraps modulo 2^32 as unsigned arithmetic does.
        bytes[i] = static_cast<char>(i % 2 ? (state >> 16) & 0xFF : i / 4096 % 256);
    }
    return bytes;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be reopened at once.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Inputs shared by the benchmarks. The directory is declared first because the paths are built
// from it, and its destructor deletes the files.
struct Data {
    QTemporaryDir dir;
    std::string plain, packed, package, dest;
    int64_t packedSize = 0;

    Data() {
        const std::string root = dir.path().toStdString();
        plain = root + "/plain.bin";
        packed = root + "/packed.bin";
        package = root + "/items.scr";
        dest = root + "/SSIMG.out";
        WriteFile(plain, Pattern(kPlainSize));

        const std::string inflated = Pattern(kInflatedSize);
        // In and out: compress reads the room available, which compressBound makes enough for the
        // worst case, and writes back the length really used.
        uLongf size = compressBound(inflated.size());
        std::string stream(size, '\0');
        compress(reinterpret_cast<Bytef*>(stream.data()), &size,
                 reinterpret_cast<const Bytef*>(inflated.data()), inflated.size());
        // Cuts off the unused tail, so the file's length equals packedSize, which the inflating
        // benchmarks read.
        stream.resize(size);
        packedSize = static_cast<int64_t>(size);
        WriteFile(packed, stream);

        ss::PackageContents contents;
        contents.Items.resize(kItemCount);
        for (int i = 0; i < kItemCount; ++i) {
            contents.Items[i].File.Bytes = "item " + std::to_string(i);
            contents.Items[i].Record.Extension = ".jpg";
            contents.Items[i].Record.CaptionText = "Caption of item " + std::to_string(i);
        }
        ss::WritePackage(contents, package);
    }
};

// Built on the first call and destroyed at exit. The benchmarks call it ahead of their timing
// loop, so making the files is not timed.
Data& Files() {
    static Data data;
    return data;
}

// Copies through one reused buffer of kBlock bytes and stops early at the end of the input or at a
// failed or short write.
void CopyBaseline(const std::string& from, const std::string& to, int64_t count) {
    const int in = open(from.c_str(), O_RDONLY);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char> buffer(kBlock);
    while (count > 0) {
        // A read may return less than asked, so the loop subtracts what really arrived. std::min
        // needs both arguments of one type, hence kBlock is an int64_t.
        const ssize_t got = read(in, buffer.data(), std::min(count, kBlock));
        if (got <= 0 || write(out, buffer.data(), got) != got) {
            break;
        }
        count -= got;
    }
    close(in);
    close(out);
}

void BM_PlainCopyBaseline(benchmark::State& state) {
    const Data& data = Files();
    for (auto _ : state) {
        CopyBaseline(data.plain, data.dest, kPlainSize);
    }
    state.SetBytesProcessed(state.iterations() * kPlainSize);
}
BENCHMARK(BM_PlainCopyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractChunkPlain(benchmark::State& state) {
    const Data& data = Files();
    for (auto _ : state) {
        // Nothing is compressed here, so both lengths are the same; the compressed run passes
        // packedSize and kInflatedSize.
        ss::ExtractChunk(data.plain, data.dest, false, 0, kPlainSize, kPlainSize);
    }
    state.SetBytesProcessed(state.iterations() * kPlainSize);
}
BENCHMARK(BM_ExtractChunkPlain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InflateToMemoryBaseline(benchmark::State& state) {
    const Data& data = Files();
    for (auto _ : state) {
        std::string stored(data.packedSize, '\0');
        std::ifstream(data.packed, std::ios::binary).read(stored.data(), data.packedSize);
        // A plain new[] leaves the bytes uninitialised, which keeps the cost of zeroing 64 MiB out
        // of the baseline.
        std::unique_ptr<Bytef[]> inflated(new Bytef[kInflatedSize]);
        // uncompress overwrites this with the length it produced, so it is set afresh in each
        // iteration.
        uLongf size = kInflatedSize;
        uncompress(inflated.get(), &size, reinterpret_cast<const Bytef*>(stored.data()),
                   stored.size());
        benchmark::DoNotOptimize(inflated.get());
    }
    state.SetBytesProcessed(state.iterations() * kInflatedSize);
}
BENCHMARK(BM_InflateToMemoryBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractChunkCompressed(benchmark::State& state) {
    const Data& data = Files();
    for (auto _ : state) {
        ss::ExtractChunk(data.packed, data.dest, true, 0, data.packedSize, kInflatedSize);
    }
    state.SetBytesProcessed(state.iterations() * kInflatedSize);
}
BENCHMARK(BM_ExtractChunkCompressed)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadPackage10000Items(benchmark::State& state) {
    const Data& data = Files();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ss::ReadPackage(data.package, true));
    }
}
BENCHMARK(BM_ReadPackage10000Items)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
