// Stops a test program at the most fragile point of a save: linking rename_hook.cpp
// replaces the C library's rename() of the program with one that first runs the
// hook (when one is set), then renames.
#pragma once

#include <functional>

namespace ss::test {

void SetBeforeRename(std::function<void()> hook);

}  // namespace ss::test
