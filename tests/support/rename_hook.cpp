#include "support/rename_hook.h"

#include <fcntl.h>
#include <stdio.h>

#include <utility>

namespace ss::test {
namespace {

std::function<void()>& BeforeRename() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetBeforeRename(std::function<void()> hook) { BeforeRename() = std::move(hook); }

}  // namespace ss::test

// The program's own definition takes the place of the C library's.
extern "C" int rename(const char* from, const char* to) noexcept {
    if (const auto& hook = ss::test::BeforeRename(); hook) hook();
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}
