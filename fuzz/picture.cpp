// The picture loading path of every extension the player decodes through Qt's image
// plugins; the first byte picks the extension, the rest is the file.
#include <QGuiApplication>
#include <array>

#include "fuzz_input.h"
#include "platform/picture_loader.h"

namespace {
constexpr std::array<const char*, 6> kExtensions = {"bmp", "ico", "jpg", "png", "tif", "gif"};
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Plugins are found through the application, as in the player.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ss::fuzz::InputReader input(data, size);
    const std::string extension = kExtensions[input.Take<uint8_t>() % kExtensions.size()];
    const std::string path = ss::fuzz::WriteInput("picture." + extension, input.Rest());
    try {
        const QImage image = ss::LoadPicture(path, extension);
        if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
            std::abort();
    } catch (const ss::PictureError&) {
    }
    return 0;
}
