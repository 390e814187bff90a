/*
 * Rewrites a movie's tag stream so that the movie itself traces each frame it shows, and reads
 * those traces back. PrepareMovie decodes the file, copies its tags one by one, and puts a report
 * before every ShowFrame and a byte count action before the first tag at which the movie's code
 * could run. The lengths in the header and in that action depend on the finished size, so both are
 * filled in last. ParseFrameReport is the counterpart of FrameReportAction and shares its prefix.
 */
#include "flash/frame_reports.h"

#include "flash/avm1_actions.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

namespace ss {

namespace {

constexpr uint32_t FileAttributeActionScript3 = 0x08;
// Movie clips have methods from this version on.
constexpr uint8_t FirstVersionWithMethods = 5;
// The new getBytesLoaded on _level0 hides the prototype's method and calls it through this second
// name; under its own name it would call itself without end.
constexpr std::string_view LoadedByThePlayer = "__ssplayerBytesLoaded";

// Whether the movie's own actions could run before a tag of `code`: the byte
// counts must be in place by then.
bool MayRunCodeBefore(uint16_t code) {
    constexpr uint16_t PlaceObject = 4, PlaceObject2 = 26, DoInitAction = 59, PlaceObject3 = 70;
    // Placing an object counts as well as the action tags, since a clip put on stage can bring
    // actions of its own.
    switch (code) {
        case swf_tag::End:
        case swf_tag::ShowFrame:
        case swf_tag::DoAction:
        case PlaceObject:
        case PlaceObject2:
        case DoInitAction:
        case PlaceObject3:
            return true;
        default:
            return false;
    }
}

std::vector<uint8_t> DoActionTag(const std::vector<uint8_t>& action) {
    std::vector<uint8_t> tag;
    AppendSwfTagHeader(tag, swf_tag::DoAction, action.size());
    tag.insert(tag.end(), action.begin(), action.end());
    return tag;
}

// The first FileAttributes tag with a body decides; a movie without one is treated as not using
// ActionScript 3.
bool UsesActionScript3(std::span<const uint8_t> bytes, const SwfTagList& tags) {
    for (const SwfTag& tag : tags.Tags)
        if (tag.Code == swf_tag::FileAttributes && tag.BodyLength >= 1)
            return (bytes[tag.BodyOffset] & FileAttributeActionScript3) != 0;
    return false;
}

void SetFileLength(std::vector<uint8_t>& bytes) {
    const auto length = uint32_t(bytes.size());
    // The SWF header holds the length in bytes 4 to 7, lowest byte first: 300 is stored as 2C 01
    // 00 00.
    for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(length >> (8 * i));
}

}  // namespace

std::vector<uint8_t> FrameReportAction(int frame) {
    Avm1Actions actions;
    actions.PushString(std::string(FrameReportPrefix) + std::to_string(frame))
        .Op(avm1_op::Trace)
        .Op(avm1_op::End);
    return actions.Bytes();
}

std::vector<uint8_t> ByteCountAction(uint32_t statedLength, uint32_t servedLength) {
    using namespace avm1_op;
    const auto stated = int32_t(statedLength), served = int32_t(servedLength);
    // function () { return stated; }
    Avm1Actions total;
    total.PushInteger(stated).Op(Return);
    // function () { return int((this.<player's getBytesLoaded>() * stated + served / 2) / served); }
    Avm1Actions loaded;
    // CallMethod pops the method's name, then the object, then the argument count, so the count 0
    // is pushed first. Adding half of `served` rounds the division to the nearest whole: with 1000
    // stated and 1100 served, 550 loaded bytes give 500.5, cut to 500, and all 1100 give 1000.5,
    // cut to 1000.
    loaded.PushInteger(0)
        .PushString("this")
        .Op(GetVariable)
        .PushString(LoadedByThePlayer)
        .Op(CallMethod)
        .PushInteger(stated)
        .Op(Multiply)
        .PushInteger(served / 2)
        .Op(Add)
        .PushInteger(served)
        .Op(Divide)
        .Op(ToInteger)
        .Op(Return);
    Avm1Actions actions;
    // _level0.<player's getBytesLoaded> = MovieClip.prototype.getBytesLoaded;
    actions.PushString("_level0")
        .Op(GetVariable)
        .PushString(LoadedByThePlayer)
        .PushString("MovieClip")
        .Op(GetVariable)
        .PushString("prototype")
        .Op(GetMember)
        .PushString("getBytesLoaded")
        .Op(GetMember)
        .Op(SetMember);
    for (const auto& [name, function] :
         {std::pair{"getBytesTotal", &total}, std::pair{"getBytesLoaded", &loaded}})
        actions.PushString("_level0")
            .Op(GetVariable)
            .PushString(name)
            .PushFunction(*function)
            .Op(SetMember);
    // ASSetPropFlags(_level0, "...", 1): kept out of the clip's for-in, as the methods it hides.
    actions.PushInteger(1)
        .PushString("getBytesTotal,getBytesLoaded," + std::string(LoadedByThePlayer))
        .PushString("_level0")
        .Op(GetVariable)
        .PushInteger(3)
        .PushString("ASSetPropFlags")
        .Op(CallFunction)
        .Op(Pop)
        .Op(End);
    return actions.Bytes();
}

std::optional<int> ParseFrameReport(std::string_view message) {
    if (!message.starts_with(FrameReportPrefix)) return std::nullopt;
    message.remove_prefix(FrameReportPrefix.size());
    int frame = 0;
    const auto [end, error] =
        std::from_chars(message.data(), message.data() + message.size(), frame);
    // The number must fill the rest of the message: "ssplayer-frame:12" gives 12, while
    // "ssplayer-frame:12a" and "ssplayer-frame:0" give nothing.
    if (error != std::errc{} || end != message.data() + message.size() || frame < 1)
        return std::nullopt;
    return frame;
}

std::optional<PreparedMovie> PrepareMovie(std::span<const uint8_t> file) {
    auto movie = DecodeSwf(file);
    if (!movie) return std::nullopt;
    // `bytes` is only a view into `movie`, which must therefore live as long as the tags are being
    // copied.
    const std::span<const uint8_t> bytes = movie->Bytes;
    const SwfTagList tags = ReadSwfTags(bytes, movie->FirstTagOffset);

    PreparedMovie prepared;
    prepared.FrameRate = movie->FrameRate;
    prepared.FrameSize = movie->FrameSize;
    for (const SwfTag& tag : tags.Tags)
        if (tag.Code == swf_tag::SetBackgroundColor && tag.BodyLength >= 3) {
            const uint8_t* rgb = &bytes[tag.BodyOffset];
            // The tag stores red, green, blue in that order: FF 80 00 becomes 0xFF8000.
            prepared.Background = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
            break;
        }
    if (UsesActionScript3(bytes, tags)) {
        // The file goes out as it came, not in its decoded form, and ReportsFrames stays false.
        prepared.Bytes.assign(file.begin(), file.end());
        return prepared;
    }

    std::vector<uint8_t>& out = prepared.Bytes;
    out.reserve(bytes.size() + tags.Tags.size() * 32);
    out.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(movie->FirstTagOffset));
    // The byte counts go before anything of the movie's own can run; their lengths
    // are known at the end, and the tag's size does not depend on them.
    const bool keepsByteCounts = movie->Version >= FirstVersionWithMethods;
    std::optional<size_t> byteCountsAt;
    const auto placeByteCounts = [&] {
        if (!keepsByteCounts || byteCountsAt) return;
        byteCountsAt = out.size();
        // Zero lengths only hold the place; the real tag has the same size and is later copied
        // over this one without moving anything.
        const auto placeholder = DoActionTag(ByteCountAction(0, 0));
        out.insert(out.end(), placeholder.begin(), placeholder.end());
    };
    int frame = 0;
    size_t copied = movie->FirstTagOffset;
    for (const SwfTag& tag : tags.Tags) {
        if (MayRunCodeBefore(tag.Code)) placeByteCounts();
        if (tag.Code == swf_tag::ShowFrame) {
            // The report follows the frame's own tags and comes directly before its ShowFrame; the
            // first one carries number 1.
            const auto report = DoActionTag(FrameReportAction(++frame));
            out.insert(out.end(), report.begin(), report.end());
        }
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(tag.HeaderOffset),
                   bytes.begin() + std::ptrdiff_t(tag.BodyOffset + tag.BodyLength));
        copied = tag.BodyOffset + tag.BodyLength;
    }
    // Catches a stream that held no tag at which code could run; otherwise this does nothing.
    placeByteCounts();
    // A stream cut short stays cut short: the player stops at its last whole frame
    // there, where an End tag added would make it loop.
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(copied), bytes.end());
    // Must follow the last insertion, as the header has to state the final size.
    SetFileLength(out);
    if (byteCountsAt) {
        // The size is final here, and overwriting the placeholder leaves it unchanged, so the
        // header's length stays right.
        const auto counts = DoActionTag(ByteCountAction(movie->StatedLength, uint32_t(out.size())));
        std::copy(counts.begin(), counts.end(), out.begin() + std::ptrdiff_t(*byteCountsAt));
    }
    prepared.ReportsFrames = true;
    return prepared;
}

}  // namespace ss
