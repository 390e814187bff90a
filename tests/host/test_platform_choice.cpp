/*
 * Checks which Qt platform is chosen from an argument and an environment variable: the argument
 * comes first, then the variable, then xcb.
 */
#include "host/platform_choice.h"

#include <gtest/gtest.h>

namespace ss {
namespace {

TEST(PlatformChoice, X11UnlessTheUserNamesAnother) {
    // ByDefault is true only when both inputs are empty. Options after the name still count as
    // X11, as in "xcb:nograb", but a list that starts with another platform does not.
    const struct {
        QString argument, variable, name;
        bool byDefault, x11;
    } cases[] = {
        {"", "", "xcb", true, true},
        {"", "wayland", "wayland", false, false},
        {"offscreen", "", "offscreen", false, false},
        // Qt, too, lets the argument win.
        {"xcb", "wayland", "xcb", false, true},
        {"", "xcb:nograb", "xcb:nograb", false, true},
        {"", "wayland;xcb", "wayland;xcb", false, false},
    };
    for (const auto& c : cases) {
        const PlatformChoice choice = ChoosePlatform(c.argument, c.variable);
        SCOPED_TRACE((c.argument + " / " + c.variable).toStdString());
        EXPECT_EQ(choice.Name, c.name);
        EXPECT_EQ(choice.ByDefault, c.byDefault);
        EXPECT_EQ(choice.IsX11(), c.x11);
    }
}

}  // namespace
}  // namespace ss
