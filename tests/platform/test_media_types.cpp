/*
 * Checks how a file extension maps to an item kind and a picture decoder name. Each table row
 * becomes a test of its own, which puts the same extension through MediaTypeOf, ItemKindOf and
 * IsFlashExtension, so the three cannot drift apart.
 */
#include "platform/media_types.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace ss {
namespace {

struct Case {
    const char* extension;
    ItemKind kind;
    // Empty where no decoder applies, as for videos, Flash movies and unknown extensions.
    const char* pictureFormat;
};

// Every extension the player knows, spelt as packages store them and in other cases;
// whatever is not listed is a picture that no decoder reads.
const Case kCases[] = {
    {".bmp", ItemKind::Picture, "bmp"},
    {".DIB", ItemKind::Picture, "bmp"},
    {"rle", ItemKind::Picture, "bmp"},
    {".Ico", ItemKind::Picture, "ico"},
    {".jpg", ItemKind::Picture, "jpeg"},
    {".JPEG", ItemKind::Picture, "jpeg"},
    {".jpe", ItemKind::Picture, "jpeg"},
    {".jFiF", ItemKind::Picture, "jpeg"},
    {"PNG", ItemKind::Picture, "png"},
    {".tif", ItemKind::Picture, "tiff"},
    {".TIFF", ItemKind::Picture, "tiff"},
    {".fax", ItemKind::Picture, "tiff"},
    {".wmf", ItemKind::Picture, ""},
    {".EMF", ItemKind::Picture, ""},
    {".gif", ItemKind::AnimatedGif, "gif"},
    {".GIF", ItemKind::AnimatedGif, "gif"},
    {".swf", ItemKind::FlashMovie, ""},
    {".Fla", ItemKind::FlashMovie, ""},
    {".ASF", ItemKind::Video, ""},
    {".wmv", ItemKind::Video, ""},
    {".Avi", ItemKind::Video, ""},
    {".mpeg", ItemKind::Video, ""},
    {".MPG", ItemKind::Video, ""},
    {".xyz", ItemKind::Picture, ""},
    {"", ItemKind::Picture, ""},
    {".", ItemKind::Picture, ""},
    {"..png", ItemKind::Picture, ""},
    {".png ", ItemKind::Picture, ""},
    {".mp", ItemKind::Picture, ""},
};

class MediaTypeTest : public testing::TestWithParam<Case> {};

TEST_P(MediaTypeTest, ExtensionNamesKindAndDecoder) {
    const Case& c = GetParam();
    const MediaType type = MediaTypeOf(c.extension);
    EXPECT_EQ(type.Kind, c.kind);
    EXPECT_EQ(type.PictureFormat, c.pictureFormat);
    EXPECT_EQ(ItemKindOf(c.extension), c.kind);
    // Checked on every row, so other kinds must also answer false.
    EXPECT_EQ(IsFlashExtension(c.extension), c.kind == ItemKind::FlashMovie);
}

// GoogleTest accepts only letters, digits and underscores here, and names must be unique. Case is
// kept, so ".gif" gives "ext__gif" and ".GIF" gives "ext__GIF"; rows differing only in
// punctuation, such as ".a" and "_a", would collide.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
    std::string name = "ext_";
    // The cast matters because isalnum is undefined for negative char values.
    for (const char c : std::string(info.param.extension))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Extensions, MediaTypeTest, testing::ValuesIn(kCases), CaseName);

}  // namespace
}  // namespace ss
