/*
 * Checks the reading of movie files at three depths: the frame size alone, the whole decoded
 * movie, and the list of tags inside it. Movies come from SwfWriter in each of the three
 * encodings, or from SwfHeaderOnly where just the frame rectangle and the stated length matter.
 * Several tests then patch or cut the finished bytes, relying on the fixed layout of the header:
 * signature, version, and a little-endian length in bytes 4 to 7. Bad input is expected to give an
 * empty result and not an exception.
 */
#include "flash/swf_format.h"
#include "flash/swf_writer.h"
#include "package/allocation_probe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <string>

namespace ss {
namespace {

using test::SwfEncoding;
using test::SwfHeaderOnly;
using test::SwfRect;
using test::SwfWriter;

// Takes its own copy, so the caller's movie stays whole. The size has to lie within the movie: a
// larger one would pad it with zeros instead of cutting it.
std::vector<uint8_t> Truncate(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

struct FrameSizeCase {
    std::string Name;
    std::vector<uint8_t> File;
    // Empty means that the file must give no size at all.
    std::optional<SwfFrameSize> Expected;
};

std::vector<FrameSizeCase> FrameSizeCases() {
    // The bits set how wide each field of the frame rectangle is. The format states that width in
    // five bits, so 31 is the widest there can be.
    const auto movie = [](SwfEncoding encoding, int bits = 0) {
        return SwfWriter(800 * 20, 600 * 20, 12, bits).ShowFrame().Build(encoding);
    };
    // Sizes come from the maximum fields alone, divided by 20 and rounded down: 800 * 20 + 19
    // gives 800, while 19 gives 0 and so no size. The largest side itself is accepted, one pixel
    // more is not. With 31-bit fields the rectangle takes 5 + 4 * 31 = 129 bits, or 17 bytes after
    // the header's 8, so a cut at 20 falls inside it. An LZMA movie has 17 bytes before its data:
    // 16 cuts the properties, 19 leaves two bytes of data. The last case states one byte more than
    // header and largest body together.
    return {
        {"Plain", movie(SwfEncoding::Plain), SwfFrameSize{800, 600}},
        {"Zlib", movie(SwfEncoding::Zlib), SwfFrameSize{800, 600}},
        {"Lzma", movie(SwfEncoding::Lzma), SwfFrameSize{800, 600}},
        {"WidestFields", movie(SwfEncoding::Plain, 31), SwfFrameSize{800, 600}},
        {"WidestFieldsZlib", movie(SwfEncoding::Zlib, 31), SwfFrameSize{800, 600}},
        {"OddWidth", SwfHeaderOnly(SwfRect(13, 0, 321 * 20, 0, 123 * 20), 100),
         SwfFrameSize{321, 123}},
        {"TwipsTruncated", SwfHeaderOnly(SwfRect(16, 0, 800 * 20 + 19, 0, 600 * 20 + 19), 100),
         SwfFrameSize{800, 600}},
        {"MinIgnored", SwfHeaderOnly(SwfRect(16, 5000, 200 * 20, 3000, 100 * 20), 100),
         SwfFrameSize{200, 100}},
        {"ZeroWidth", SwfHeaderOnly(SwfRect(16, 0, 0, 0, 600 * 20), 100), std::nullopt},
        {"UnderOnePixel", SwfHeaderOnly(SwfRect(16, 0, 19, 0, 600 * 20), 100), std::nullopt},
        {"ZeroFieldBits", SwfHeaderOnly(SwfRect(0, 0, 0, 0, 0), 100), std::nullopt},
        {"Huge", SwfHeaderOnly(SwfRect(31, 0, 0x7fffffff, 0, 600 * 20), 100), std::nullopt},
        {"JustOverLimit", SwfHeaderOnly(SwfRect(20, 0, (MaxSwfFrameSide + 1) * 20, 0, 20), 100),
         std::nullopt},
        {"AtLimit", SwfHeaderOnly(SwfRect(20, 0, MaxSwfFrameSide * 20, 0, 20), 100),
         SwfFrameSize{MaxSwfFrameSide, 1}},
        {"RectCutShort", Truncate(movie(SwfEncoding::Plain, 31), 20), std::nullopt},
        {"HeaderOnly", Truncate(movie(SwfEncoding::Plain), 8), std::nullopt},
        {"SignatureOnly", Truncate(movie(SwfEncoding::Plain), 3), std::nullopt},
        {"Empty", {}, std::nullopt},
        {"ZlibCutShort", Truncate(movie(SwfEncoding::Zlib), 12), std::nullopt},
        {"LzmaCutShort", Truncate(movie(SwfEncoding::Lzma), 16), std::nullopt},
        {"LzmaDataCutShort", Truncate(movie(SwfEncoding::Lzma), 19), std::nullopt},
        {"NotAMovie",
         {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         std::nullopt},
        {"ZlibGarbage",
         {'C', 'W', 'S', 8, 100, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         std::nullopt},
        {"LengthBeyondCeiling", SwfHeaderOnly(SwfRect(16, 0, 8000, 0, 8000), MaxSwfBodyBytes + 9),
         std::nullopt},
    };
}

class ReadSwfFrameSizeTest : public ::testing::TestWithParam<FrameSizeCase> {};

TEST_P(ReadSwfFrameSizeTest, GivesSizeOrNothing) {
    EXPECT_EQ(ReadSwfFrameSize(GetParam().File), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Movies, ReadSwfFrameSizeTest, ::testing::ValuesIn(FrameSizeCases()),
                         [](const auto& info) { return info.param.Name; });

TEST(ReadSwfFrameSizeFile, ReadsCompressedFileAndRefusesMissingOne) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("movie.swf").toStdString();
    // The file goes through the overload that takes a path; the table above uses the one for bytes
    // in memory.
    test::WriteFile(path, SwfWriter(640 * 20, 480 * 20).ShowFrame().Build(SwfEncoding::Lzma));
    EXPECT_EQ(ReadSwfFrameSize(path), (SwfFrameSize{640, 480}));
    EXPECT_EQ(ReadSwfFrameSize(dir.filePath("absent.swf").toStdString()), std::nullopt);
}

TEST(DecodeSwf, AllEncodingsGiveTheSamePlainMovie) {
    SwfWriter writer(400 * 20, 300 * 20, 24.5);
    writer.Background({1, 2, 3}).ShowFrame().ShowFrame();
    const auto plain = DecodeSwf(writer.Build(SwfEncoding::Plain));
    ASSERT_TRUE(plain);
    // Decoding a plain movie gives back exactly the bytes that went in, which makes it the
    // yardstick for the two compressed forms below.
    EXPECT_EQ(plain->Bytes, writer.Build(SwfEncoding::Plain));
    // The rate is stored in steps of 1/256, and 24.5 falls on one of them, so it comes back
    // without rounding.
    EXPECT_DOUBLE_EQ(plain->FrameRate, 24.5);
    EXPECT_EQ(plain->FrameCount, 2);
    EXPECT_EQ(plain->FrameSize, (SwfFrameSize{400, 300}));
    for (SwfEncoding encoding : {SwfEncoding::Zlib, SwfEncoding::Lzma}) {
        const auto decoded = DecodeSwf(writer.Build(encoding));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->Bytes, plain->Bytes);
    }
}

TEST(DecodeSwf, StopsAtTheLengthTheHeaderClaims) {
    SwfWriter writer(400 * 20, 300 * 20);
    for (int i = 0; i < 100; ++i) writer.ShowFrame();
    auto file = writer.Build(SwfEncoding::Zlib);
    // The hundred ShowFrame tags alone take 200 bytes, so the stream holds far more than claimed.
    // Decoding must stop at 8 header bytes and 32 of body and drop the rest.
    file[4] = 40;  // claims 40 bytes in all
    file[5] = file[6] = file[7] = 0;
    const auto decoded = DecodeSwf(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Bytes.size(), 40u);
    EXPECT_EQ(decoded->Bytes[4], 40);
}

TEST(DecodeSwf, RefusesHugeLengthClaimWithoutInflating) {
    auto file = SwfWriter(400 * 20, 300 * 20).ShowFrame().Build(SwfEncoding::Lzma);
    // The claim becomes 0xffffffff, beyond the ceiling, while the compressed stream behind it is
    // left intact. The refusal therefore comes from the length.
    for (int i = 4; i < 8; ++i) file[size_t(i)] = 0xff;
    EXPECT_FALSE(DecodeSwf(file));
}

// A few bytes may claim the largest length allowed: the body grows only as far as
// the stream really goes.
TEST(DecodeSwf, AllocatesWhatItDecodesNotWhatTheLengthClaims) {
    for (SwfEncoding encoding : {SwfEncoding::Zlib, SwfEncoding::Lzma}) {
        auto file = SwfWriter(400 * 20, 300 * 20).ShowFrame().Build(encoding);
        // The highest claim still accepted: the 8 header bytes and a body of the largest size. One
        // more is refused, as the frame size table shows.
        const uint32_t claimed = 8 + MaxSwfBodyBytes;
        for (int i = 0; i < 4; ++i) file[size_t(4 + i)] = uint8_t(claimed >> (8 * i));
        // Created after the file is built, so that the writer's own allocations come before it.
        test::AllocationProbe probe;
        // Succeeds although the stream ends long before the claimed length, so a short body is no
        // error here.
        EXPECT_TRUE(DecodeSwf(file));
        // Bounds the largest single allocation at 1 MiB; reserving the claimed size up front would
        // show up here.
        EXPECT_LT(probe.Largest(), size_t{1} << 20);
    }
}

// The dictionary size in the properties is only an upper bound on how far back the
// stream may refer: one far beyond the movie's length changes nothing.
TEST(DecodeSwf, TakesAnLzmaDictionaryLargerThanTheMovie) {
    SwfWriter writer(400 * 20, 300 * 20);
    writer.Background({1, 2, 3}).ShowFrame().ShowFrame();
    auto file = writer.Build(SwfEncoding::Lzma);
    // The four bytes after the first property byte, at 12, hold the dictionary size. A decoder
    // given this value as it stands would ask for far more memory than the movie needs.
    for (size_t i = 13; i < 17; ++i) file[i] = 0xff;  // 4 GiB, past any memory limit
    const auto decoded = DecodeSwf(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Bytes, writer.Build(SwfEncoding::Plain));
    EXPECT_EQ(ReadSwfFrameSize(file), (SwfFrameSize{400, 300}));
}

TEST(ReadSwfTags, StopsBeforeATagRunningPastTheEnd) {
    std::vector<uint8_t> stream;
    AppendSwfTagHeader(stream, swf_tag::ShowFrame, 0);
    // A length of 63 or more needs the long form, a header of 6 bytes instead of 2. It promises
    // 1000 bytes and one follows, so the tag is left out altogether.
    AppendSwfTagHeader(stream, swf_tag::DoAction, 1000);  // long form, body missing
    stream.push_back(0);
    const SwfTagList list = ReadSwfTags(stream, 0);
    ASSERT_EQ(list.Tags.size(), 1u);
    EXPECT_EQ(list.Tags[0].Code, swf_tag::ShowFrame);
    // The stream ran out before an End tag, which is what tells a cut movie from a whole one.
    EXPECT_FALSE(list.Complete);
}

TEST(ReadSwfTags, ReadsShortAndLongFormsUpToEnd) {
    std::vector<uint8_t> stream;
    AppendSwfTagHeader(stream, swf_tag::SetBackgroundColor, 3);
    stream.insert(stream.end(), {1, 2, 3});
    AppendSwfTagHeader(stream, swf_tag::DoAction, 100);
    stream.resize(stream.size() + 100, 7);
    AppendSwfTagHeader(stream, swf_tag::End, 0);
    AppendSwfTagHeader(stream, swf_tag::ShowFrame, 0);  // after End: not read
    const SwfTagList list = ReadSwfTags(stream, 0);
    // The End tag is itself part of the list; the ShowFrame behind it is not.
    ASSERT_EQ(list.Tags.size(), 3u);
    EXPECT_TRUE(list.Complete);
    EXPECT_EQ(list.Tags[1].Code, swf_tag::DoAction);
    // The first tag takes 2 + 3 = 5 bytes and the long header 6, so the second body starts at 11.
    EXPECT_EQ(list.Tags[1].BodyOffset, 5u + 6u);
    EXPECT_EQ(list.Tags[1].BodyLength, 100u);
}

TEST(IsFlashExtension, KnowsBothExtensionsInAnyCase) {
    EXPECT_TRUE(IsFlashExtension(".SWF"));
    EXPECT_TRUE(IsFlashExtension(".swf"));
    EXPECT_TRUE(IsFlashExtension(".Fla"));
    EXPECT_FALSE(IsFlashExtension(".GIF"));
    // The dot belongs to the extension, so the bare letters do not count.
    EXPECT_FALSE(IsFlashExtension("SWF"));
}

}  // namespace
}  // namespace ss
