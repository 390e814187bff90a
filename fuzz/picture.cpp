// The picture loading path of every extension the player decodes through Qt's image
// plugins; the first byte picks the extension, the rest is the file. The bytes are
// read from memory; on a sample of inputs, as files cost, loading them from a file
// must give the same result.
#include <QIODevice>
#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "fuzz_input.h"
#include "platform/picture_loader.h"

namespace {

constexpr std::array<const char*, 6> kExtensions = {"bmp", "ico", "jpg", "png", "tif", "gif"};

// Bytes in memory that answer like a file: a seek past the end succeeds and reads
// there find nothing, where a QBuffer refuses the seek and the decoder would go on
// reading from where it was.
class MemoryFile : public QIODevice {
public:
    explicit MemoryFile(std::string_view bytes) : bytes_(bytes) { open(ReadOnly | Unbuffered); }
    qint64 size() const override { return static_cast<qint64>(bytes_.size()); }

protected:
    qint64 readData(char* data, qint64 length) override {
        const qint64 count = std::min(length, size() - pos());
        if (count <= 0) return 0;
        std::memcpy(data, bytes_.data() + pos(), static_cast<size_t>(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::string_view bytes_;
};

// The picture, or nothing when it is refused.
template <class Load>
std::optional<QImage> Loaded(Load load) {
    try {
        QImage image = load();
        if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
            std::abort();
        return image;
    } catch (const ss::PictureError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Plugins are found through the application, as in the player.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ss::fuzz::InputReader input(data, size);
    const std::string extension = kExtensions[input.Take<uint8_t>() % kExtensions.size()];
    const std::string_view file = input.Rest();
    MemoryFile memory(file);
    const auto fromMemory = Loaded([&] { return ss::LoadPicture(memory, "picture", extension); });

    if (ss::fuzz::Sampled(data, size)) {
        const std::string path = ss::fuzz::WriteInput("picture." + extension, file);
        if (Loaded([&] { return ss::LoadPicture(path, extension); }) != fromMemory) std::abort();
    }
    return 0;
}
