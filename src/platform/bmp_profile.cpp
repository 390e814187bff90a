#include "platform/bmp_profile.h"

#include <cstdint>

namespace ss {
namespace {

constexpr qsizetype kInfoHeader = 14;  // after the file header
constexpr uint32_t kVersion5Size = 124;
constexpr uint32_t kProfileEmbedded = 0x4D424544;  // 'MBED'

uint32_t Le32(const QByteArray& bytes, qsizetype at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

QColorSpace EmbeddedBmpProfile(const QByteArray& bytes) {
    if (bytes.size() < kInfoHeader + kVersion5Size || !bytes.startsWith("BM") ||
        Le32(bytes, kInfoHeader) < kVersion5Size ||
        Le32(bytes, kInfoHeader + 56) != kProfileEmbedded)
        return {};
    // The profile's offset counts from the start of the info header.
    const qint64 offset = kInfoHeader + qint64(Le32(bytes, kInfoHeader + 112));
    const qint64 size = Le32(bytes, kInfoHeader + 116);
    if (size <= 0 || offset + size > bytes.size()) return {};
    return QColorSpace::fromIccProfile(bytes.mid(offset, size));
}

}  // namespace ss
