/*
 * Builds small movies in memory, runs them through PrepareMovie and compares the tags that come
 * out with those that went in. TagsOf decodes a movie and copies its tags, while Report and Counts
 * make the tags expected to be added, using the same action builders as the code under test. The
 * byte counts contain the size of the served movie, so an expected list can be put together only
 * after PrepareMovie has run. The later tests cover movies that pass through unchanged, cut or
 * damaged ones, and input that is refused.
 */
#include "flash/frame_reports.h"
#include "flash/swf_writer.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

using test::SwfEncoding;
using test::SwfWriter;

constexpr uint16_t DefineSprite = 39;

// One tag of a rewritten movie: its code and its body.
struct TagView {
    uint16_t Code;
    std::vector<uint8_t> Body;
    // Compares code and body bytes, which lets whole tag lists be compared with one EXPECT_EQ.
    bool operator==(const TagView&) const = default;
};

// SwfTag holds offsets into the decoded bytes, and those are gone when this function returns, so
// each body is copied out.
std::vector<TagView> TagsOf(const std::vector<uint8_t>& movie) {
    const auto decoded = DecodeSwf(movie);
    // ASSERT_TRUE works only in functions returning void, so the failure is recorded here and an
    // empty list goes back to the caller.
    EXPECT_TRUE(decoded);
    if (!decoded) return {};
    std::vector<TagView> tags;
    for (const SwfTag& tag : ReadSwfTags(decoded->Bytes, decoded->FirstTagOffset).Tags)
        tags.push_back(
            {tag.Code,
             {decoded->Bytes.begin() + std::ptrdiff_t(tag.BodyOffset),
              decoded->Bytes.begin() + std::ptrdiff_t(tag.BodyOffset + tag.BodyLength)}});
    return tags;
}

TagView Report(int frame) { return {swf_tag::DoAction, FrameReportAction(frame)}; }

// The action that keeps the byte counts of `file` in the movie served as `served`.
TagView Counts(const std::vector<uint8_t>& file, const std::vector<uint8_t>& served) {
    // The length in the header is little-endian: bytes 40, 1, 0, 0 state 40 + 256 = 296. The top
    // byte is widened before the shift because a byte promotes to a signed int, where a value from
    // 0x80 up would run into the sign bit.
    const uint32_t stated = file[4] | file[5] << 8 | file[6] << 16 | uint32_t(file[7]) << 24;
    // The served size includes this very tag, as it is the size of the finished movie.
    return {swf_tag::DoAction, ByteCountAction(stated, uint32_t(served.size()))};
}

SwfWriter ThreeFramesThenStop() {
    // Sizes are in twips, 20 to a pixel, so this is a stage of 200 by 100 pixels at 10 frames a
    // second. The stop action stands before the third ShowFrame and so belongs to the third frame.
    SwfWriter writer(200 * 20, 100 * 20, 10);
    writer.Background({0x12, 0x34, 0x56})
        .SolidRect(1, 200 * 20, 100 * 20, {255, 0, 0})
        .Place(1, 1)
        .ShowFrame()
        .ShowFrame()
        .Stop()
        .ShowFrame();
    return writer;
}

TEST(FrameReportAction, PushesTheReportTextAndTracesIt) {
    const std::string text = "ssplayer-frame:12";
    // A push action: its code, a two-byte length, then a type byte of 0 for a string. The length
    // counts that type byte and the zero ending the text, hence the 2: for these 17 characters it
    // is 19.
    std::vector<uint8_t> expected{0x96, uint8_t(text.size() + 2), 0, 0};
    expected.insert(expected.end(), text.begin(), text.end());
    // The first zero ends the string, 0x26 traces it, and the last zero ends the action list.
    expected.insert(expected.end(), {0, 0x26, 0});
    EXPECT_EQ(FrameReportAction(12), expected);
}

// Frames count from 1, so 0 is no report, and anything after the digits spoils one. 40000 shows
// that numbers beyond a signed 16-bit range get through.
TEST(ParseFrameReport, AcceptsOnlyWholeReports) {
    EXPECT_EQ(ParseFrameReport("ssplayer-frame:3"), 3);
    EXPECT_EQ(ParseFrameReport("ssplayer-frame:40000"), 40000);
    EXPECT_EQ(ParseFrameReport("ssplayer-frame:"), std::nullopt);
    EXPECT_EQ(ParseFrameReport("ssplayer-frame:0"), std::nullopt);
    EXPECT_EQ(ParseFrameReport("ssplayer-frame:3x"), std::nullopt);
    EXPECT_EQ(ParseFrameReport("hello"), std::nullopt);
}

class PrepareMovieTest : public testing::TestWithParam<SwfEncoding> {};

TEST_P(PrepareMovieTest, ReportsEveryTopLevelFrameBeforeItShows) {
    const SwfWriter writer = ThreeFramesThenStop();
    const auto file = writer.Build(GetParam());
    const auto prepared = PrepareMovie(file);
    ASSERT_TRUE(prepared);
    EXPECT_TRUE(prepared->ReportsFrames);
    // Red ends up in the highest of the three bytes, so 0x12, 0x34, 0x56 read as one number in the
    // order they were given.
    EXPECT_EQ(prepared->Background, 0x123456u);
    EXPECT_DOUBLE_EQ(prepared->FrameRate, 10);

    // Built plain whatever the parameter is: both sides are compared as decoded tags, so the
    // encoding of the input must make no difference.
    const auto original = TagsOf(writer.Build());
    // original: background, shape, place, show, show, stop, show, end
    ASSERT_EQ(original.size(), 8u);
    const TagView show{swf_tag::ShowFrame, {}};
    // The byte counts go in before the first placed object, and each report directly before its
    // ShowFrame. In frame 3 the report therefore follows the movie's own stop action, original[5].
    const std::vector<TagView> expected{
        original[0], original[1], Counts(file, prepared->Bytes), original[2], Report(1), show,
        Report(2),   show,        original[5],                   Report(3),   show,      original[7]};
    EXPECT_EQ(TagsOf(prepared->Bytes), expected);
}

TEST_P(PrepareMovieTest, ServesAPlainMovieWithItsTrueLength) {
    const auto prepared = PrepareMovie(ThreeFramesThenStop().Build(GetParam()));
    ASSERT_TRUE(prepared);
    const auto& bytes = prepared->Bytes;
    ASSERT_GE(bytes.size(), 8u);
    // The signature for an uncompressed movie, also when the input was compressed.
    EXPECT_EQ(bytes[0], 'F');
    EXPECT_EQ(bytes[3], 8);  // version kept
    const uint32_t length = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    // The length must cover the added tags; the one stated in the source would be too short.
    EXPECT_EQ(length, bytes.size());
}

INSTANTIATE_TEST_SUITE_P(Encodings, PrepareMovieTest,
                         testing::Values(SwfEncoding::Plain, SwfEncoding::Zlib, SwfEncoding::Lzma),
                         [](const auto& info) {
                             return std::string(info.param == SwfEncoding::Plain  ? "Plain"
                                                : info.param == SwfEncoding::Zlib ? "Zlib"
                                                                                  : "Lzma");
                         });

TEST(PrepareMovie, LeavesFramesInsideSpritesAlone) {
    std::vector<uint8_t> sprite{2, 0, 2, 0};  // id 2, two frames
    AppendSwfTagHeader(sprite, swf_tag::ShowFrame, 0);
    AppendSwfTagHeader(sprite, swf_tag::ShowFrame, 0);
    AppendSwfTagHeader(sprite, swf_tag::End, 0);
    SwfWriter writer(100 * 20, 100 * 20);
    // The sprite holds two ShowFrame tags and the movie one, so a single report is expected and
    // the sprite's body must come back byte for byte.
    writer.Tag(DefineSprite, sprite).ShowFrame();
    const auto file = writer.Build();
    const auto prepared = PrepareMovie(file);
    ASSERT_TRUE(prepared);
    const std::vector<TagView> expected{{DefineSprite, sprite},
                                        Counts(file, prepared->Bytes),
                                        Report(1),
                                        {swf_tag::ShowFrame, {}},
                                        {swf_tag::End, {}}};
    EXPECT_EQ(TagsOf(prepared->Bytes), expected);
}

TEST(PrepareMovie, ServesActionScript3MoviesUnchanged) {
    constexpr uint32_t ActionScript3 = 0x08;
    SwfWriter writer(100 * 20, 100 * 20);
    writer.FileAttributes(ActionScript3).Background({0, 0, 255}).ShowFrame().ShowFrame();
    const auto file = writer.Build(SwfEncoding::Zlib);
    const auto prepared = PrepareMovie(file);
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(prepared->ReportsFrames);
    // Equal to the input while still compressed, so the movie is passed on as it came. The
    // background below is read from it all the same.
    EXPECT_EQ(prepared->Bytes, file);
    EXPECT_EQ(prepared->Background, 0x0000ffu);
}

// The byte counts are in place before the movie's first action, initialising or
// not, and before a clip with actions of its own is placed; movies older than
// methods on clips get none.
TEST(PrepareMovie, KeepsTheByteCountsBeforeTheMoviesOwnCodeCanRun) {
    constexpr uint16_t DoInitAction = 59;
    const std::vector<uint8_t> init{2, 0, 0x07, 0};  // sprite 2: stop
    SwfWriter writer(100 * 20, 100 * 20);
    writer.Background({0, 0, 255}).Tag(DoInitAction, init).Stop().ShowFrame();
    const auto file = writer.Build();
    const auto prepared = PrepareMovie(file);
    ASSERT_TRUE(prepared);
    const auto original = TagsOf(file);
    // The counts stand before original[1], the initialising action, and not merely before the
    // first ordinary one.
    const std::vector<TagView> expected{original[0],
                                        Counts(file, prepared->Bytes),
                                        original[1],
                                        original[2],
                                        Report(1),
                                        original[3],
                                        original[4]};
    EXPECT_EQ(TagsOf(prepared->Bytes), expected);

    // The last argument makes this a version 4 movie, which gets its frame report but no byte
    // counts.
    SwfWriter older(100 * 20, 100 * 20, 12, 0, 4);
    older.Background({0, 0, 255}).ShowFrame();
    const auto olderPrepared = PrepareMovie(older.Build());
    ASSERT_TRUE(olderPrepared);
    const auto olderTags = TagsOf(older.Build());
    EXPECT_EQ(TagsOf(olderPrepared->Bytes),
              (std::vector<TagView>{olderTags[0], Report(1), olderTags[1], olderTags[2]}));
}

// An End tag added would make the player loop a movie that stops at its last whole frame.
TEST(PrepareMovie, LeavesAStreamCutShortCutShort) {
    SwfWriter writer(100 * 20, 100 * 20);
    writer.ShowFrame().Place(1, 1).ShowFrame();
    auto file = writer.Build();
    // End and ShowFrame take two bytes each, which leaves two to come off the body of
    // PlaceObject2.
    file.resize(file.size() - 6);  // End, the last ShowFrame and the end of PlaceObject2's body
    const auto prepared = PrepareMovie(file);
    ASSERT_TRUE(prepared);
    const std::vector<TagView> expected{
        Counts(file, prepared->Bytes), Report(1), {swf_tag::ShowFrame, {}}};
    EXPECT_EQ(TagsOf(prepared->Bytes), expected);
    const auto decoded = DecodeSwf(prepared->Bytes);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(ReadSwfTags(decoded->Bytes, decoded->FirstTagOffset).Complete);
    // The cut-off start of PlaceObject2 is still there, as in the file.
    const auto original = DecodeSwf(file);
    ASSERT_TRUE(original);
    // The report's tag has a short header of 2 bytes, that of the byte counts a long one of 6.
    // Passing zeros to ByteCountAction works as long as its size does not depend on the numbers it
    // holds.
    const size_t reportBytes = 2 + FrameReportAction(1).size() + 6 + ByteCountAction(0, 0).size();
    ASSERT_EQ(prepared->Bytes.size(), original->Bytes.size() + reportBytes);
    // The bytes of the unfinished tag must stay last, behind everything that was added.
    EXPECT_TRUE(std::equal(original->Bytes.end() - 3, original->Bytes.end(),
                           prepared->Bytes.end() - 3));
}

// Damaged movies of every encoding: each byte changed in turn, and cut at every
// length. Whatever is accepted comes out as a plain movie whose tag stream ends as
// the file's does.
TEST(PrepareMovie, DamagedMoviesGiveNothingOrAWholeMovie) {
    for (SwfEncoding encoding : {SwfEncoding::Plain, SwfEncoding::Zlib, SwfEncoding::Lzma}) {
        const auto original = ThreeFramesThenStop().Build(encoding);
        std::vector<std::vector<uint8_t>> damaged;
        for (size_t at = 0; at < original.size(); ++at) {
            damaged.push_back(original);
            // The mask moves with the position, 0x5a for the first byte and 0x5b for the second,
            // so different bits are flipped along the file.
            damaged.back()[at] ^= uint8_t(0x5a + at);
            damaged.push_back({original.begin(), original.begin() + std::ptrdiff_t(at)});
        }
        for (const auto& file : damaged) {
            // The result does not matter here; the call just has to come back from damaged input.
            ReadSwfFrameSize(file);
            const auto prepared = PrepareMovie(file);
            // Refused files have nothing to check, and a movie without reports may be served still
            // compressed, so the checks on a plain header below would not fit it.
            if (!prepared || !prepared->ReportsFrames) continue;
            const auto& bytes = prepared->Bytes;
            ASSERT_GE(bytes.size(), 8u);
            EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24,
                      bytes.size());
            const auto decoded = DecodeSwf(bytes);
            ASSERT_TRUE(decoded);
            const auto source = DecodeSwf(file);
            ASSERT_TRUE(source);
            // The served bytes are already plain, so the offset found by decoding fits them
            // directly. The source may be compressed and has to be read through its decoded copy.
            EXPECT_EQ(ReadSwfTags(bytes, decoded->FirstTagOffset).Complete,
                      ReadSwfTags(source->Bytes, source->FirstTagOffset).Complete);
        }
    }
}

TEST(PrepareMovie, RefusesWhatIsNotAMovie) {
    // Ten bytes are more than the eight of the fixed header, so the input is long enough to have
    // its signature looked at.
    EXPECT_FALSE(PrepareMovie(std::vector<uint8_t>{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace ss
