// Where the program's start spends its time, for the start benchmark: with
// SSPLAYER_START_TRACE naming a file, every stage is appended to it the first time it
// is reached, one line "stage microseconds", on the steady clock (CLOCK_MONOTONIC,
// which the program that started this one reads too).
#pragma once

namespace ss {

// Any thread; nothing when no trace is asked for.
void MarkStartStage(const char* stage);

}  // namespace ss
