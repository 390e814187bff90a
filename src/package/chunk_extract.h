// Copies one chunk of the program file into a file of its own, and names the private
// folder where those files live.
#pragma once

#include "package/chunk_ref.h"
#include "package/temp_folder.h"

#include <cstdint>
#include <stop_token>
#include <string>

namespace ss {

// Where a chunk's stored bytes are read from.
class ChunkSource {
public:
    virtual ~ChunkSource() = default;
    // The size in bytes, or -1 when it cannot be found out.
    virtual int64_t Size() const = 0;
    // Reads up to length bytes at position; fewer only at the end or on error.
    virtual int64_t ReadAt(char* buffer, int64_t length, int64_t position) const = 0;
};

// Where the extracted bytes go.
class ChunkSink {
public:
    virtual ~ChunkSink() = default;
    // False when not every byte could be taken.
    virtual bool Write(const char* bytes, int64_t length) = 0;
};

// The copy that ExtractChunk makes, from any source to any sink, with the same
// bounds. False when the sink refused bytes; a source that falls short is no failure.
// A stop requested through `stop` ends the copy before its next block, leaving the
// sink short. Throws std::bad_alloc when its two blocks cannot be had.
bool CopyChunk(const ChunkSource& source, ChunkSink& dest, const ChunkRef& chunk,
               std::stop_token stop = {});

// Copies PackedSize stored bytes at Position to DestPath, inflating them as a zlib
// stream when Compressed. The destination is created or truncated first; the copy
// stops at UnpackedSize bytes, at the end of the stream or at the first failure, and
// every error is swallowed: a failed extraction shows as an empty or shorter file.
// Plain chunks with UnpackedSize 0 copy the whole source from Position.
// Memory stays bounded by two fixed blocks whatever the sizes claim.
// Returns why the destination could not be created or written (a full or read-only
// disk), else "" — also when the package's data fell short.
std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         bool Compressed, int64_t Position, int64_t PackedSize,
                         int64_t UnpackedSize);
std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         const ChunkRef& chunk);
// The same for a kind of file that has no use for more than maxBytes: a chunk that
// claims more (a decompression bomb, or a file no player of its kind would take), or
// more than the destination's disk has free, is refused before anything is read or
// written, with the reason.
// A stop requested through `stop` ends the copy before its next block and removes the
// destination; the reason then says the extraction was stopped.
std::string ExtractChunk(const std::string& SourcePath, const std::string& DestPath,
                         const ChunkRef& chunk, int64_t maxBytes, std::stop_token stop = {});

}  // namespace ss
