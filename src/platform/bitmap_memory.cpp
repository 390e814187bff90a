/*
 * Makes zeroed ARGB bitmaps, the large ones in mappings of their own and the rest in Qt's memory.
 * When a mapping cannot be had, the ordinary way is still tried. The record of a mapping travels
 * with its image as the cleanup argument, so the memory goes when the last image sharing it does.
 */
#include "platform/bitmap_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

namespace ss {
namespace {

constexpr size_t kHugePageSize = size_t{2} << 20;

struct PixelMapping {
    void* Base;
    size_t Length;
};

void ReleaseMapping(void* info) {
    auto* mapping = static_cast<PixelMapping*>(info);
    munmap(mapping->Base, mapping->Length);
    delete mapping;
}

// Anonymous memory comes zeroed from the kernel. The mapping is padded so that its
// pixels can start on a huge-page boundary.
QImage HugePageBitmap(int width, int height, size_t bytes) {
    const size_t length = bytes + kHugePageSize;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return QImage();
    // Rounds up to a multiple of 2 MiB: 0x201000 becomes 0x400000. The shift stays under 2 MiB,
    // which the padding covers; munmap still needs the unrounded base, hence the record.
    const uintptr_t aligned =
        (reinterpret_cast<uintptr_t>(base) + kHugePageSize - 1) & ~(kHugePageSize - 1);
    auto* pixels = reinterpret_cast<uchar*>(aligned);
    madvise(pixels, bytes, MADV_HUGEPAGE);  // advice only: the bitmap works without it
    auto* mapping = new PixelMapping{base, length};
    QImage bitmap(pixels, width, height, qsizetype(width) * 4, QImage::Format_ARGB32,
                  ReleaseMapping, mapping);
    // A null image never runs its cleanup function, so the mapping has to be released here.
    if (bitmap.isNull()) ReleaseMapping(mapping);
    return bitmap;
}

}  // namespace

QImage AllocateZeroedBitmap(int width, int height) {
    if (width <= 0 || height <= 0) return QImage();
    const size_t bytes = size_t(width) * size_t(height) * 4;
    if (bytes >= kHugePageSize && size_t(width) * 4 <= size_t(std::numeric_limits<int>::max())) {
        QImage bitmap = HugePageBitmap(width, height, bytes);
        if (!bitmap.isNull()) return bitmap;
    }
    QImage bitmap(width, height, QImage::Format_ARGB32);
    if (!bitmap.isNull()) bitmap.fill(0u);
    return bitmap;
}

}  // namespace ss
