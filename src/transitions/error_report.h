// Failures the transition engine survives: the show goes on, and stderr says once
// what failed and why.
#pragma once

#include <string>

namespace ss {

// Call inside a catch block: prints "ssplayer: <what>: <reason>" for the exception
// being handled, its what() or "unknown error".
void ReportCaughtError(const std::string& what);

}  // namespace ss
