// Prepares a movie for the web player so the host can tell when its timeline
// stops: the player's own interface only says whether the player is paused.
//
// Before every top-level ShowFrame a small DoAction is inserted that calls
// trace("<FrameReportPrefix><n>") with the number n of the frame being shown,
// counted from 1; the trace observer of the host page passes these on. A
// timeline that stopped runs no more frame actions, so the reports stop too.
//
// The reports make the movie longer, and the player both reports the header's
// length as the movie's getBytesTotal() and reads no byte past it, so the header
// must state the longer length. The movie's own byte counts are kept instead by
// a first action that gives its root clip getBytesTotal() and getBytesLoaded()
// answering in the file's terms: the file's stated length, and the loaded bytes
// scaled to it (equal to it once all is loaded, so preloaders finish).
// ActionScript 3 movies ignore DoAction tags: they are served unchanged, and
// count as stopped when what they show and play stands still (see FlashEndWatch).
#pragma once

#include "flash/swf_format.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ss {

inline constexpr std::string_view FrameReportPrefix = "ssplayer-frame:";

struct PreparedMovie {
    std::vector<uint8_t> Bytes;          // what the player is given
    bool ReportsFrames = false;          // false for ActionScript 3 movies
    std::optional<uint32_t> Background;  // 0xRRGGBB from SetBackgroundColor
    double FrameRate = 0;
    SwfFrameSize FrameSize;
};

// Nothing when `file` is not a movie the decoder accepts. Apart from the reports
// the movie is served as the file has it: a tag stream cut short stays cut short,
// and whatever follows the last whole tag is kept.
std::optional<PreparedMovie> PrepareMovie(std::span<const uint8_t> file);

// The DoAction body that reports `frame`: ActionPush of the report text, ActionTrace, end.
std::vector<uint8_t> FrameReportAction(int frame);

// The actions that make _level0 report `statedLength` bytes in all where the
// player counts `servedLength`. Their size does not depend on the two lengths.
std::vector<uint8_t> ByteCountAction(uint32_t statedLength, uint32_t servedLength);

// The frame number of a trace message from PrepareMovie's actions; nothing for
// any other message.
std::optional<int> ParseFrameReport(std::string_view message);

}  // namespace ss
