// X protocol errors under a private X server: what the player's handler does with
// them, whoever set it.
#include "platform/x11_display.h"

// Qt first: Xlib's macros (Bool, Status) break Qt's headers.
#include "e2e/xvfb_session.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

namespace ss {
namespace {

constexpr Window kNoSuchWindow = 0x1fffffff;

// mpv's video output sets Xlib's default handler back each time it closes, and
// Xlib's default ends the program at the next error.
TEST(XErrors, ADefaultHandlerSetByALibraryReportsTheErrorAndTheProgramGoesOn) {
    EXPECT_EXIT(
        {
            // Looked up as a library's call is bound, through the process's symbols.
            using Setter = XErrorHandler (*)(XErrorHandler);
            const auto setHandler =
                reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
            setHandler(nullptr);
            Display* display = XOpenDisplay(nullptr);
            XDestroyWindow(display, kNoSuchWindow);  // refused at the close's sync
            XCloseDisplay(display);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "X error 3 on request 4 ignored");
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

TEST(XErrors, WithoutXErrorsTellsOfAnErrorAndPutsTheHandlerBack) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const XErrorHandler original = XSetErrorHandler(IgnoreError);
    EXPECT_FALSE(WithoutXErrors(display, [&] { XDestroyWindow(display, kNoSuchWindow); }));
    EXPECT_TRUE(WithoutXErrors(display, [&] { XNoOp(display); }));
    EXPECT_EQ(XSetErrorHandler(original), &IgnoreError);
    XCloseDisplay(display);
}

// The handler is the process's: an error on another connection (mpv's) meanwhile is
// not the call's.
TEST(XErrors, WithoutXErrorsLeavesAnErrorOnAnotherDisplayOut) {
    Display* display = XOpenDisplay(nullptr);
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(WithoutXErrors(display, [&] {
        XDestroyWindow(other, kNoSuchWindow);
        XSync(other, False);
        XNoOp(display);
    }));
    XCloseDisplay(other);
    XCloseDisplay(display);
}

}  // namespace
}  // namespace ss

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    ss::e2e::XvfbSession server(320, 200);
    return RUN_ALL_TESTS();
}
