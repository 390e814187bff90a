// Stored bytes already in memory, as a chunk source: tests and the fuzz target copy
// chunks with CopyChunk without a package file.
#pragma once

#include <algorithm>
#include <cstring>
#include <span>

#include "package/chunk_extract.h"

namespace ss::test {

class MemoryChunkSource final : public ChunkSource {
public:
    explicit MemoryChunkSource(std::span<const char> bytes) : bytes_(bytes) {}
    int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
    int64_t ReadAt(char* buffer, int64_t length, int64_t position) const override {
        const auto size = static_cast<int64_t>(bytes_.size());
        if (position < 0 || position >= size || length <= 0) return 0;
        const int64_t count = std::min(length, size - position);
        std::memcpy(buffer, bytes_.data() + position, static_cast<size_t>(count));
        return count;
    }

private:
    std::span<const char> bytes_;
};

}  // namespace ss::test
