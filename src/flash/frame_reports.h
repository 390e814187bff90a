// Prepares a movie for the web player so the host can tell when its timeline
// stops: the player's own interface only says whether the player is paused.
//
// Before every top-level ShowFrame a small DoAction is inserted that calls
// trace("<FrameReportPrefix><n>") with the number n of the frame being shown,
// counted from 1; the trace observer of the host page passes these on. A
// timeline that stopped runs no more frame actions, so the reports stop too.
// ActionScript 3 movies ignore DoAction tags: they are served unchanged, and
// their end cannot be seen (see FlashEndWatch).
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

// The frame number of a trace message from PrepareMovie's actions; nothing for
// any other message.
std::optional<int> ParseFrameReport(std::string_view message);

}  // namespace ss
