/*
 * A linear search through a fixed table turns an extension into an item kind and a Qt format name.
 * The result's PictureFormat points at a string literal, so it stays valid after the call.
 */
#include "platform/media_types.h"

#include <QLatin1StringView>
#include <array>

namespace ss {
namespace {

struct Entry {
    std::string_view Extension;  // lower case, without the dot
    MediaType Type;
};

// Metafiles (wmf, emf) are pictures Qt cannot decode, so they fail as undecodable
// pictures rather than as unknown files.
constexpr std::array<Entry, 22> kMediaTypes{{
    {"bmp", {ItemKind::Picture, "bmp"}},     {"dib", {ItemKind::Picture, "bmp"}},
    {"rle", {ItemKind::Picture, "bmp"}},     {"ico", {ItemKind::Picture, "ico"}},
    {"jpg", {ItemKind::Picture, "jpeg"}},    {"jpeg", {ItemKind::Picture, "jpeg"}},
    {"jpe", {ItemKind::Picture, "jpeg"}},    {"jfif", {ItemKind::Picture, "jpeg"}},
    {"png", {ItemKind::Picture, "png"}},     {"tif", {ItemKind::Picture, "tiff"}},
    {"tiff", {ItemKind::Picture, "tiff"}},   {"fax", {ItemKind::Picture, "tiff"}},
    {"wmf", {ItemKind::Picture, ""}},        {"emf", {ItemKind::Picture, ""}},
    {"gif", {ItemKind::AnimatedGif, "gif"}}, {"asf", {ItemKind::Video, ""}},
    {"wmv", {ItemKind::Video, ""}},          {"avi", {ItemKind::Video, ""}},
    {"mpeg", {ItemKind::Video, ""}},         {"mpg", {ItemKind::Video, ""}},
    {"swf", {ItemKind::FlashMovie, ""}},     {"fla", {ItemKind::FlashMovie, ""}},
}};

}  // namespace

MediaType MediaTypeOf(std::string_view extension) {
    // Drops a single dot: ".JPG" becomes "JPG" and matches "jpg", while "..jpg" matches nothing.
    if (extension.starts_with('.')) extension.remove_prefix(1);
    // A view with an explicit length, since a string_view need not end in a zero byte. Comparing
    // through it ignores case without making a lowered copy.
    const QLatin1StringView key(extension.data(), static_cast<qsizetype>(extension.size()));
    for (const Entry& entry : kMediaTypes) {
        const QLatin1StringView known(entry.Extension.data(),
                                      static_cast<qsizetype>(entry.Extension.size()));
        if (key.compare(known, Qt::CaseInsensitive) == 0) return entry.Type;
    }
    // The defaults of MediaType: a Picture with an empty format, which the picture loader turns
    // into a PictureError.
    return {};
}

}  // namespace ss
