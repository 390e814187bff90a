// The program's one-line messages: the prefix, the formatted text and one line's
// end, however long the text.
#include "platform/warn.h"

#include <gtest/gtest.h>

#include <string>

namespace ss {
namespace {

// What `warn` prints on stderr.
std::string Printed(void (*warn)()) {
    testing::internal::CaptureStderr();
    warn();
    return testing::internal::GetCapturedStderr();
}

TEST(WarnTest, PrintsOneLineWithThePrefix) {
    EXPECT_EQ(Printed([] { Warn("item %d (%s) cannot be shown: %s", 3, ".png", "damaged"); }),
              "ssplayer: item 3 (.png) cannot be shown: damaged\n");
    EXPECT_EQ(Printed([] { Warn("no audio output"); }), "ssplayer: no audio output\n");
}

TEST(WarnTest, KeepsALongMessageWhole) {
    static const std::string path(20000, 'x');
    EXPECT_EQ(Printed([] { Warn("cannot play %s", path.c_str()); }),
              "ssplayer: cannot play " + path + "\n");
}

}  // namespace
}  // namespace ss
