// The program's one way of saying on stderr what went wrong and how it goes on:
// one line, "ssplayer: " and the message.
#pragma once

namespace ss {

// `format` and what follows as for printf, without the line's end.
[[gnu::format(printf, 1, 2)]] void Warn(const char* format, ...);

}  // namespace ss
