#include "flash/frame_reports.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace ss {

namespace {

constexpr uint8_t ActionPush = 0x96;
constexpr uint8_t ActionTrace = 0x26;
constexpr uint8_t PushString = 0;
constexpr uint32_t FileAttributeActionScript3 = 0x08;

bool UsesActionScript3(std::span<const uint8_t> bytes, const SwfTagList& tags) {
    for (const SwfTag& tag : tags.Tags)
        if (tag.Code == swf_tag::FileAttributes && tag.BodyLength >= 1)
            return (bytes[tag.BodyOffset] & FileAttributeActionScript3) != 0;
    return false;
}

void SetFileLength(std::vector<uint8_t>& bytes) {
    const auto length = uint32_t(bytes.size());
    for (int i = 0; i < 4; ++i) bytes[4 + i] = uint8_t(length >> (8 * i));
}

}  // namespace

std::vector<uint8_t> FrameReportAction(int frame) {
    const std::string text = std::string(FrameReportPrefix) + std::to_string(frame);
    const size_t pushLength = 1 + text.size() + 1;  // type byte, text, terminating zero
    // ActionPush record header, string type byte, text, zero, ActionTrace, ActionEndFlag.
    std::vector<uint8_t> action(4 + text.size() + 3, 0);
    action[0] = ActionPush;
    action[1] = uint8_t(pushLength);
    action[2] = uint8_t(pushLength >> 8);
    action[3] = PushString;
    std::copy(text.begin(), text.end(), action.begin() + 4);
    action[4 + text.size() + 1] = ActionTrace;
    return action;
}

std::optional<int> ParseFrameReport(std::string_view message) {
    if (!message.starts_with(FrameReportPrefix)) return std::nullopt;
    message.remove_prefix(FrameReportPrefix.size());
    int frame = 0;
    const auto [end, error] =
        std::from_chars(message.data(), message.data() + message.size(), frame);
    if (error != std::errc{} || end != message.data() + message.size() || frame < 1)
        return std::nullopt;
    return frame;
}

std::optional<PreparedMovie> PrepareMovie(std::span<const uint8_t> file) {
    auto movie = DecodeSwf(file);
    if (!movie) return std::nullopt;
    const std::span<const uint8_t> bytes = movie->Bytes;
    const SwfTagList tags = ReadSwfTags(bytes, movie->FirstTagOffset);

    PreparedMovie prepared;
    prepared.FrameRate = movie->FrameRate;
    prepared.FrameSize = movie->FrameSize;
    for (const SwfTag& tag : tags.Tags)
        if (tag.Code == swf_tag::SetBackgroundColor && tag.BodyLength >= 3) {
            const uint8_t* rgb = &bytes[tag.BodyOffset];
            prepared.Background = uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
            break;
        }
    if (UsesActionScript3(bytes, tags)) {
        prepared.Bytes.assign(file.begin(), file.end());
        return prepared;
    }

    std::vector<uint8_t>& out = prepared.Bytes;
    out.reserve(bytes.size() + tags.Tags.size() * 32);
    out.assign(bytes.begin(), bytes.begin() + std::ptrdiff_t(movie->FirstTagOffset));
    int frame = 0;
    size_t copied = movie->FirstTagOffset;
    for (const SwfTag& tag : tags.Tags) {
        if (tag.Code == swf_tag::ShowFrame) {
            const auto action = FrameReportAction(++frame);
            AppendSwfTagHeader(out, swf_tag::DoAction, action.size());
            out.insert(out.end(), action.begin(), action.end());
        }
        out.insert(out.end(), bytes.begin() + std::ptrdiff_t(tag.HeaderOffset),
                   bytes.begin() + std::ptrdiff_t(tag.BodyOffset + tag.BodyLength));
        copied = tag.BodyOffset + tag.BodyLength;
    }
    // A stream cut short stays cut short: the player stops at its last whole frame
    // there, where an End tag added would make it loop.
    out.insert(out.end(), bytes.begin() + std::ptrdiff_t(copied), bytes.end());
    SetFileLength(out);
    prepared.ReportsFrames = true;
    return prepared;
}

}  // namespace ss
