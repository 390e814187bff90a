/*
 * Exercises the package codec in memory, with no file involved. A record is filled by way of its
 * own layout table, encoded into a buffer of the layout's size, decoded and compared member by
 * member, so a type added to RecordKinds is covered without new test code. The other tests pin the
 * length limits, where a string too long for its place must be refused, not cut.
 */
#include "package/package_codec.h"

#include <gtest/gtest.h>

#include <vector>

namespace ss {
namespace {

// Gives every field a value no other field has (strings at their full width), so a
// field written over another or cut short shows up after the round trip.
template <class R>
R DistinctRecord() {
    R record;
    int k = 0;
    for (const auto& field : RecordLayout<R>::Fields()) {
        ++k;
        std::visit(
            [&](auto member) {
                // T has to lose the reference, or none of the is_same tests below would match and
                // a string would reach the last branch.
                auto& value = record.*member;
                using T = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    value = std::string(field.MaxLength(), static_cast<char>('A' + k % 26));
                    value.front() = static_cast<char>(0xE0 + k % 16);
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    // The sign alternates and both the top and the bottom byte carry k: field 3
                    // gets -0x03000003, field 4 gets 0x04000004. The sum fits int32_t up to k =
                    // 127.
                    value = (k % 2 ? -1 : 1) * (0x01000000 * k + k);
                } else if constexpr (std::is_same_v<T, bool>) {
                    value = k % 2 == 0;
                } else {
                    value = static_cast<T>(0x80 + k);
                }
            },
            field.Member);
    }
    return record;
}

template <class R>
class RecordCodecTest : public ::testing::Test {};
using RecordKinds =
    ::testing::Types<PackageHeader, ItemRecord, MelodyRecord, MaskRecord, EnterSoundRecord>;
TYPED_TEST_SUITE(RecordCodecTest, RecordKinds);

TYPED_TEST(RecordCodecTest, EveryFieldSurvivesTheRoundTrip) {
    const TypeParam original = DistinctRecord<TypeParam>();
    std::vector<uint8_t> bytes(RecordLayout<TypeParam>::kSize);

    EncodeRecord(original, std::span(bytes));
    const TypeParam decoded = DecodeRecord<TypeParam>(bytes);

    for (const auto& field : RecordLayout<TypeParam>::Fields()) {
        std::visit([&](auto member) { EXPECT_EQ(decoded.*member, original.*member) << field.Name; },
                   field.Member);
    }
}

TEST(PackageCodecTest, RefusesStringsLongerThanTheirFieldByName) {
    const struct {
        std::string ItemRecord::*member;
        // The first length refused, equal to one length byte plus the characters that fit: 252
        // allows 251 characters, 6 allows five.
        size_t length;
        const char* name;
    } cases[] = {
        {&ItemRecord::CaptionText, 252, "CaptionText"},
        {&ItemRecord::CaptionFontName, 252, "CaptionFontName"},
        {&ItemRecord::Effects, 252, "Effects"},
        {&ItemRecord::Extension, 6, "Extension"},
    };
    std::vector<uint8_t> bytes(kItemRecordSize);
    for (const auto& c : cases) {
        // A fresh item per case keeps the previous case's oversized string from causing the
        // refusal.
        ItemRecord item;
        item.*c.member = std::string(c.length - 1, 'x');
        EXPECT_NO_THROW(EncodeRecord(item, std::span(bytes))) << c.name;
        item.*c.member += 'x';
        try {
            EncodeRecord(item, std::span(bytes));
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const std::length_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
}

TEST(PackageCodecTest, StringBlockRoundTripsAndRefusesATruncatedBlock) {
    StringBlock strings;
    strings.Strings[0] = "Saver";
    // Needs both bytes of the length and holds nothing but NULs, so it survives only if the count,
    // not a terminator, ends a string.
    strings.Strings[5] = std::string(300, '\0');
    strings.Strings[16] = "\x01\x78";
    strings.Strings[17] = std::string(0xFFFF, 'u');

    const std::string encoded = EncodeStringBlock(strings);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(encoded.data()),
                                         encoded.size());
    const std::optional<StringBlock> decoded = DecodeStringBlock(bytes);

    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->Strings, strings.Strings);
    EXPECT_FALSE(DecodeStringBlock(bytes.first(bytes.size() - 1)).has_value());
    // 0x10000 is the first length that 16 bits cannot hold; cut to 16 bits it would read as 0.
    strings.Strings[3] = std::string(0x10000, 'x');
    EXPECT_THROW(EncodeStringBlock(strings), std::length_error);
}

}  // namespace
}  // namespace ss
