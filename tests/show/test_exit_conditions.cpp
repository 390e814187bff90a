/*
 * Feeds ExitConditions one input at a time and checks the ExitDecision it returns. The table holds
 * the cases that follow from settings, input kind, key and cursor alone: one parameterised test
 * sets the reference position, asks once and compares the answer. The single tests after it cover
 * what lasts between calls, namely suspension and the remembered cursor position, which some moves
 * replace and others leave alone. Inputs are plain values, so no window or event loop takes part.
 */
#include "show/exit_conditions.h"

#include <gtest/gtest.h>
#include <qnamespace.h>

namespace ss {
namespace {

// One row of the table. Mouse rows pass 0 as the key, and key rows leave the cursor at a position
// that must not influence the answer.
struct ExitCase {
    const char* name;
    ExitSettings settings;
    InputKind kind;
    int key;
    QPoint cursor;  // LastCursorPos is (100, 100)
    bool inPresentationBar;
    ExitDecision expected;
};

// Switches not named in these initializers keep the defaults of ExitSettings. The rows expecting
// nothing rely on those being off: a left click under kMoveOnly must not close.
constexpr ExitSettings kMoveOnly{.ExitMouseMove = true};
constexpr ExitSettings kButtonOnly{.ExitMouseButton = true};
constexpr ExitSettings kKeyboardOnly{.ExitKeyboard = true};
constexpr ExitSettings kEscOnly{.ExitESC = true};
// With both switches on, the wallpaper key takes F2 out of the keys that close, for its press and
// its release alike.
constexpr ExitSettings kKeyboardWallpaper{.ExitKeyboard = true, .AllowWallpaperKey = true};
constexpr ExitSettings kPresentation{.ExitESC = true, .PresentationMode = true};
// Every way of closing is on, so a kNothing answer must come from the input kind or from
// suspension, not from a switch left off.
constexpr ExitSettings kAll{
    .ExitMouseMove = true, .ExitMouseButton = true, .ExitKeyboard = true, .ExitESC = true};

constexpr ExitDecision kNothing{};
constexpr ExitDecision kClose{.Close = true};
// The answer to a move beyond the threshold while closing by movement is off: (300, 300) is 200
// from the reference, while (103, 103) is only 3 away and gives kNothing.
constexpr ExitDecision kCursorOnly{.ShowCursor = true};

// Movement is judged on each axis by itself, and must exceed 5. From (100, 100), a move to (105,
// 95) is 5 on both axes and stays, although the straight distance is about 7; (94, 100) is 6 on
// one axis and closes.
const ExitCase kCases[] = {
    {"MoveOfFiveInBothAxesStays", kMoveOnly, InputKind::MouseMove, 0, {105, 95}, false, kNothing},
    {"MoveOfSixInXCloses", kMoveOnly, InputKind::MouseMove, 0, {94, 100}, false, kClose},
    {"MoveOfSixInYCloses", kMoveOnly, InputKind::MouseMove, 0, {100, 106}, false, kClose},
    {"MoveWithMoveExitOffShowsCursor",
     kKeyboardOnly,
     InputKind::MouseMove,
     0,
     {300, 300},
     false,
     kCursorOnly},
    {"SmallMoveWithMoveExitOffDoesNothing",
     kKeyboardOnly,
     InputKind::MouseMove,
     0,
     {103, 103},
     false,
     kNothing},
    {"ButtonWithButtonExit", kButtonOnly, InputKind::RightButton, 0, {100, 100}, false, kClose},
    {"MiddleButtonWithButtonExit",
     kButtonOnly,
     InputKind::MiddleButton,
     0,
     {100, 100},
     false,
     kClose},
    {"ActivationWithButtonExit", kButtonOnly, InputKind::Activation, 0, {100, 100}, false, kClose},
    {"ButtonWithoutButtonExit", kMoveOnly, InputKind::LeftButton, 0, {100, 100}, false, kNothing},
    {"KeyDownWithKeyboardExit",
     kKeyboardOnly,
     InputKind::KeyDown,
     Qt::Key_A,
     {100, 100},
     false,
     kClose},
    {"KeyUpWithKeyboardExit",
     kKeyboardOnly,
     InputKind::KeyUp,
     Qt::Key_A,
     {100, 100},
     false,
     kClose},
    {"KeyWithoutKeyboardExit",
     kButtonOnly,
     InputKind::KeyDown,
     Qt::Key_A,
     {100, 100},
     false,
     kNothing},
    {"EscOnlyIgnoresOtherKeys",
     kEscOnly,
     InputKind::KeyDown,
     Qt::Key_Space,
     {100, 100},
     false,
     kNothing},
    {"EscOnlyEndsOnEscDown",
     kEscOnly,
     InputKind::KeyDown,
     Qt::Key_Escape,
     {100, 100},
     false,
     kClose},
    {"EscOnlyIgnoresEscUp",
     kEscOnly,
     InputKind::KeyUp,
     Qt::Key_Escape,
     {100, 100},
     false,
     kNothing},
    {"EscOnlyIgnoresMove", kEscOnly, InputKind::MouseMove, 0, {400, 400}, false, kCursorOnly},
    {"F1EndsWithF1Address",
     kKeyboardOnly,
     InputKind::KeyDown,
     Qt::Key_F1,
     {100, 100},
     false,
     {.Close = true, .UseF1Url = true}},
    {"F1WithoutKeyboardExitDoesNothing",
     kEscOnly,
     InputKind::KeyDown,
     Qt::Key_F1,
     {100, 100},
     false,
     kNothing},
    {"F2WithWallpaperKeySetsWallpaper",
     kKeyboardWallpaper,
     InputKind::KeyDown,
     Qt::Key_F2,
     {100, 100},
     false,
     {.SetWallpaper = true}},
    {"F2WithoutWallpaperKeyEnds",
     kKeyboardOnly,
     InputKind::KeyDown,
     Qt::Key_F2,
     {100, 100},
     false,
     kClose},
    // The release of the F2 that set the wallpaper must not end the show it kept.
    {"F2UpWithWallpaperKeyKeepsTheShow",
     kKeyboardWallpaper,
     InputKind::KeyUp,
     Qt::Key_F2,
     {100, 100},
     false,
     kNothing},
    {"F2UpWithoutWallpaperKeyEnds",
     kKeyboardOnly,
     InputKind::KeyUp,
     Qt::Key_F2,
     {100, 100},
     false,
     kClose},
    {"PresentationMoveShowsBar",
     kPresentation,
     InputKind::MouseMove,
     0,
     {300, 100},
     false,
     {.ShowCursor = true, .ShowPresentationBar = true}},
    {"PresentationClickOutsideBarSteps",
     kPresentation,
     InputKind::LeftButton,
     0,
     {100, 100},
     false,
     {.NextItem = true}},
    {"PresentationClickOnBarDoesNotStep",
     kPresentation,
     InputKind::LeftButton,
     0,
     {100, 100},
     true,
     kNothing},
    {"PresentationRightClickDoesNothing",
     kPresentation,
     InputKind::RightButton,
     0,
     {100, 100},
     false,
     kNothing},
    {"PresentationKeyDoesNothing",
     kPresentation,
     InputKind::KeyDown,
     Qt::Key_A,
     {100, 100},
     false,
     kNothing},
    {"PresentationEscEnds",
     kPresentation,
     InputKind::KeyDown,
     Qt::Key_Escape,
     {100, 100},
     false,
     kClose},
    {"OtherInputNeverEnds", kAll, InputKind::Other, 0, {500, 500}, false, kNothing},
    {"PrintIsNoKeyboardExit",
     kKeyboardOnly,
     InputKind::KeyDown,
     Qt::Key_Print,
     {},
     false,
     kNothing},
    {"PrintReleasedIsNoKeyboardExit",
     kKeyboardOnly,
     InputKind::KeyUp,
     Qt::Key_Print,
     {},
     false,
     kNothing},
};

class ExitConditionsTable : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitConditionsTable, DecidesAsTheSettingsSay) {
    const ExitCase& c = GetParam();
    ExitConditions conditions(c.settings);
    // Must come before Decide, because the cursor positions in the rows are chosen relative to
    // this point.
    conditions.SetLastCursorPos({100, 100});
    ExitDecision d = conditions.Decide(c.kind, c.key, c.cursor, c.inPresentationBar);
    // Compared field by field, so a failure names the part of the decision that differs. A field
    // added to ExitDecision needs its own line here.
    EXPECT_EQ(d.Close, c.expected.Close);
    EXPECT_EQ(d.ShowCursor, c.expected.ShowCursor);
    EXPECT_EQ(d.ShowPresentationBar, c.expected.ShowPresentationBar);
    EXPECT_EQ(d.NextItem, c.expected.NextItem);
    EXPECT_EQ(d.UseF1Url, c.expected.UseF1Url);
    EXPECT_EQ(d.SetWallpaper, c.expected.SetWallpaper);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Inputs, ExitConditionsTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One object takes all four inputs, so suspension has to outlast each Decide call and not just
// swallow the first.
TEST(ExitConditions, SuspendedIgnoresEverything) {
    ExitConditions conditions(kAll);
    conditions.SetSuspended(true);
    for (InputKind kind :
         {InputKind::MouseMove, InputKind::KeyDown, InputKind::LeftButton, InputKind::Activation})
        EXPECT_EQ(conditions.Decide(kind, Qt::Key_Escape, {900, 900}, false), kNothing);
}

// The first answer is dropped; only its effect on the reference matters. (203, 104) is 3 and 4
// away from the new reference (200, 100), so nothing happens, whereas from the old (100, 100) it
// would be 103 away and count as a move.
TEST(ExitConditions, PresentationMoveBecomesTheNewReference) {
    ExitConditions conditions(kPresentation);
    conditions.SetLastCursorPos({100, 100});
    conditions.Decide(InputKind::MouseMove, 0, {200, 100}, false);
    EXPECT_EQ(conditions.LastCursorPos(), QPoint(200, 100));
    EXPECT_EQ(conditions.Decide(InputKind::MouseMove, 0, {203, 104}, false), kNothing);
}

// Where the platform did not tell the pointer's position at the start (Wayland), the
// first move gives the reference instead of ending the show by its distance from 0,0.
TEST(ExitConditions, WithoutAStartPositionTheFirstMoveIsTheReference) {
    ExitConditions conditions(kMoveOnly);
    conditions.ForgetLastCursorPos();
    EXPECT_EQ(conditions.Decide(InputKind::MouseMove, 0, {400, 300}, false), kNothing);
    EXPECT_EQ(conditions.LastCursorPos(), QPoint(400, 300));
    EXPECT_EQ(conditions.Decide(InputKind::MouseMove, 0, {401, 300}, false), kNothing);
    // Shows that the small step before did not shift the reference: 406 is 6 from 400 and closes,
    // but would be only 5 from 401 and stay.
    EXPECT_EQ(conditions.Decide(InputKind::MouseMove, 0, {406, 300}, false), kClose);
}

// Outside presentation mode a far move that merely shows the cursor leaves the reference alone, so
// later moves are still measured from (100, 100).
TEST(ExitConditions, ShowMoveKeepsTheReference) {
    ExitConditions conditions(kEscOnly);
    conditions.SetLastCursorPos({100, 100});
    conditions.Decide(InputKind::MouseMove, 0, {200, 100}, false);
    EXPECT_EQ(conditions.LastCursorPos(), QPoint(100, 100));
}

}  // namespace
}  // namespace ss
