// What the fuzz targets share: a private folder for the inputs that the code under
// test reads by path, and a reader that cuts the input into fields.
#pragma once

#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

namespace ss::fuzz {

// Made on first use, only this process writes there, removed at exit.
inline const std::string& PrivateFolder() {
    static QTemporaryDir folder;
    static const std::string path = folder.path().toStdString();
    if (!folder.isValid()) std::abort();
    return path;
}

inline std::string PrivatePath(const std::string& name) { return PrivateFolder() + "/" + name; }

// Writes `bytes` to `name` in the private folder and returns its path.
inline std::string WriteInput(const std::string& name, std::string_view bytes) {
    const std::string path = PrivatePath(name);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// True for about one input in 64, the same ones every run: for checks too slow to
// make on every input, such as reading the input back through a file.
inline bool Sampled(const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash % 64 == 0;
}

// Whether a movie's header claims a file of at most `most` bytes. The decoders bound
// larger ones only by their limit; tiny inputs that inflate to megabytes of repeated
// bytes would take the fuzzer's time without reaching any new code.
inline bool ClaimsAtMost(const uint8_t* data, size_t size, uint32_t most) {
    if (size < 8) return true;
    const uint32_t length = uint32_t(data[4]) | uint32_t(data[5]) << 8 |
                            uint32_t(data[6]) << 16 | uint32_t(data[7]) << 24;
    return length <= most;
}

inline constexpr uint32_t kFuzzedMovieBytes = 1u << 20;

// Takes fixed-size fields from the front of the input; what is left is the payload.
// A field past the end reads as zero bytes, so every input is usable.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    template <class T>
    T Take() {
        T value{};
        const size_t n = std::min(sizeof(T), rest_.size());
        std::memcpy(&value, rest_.data(), n);
        rest_.remove_prefix(n);
        return value;
    }

    std::string_view Rest() const { return rest_; }

private:
    std::string_view rest_;
};

}  // namespace ss::fuzz
