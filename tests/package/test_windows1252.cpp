/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions: all 256 bytes
 * survive a round trip, chosen bytes give exact characters, and characters without a byte yield no
 * value at all, not a replacement.
 */
#include "package/windows1252.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

TEST(Windows1252, EveryByteComesBackThroughItsCharacter) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    const QString text = FromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToWindows1252(text), all);
}

// The last five rows are bytes the code page leaves unassigned. They become the control character
// of the same number, which keeps the round trip complete.
TEST(Windows1252, HighControlBytesAreTypographicCharacters) {
    const struct {
        unsigned char byte;
        char16_t character;
    } cases[] = {
        {0x41, u'A'},   {0x80, u'€'},   {0x85, u'…'},   {0x92, u'’'},   {0x93, u'“'},
        {0x96, u'–'},   {0x99, u'™'},   {0x9F, u'Ÿ'},   {0xA0, 0x00A0}, {0xE9, u'é'},
        {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(FromWindows1252(std::string(1, char(c.byte))), QString(QChar(c.character)));
    }
    EXPECT_EQ(FromWindows1252("Don\x92t"), QString::fromUtf8("Don’t"));
}

TEST(Windows1252, CharactersWithoutAByteCannotBeStored) {
    // U+0080 fails because byte 0x80 belongs to the euro sign; 0xD83D is half of a surrogate pair.
    for (const char16_t character :
         {char16_t(0x0080), char16_t(0x0100), char16_t(0x2028), char16_t(0xD83D)}) {
        SCOPED_TRACE(int(character));
        EXPECT_EQ(ToWindows1252(QString(QChar(character))), std::nullopt);
    }
}

}  // namespace
}  // namespace ss
