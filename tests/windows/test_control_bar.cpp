// The presentation control bar: when it shows and hides, what its buttons do to
// the show (through the real scheduler, wired as the main window wires it), and
// the widget's geometry, buttons and pictures.
#include "windows/control_bar.h"

#include <gtest/gtest.h>
#include <QLayout>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <string>
#include <vector>

#include "show/exit_conditions.h"
#include "show/item_scheduler.h"

namespace ss {
namespace {

// A hide timer on a hand-driven clock.
class ClockTimer : public OneShotTimer {
public:
    // A new Start overwrites what was left, so restarting with 1000 ms to go gives the full
    // interval again. The visibility cases with a second move depend on this.
    void Start(int milliseconds) override { remaining = milliseconds; }
    void Stop() override { remaining.reset(); }
    // True when the timer fires within `milliseconds`.
    bool Advance(int milliseconds) {
        // An empty optional means the timer is stopped or has already fired, so passing time
        // cannot fire it.
        if (!remaining) return false;
        *remaining -= milliseconds;
        // The timer fires on reaching its limit, not only past it: 5000 less 4999 leaves 1 and
        // nothing happens, while 5000 less 5000 leaves 0 and it fires.
        if (*remaining > 0) return false;
        // Cleared before the caller learns of the firing. Code that reacts to it may call Start
        // again, and that new interval must not be wiped out here.
        remaining.reset();
        return true;
    }
    std::optional<int> remaining;
};

class RecordedActions : public PresentationActions {
public:
    void Play() override { log.push_back("Play"); }
    void Pause() override { log.push_back("Pause"); }
    void Back() override { log.push_back("Back"); }
    void Next() override { log.push_back("Next"); }
    void Close() override { log.push_back("Close"); }
    std::vector<std::string> log;
};

// The main window's filter in presentation mode: its move rule reveals the bar.
struct BarRig {
    // Gives the move rule a known starting point. The positions in the first cases are measured
    // from (500, 400), so (503, 403) is three pixels off on each axis and (506, 400) six to the
    // right.
    BarRig() { conditions.SetLastCursorPos({500, 400}); }

    // A move that the filter does not answer with ShowPresentationBar never reaches the logic, so
    // it neither shows the bar nor touches a running timer.
    void MoveTo(QPoint p) {
        if (conditions.Decide(InputKind::MouseMove, 0, p, false).ShowPresentationBar)
            logic.Reveal();
    }
    // HideTimerFired is called only when the timer really runs out, because && stops at a false
    // Advance. The count goes up only when the logic then returns true, so a firing that leaves
    // the bar shown for a resting pointer is not counted.
    void Wait(int milliseconds, bool pointerOnBar) {
        if (timer.Advance(milliseconds) && logic.HideTimerFired(pointerOnBar)) ++pointerHides;
    }

    ExitConditions conditions{ExitSettings{.ExitESC = true, .PresentationMode = true}};
    ClockTimer timer;
    RecordedActions actions;
    // Declared after timer and actions because it is built from both, and members are constructed
    // in the order of their declaration.
    ControlBarLogic logic{timer, actions};
    int pointerHides = 0;
};

// Only Wait steps let time pass; moves are instantaneous. The empty braces in the Wait entries
// fill the unused position so that the milliseconds land in the right member.
struct Step {
    enum { Move, Wait } kind;
    QPoint to;             // Move: the new pointer position
    int milliseconds = 0;  // Wait
    bool onBar = false;    // Wait: the pointer rests on the bar meanwhile
};

struct VisibilityCase {
    const char* name;
    std::vector<Step> steps;
    bool visible;
    int pointerHides;
};

// Test listings show the case by its name.
void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

// Each case starts with a fresh rig. In ALaterMoveRestartsTheFiveSeconds, 4000 ms leave 1000, the
// ten-pixel move sets 5000 again and another 4000 leave 1000, so the bar still shows. In
// SmallMovesDoNotRestartThem the four-pixel move changes nothing and the last 1000 ms use up the
// rest. In PointerOnTheBarKeepsItShown the first wait uses up the timer, and the 60000 ms after it
// prove that nothing started it again.
const VisibilityCase kVisibility[] = {
    {"HiddenAtStart", {}, false, 0},
    {"ThreePixelsDoNothing", {{Step::Move, {503, 403}}}, false, 0},
    {"SixPixelsShowTheBar", {{Step::Move, {506, 400}}}, true, 0},
    {"StillShownJustBeforeFiveSeconds",
     {{Step::Move, {500, 406}}, {Step::Wait, {}, 4999}},
     true,
     0},
    {"HiddenFiveSecondsAfterTheMove", {{Step::Move, {500, 406}}, {Step::Wait, {}, 5000}}, false, 1},
    {"ALaterMoveRestartsTheFiveSeconds",
     {{Step::Move, {510, 400}},
      {Step::Wait, {}, 4000},
      {Step::Move, {520, 400}},
      {Step::Wait, {}, 4000}},
     true,
     0},
    {"SmallMovesDoNotRestartThem",
     {{Step::Move, {510, 400}},
      {Step::Wait, {}, 4000},
      {Step::Move, {514, 400}},
      {Step::Wait, {}, 1000}},
     false,
     1},
    {"PointerOnTheBarKeepsItShown",
     {{Step::Move, {510, 400}}, {Step::Wait, {}, 5000, true}, {Step::Wait, {}, 60000}},
     true,
     0},
    {"LeavingTheBarAndMovingHidesItAtTheNextTick",
     {{Step::Move, {510, 400}},
      {Step::Wait, {}, 5000, true},
      {Step::Move, {520, 400}},
      {Step::Wait, {}, 5000}},
     false,
     1},
};

class ControlBarVisibility : public ::testing::TestWithParam<VisibilityCase> {};

// Visibility alone cannot tell a bar that never appeared from one that was hidden again. The count
// of pointer hides separates them: 0 for HiddenAtStart, 1 for HiddenFiveSecondsAfterTheMove.
TEST_P(ControlBarVisibility, FollowsThePointer) {
    BarRig rig;
    for (const Step& step : GetParam().steps) {
        if (step.kind == Step::Move)
            rig.MoveTo(step.to);
        else
            rig.Wait(step.milliseconds, step.onBar);
    }
    EXPECT_EQ(rig.logic.Visible(), GetParam().visible);
    EXPECT_EQ(rig.pointerHides, GetParam().pointerHides);
}

// The case names become part of the test names, so googletest needs them unique and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, ControlBarVisibility, ::testing::ValuesIn(kVisibility),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole log is compared at the end, and that is how the disabled triggers are checked: seven
// triggers leave five entries, because the Play while playing and the second Pause must add
// nothing.
TEST(ControlBarLogicTest, PlayAndPauseTakeTurnsAndDisabledButtonsDoNothing) {
    ClockTimer timer;
    RecordedActions actions;
    ControlBarLogic logic(timer, actions);
    EXPECT_TRUE(logic.Playing());
    EXPECT_FALSE(logic.Enabled(BarAction::Play));
    for (BarAction a : {BarAction::Pause, BarAction::Back, BarAction::Next, BarAction::Close})
        EXPECT_TRUE(logic.Enabled(a));

    logic.Trigger(BarAction::Play);  // disabled while playing
    logic.Trigger(BarAction::Pause);
    EXPECT_FALSE(logic.Playing());
    EXPECT_TRUE(logic.Enabled(BarAction::Play));
    EXPECT_FALSE(logic.Enabled(BarAction::Pause));
    logic.Trigger(BarAction::Pause);  // disabled while paused
    logic.Trigger(BarAction::Next);
    logic.Trigger(BarAction::Back);
    EXPECT_FALSE(logic.Playing()) << "stepping keeps the show paused";
    logic.Trigger(BarAction::Play);
    logic.Trigger(BarAction::Close);
    // Play was pressed before Close, and closing does not turn the state back to paused.
    EXPECT_TRUE(logic.Playing());
    EXPECT_EQ(actions.log, (std::vector<std::string>{"Pause", "Next", "Back", "Play", "Close"}));
}

// ---- The buttons' actions through the real scheduler -------------------------

class RecordingSlideTimer : public SlideTimer {
public:
    // Nothing here counts time. The interval and the switch are only stored, so a test can read
    // what the scheduler asked for and decide itself when a tick comes.
    void SetInterval(int milliseconds) override { interval = milliseconds; }
    void SetEnabled(bool on) override { enabled = on; }
    int interval = 0;
    bool enabled = false;
};

// A sequential show of four pictures in presentation mode, with the actions wired
// the way the main window wires them. No transitions run.
class PresentationShow : public ShowControl, public PresentationActions {
public:
    // The header's count and the number of records must agree. BeginShow may run here because all
    // members exist once the body starts, and it already shows item 0, so each test begins with
    // one entry in shown.
    PresentationShow() {
        header.ItemCount = 4;
        settings.Seconds = 5;
        items.resize(4);
        scheduler.BeginShow(false);
    }

    // The slide timer fires once, if it runs.
    void Tick() {
        // A tick on a stopped timer is dropped, as a real timer would not fire. Tests use this to
        // prove that a paused show stays where it is.
        if (timer.enabled) scheduler.OnSlideTimer();
    }

    // ShowControl
    int LoadedItem() const override { return shown.empty() ? -1 : shown.back(); }
    // These fixed answers describe a show with nothing else under way, so what the scheduler does
    // here depends on the timer, the items and the pause state.
    bool VideoPlaying() const override { return false; }
    bool FlashPlaying() const override { return false; }
    bool TransitionRunning() const override { return false; }
    bool ItemLoading() const override { return false; }
    bool ClosePending() const override { return false; }
    // The bar's own state is the only record of a pause. There is no second flag that could
    // disagree with what the buttons show.
    bool PresentationPaused() const override { return !bar.Playing(); }
    // The list serves two purposes: the tests compare it as the history of the show, and
    // LoadedItem reports its last entry back to the scheduler.
    void ShowItem(const ItemChange& change, bool) override { shown.push_back(change.Item); }
    void StopGif() override {}
    void AnimateGif() override {}
    void CloseAndStopFlash() override {}
    void EndShow() override {}
    void ShowExitBanner() override {}

    // PresentationActions
    void Play() override { scheduler.AdvanceNow(); }
    // Stops only the slide timer. The current item stays, and the scheduler keeps its place for a
    // later Next, Back or Play.
    void Pause() override { timer.SetEnabled(false); }
    // The order matters: StepBack moves the scheduler's place first, then AdvanceNow asks for the
    // item found there. The item itself appears with the next tick, not within this call.
    void Back() override {
        scheduler.StepBack();
        scheduler.AdvanceNow();
    }
    void Next() override { scheduler.AdvanceNow(); }
    void Close() override {}

    PackageHeader header;
    std::vector<ItemRecord> items;
    Settings settings;
    ThreadSafeRandom random;
    RecordingSlideTimer timer;
    ClockTimer hideTimer;
    ControlBarLogic bar{hideTimer, *this};
    std::vector<int> shown;
    // Declared last because it takes references to the members above and to this object. ShowItem
    // writes to shown, which must exist before the scheduler can call it.
    ItemScheduler scheduler{header, items, settings, random, timer, *this};
};

// A step while paused has to switch the timer on for a single tick. Next starts it, the tick shows
// the item, and the timer must then be off again because the bar still says paused.
TEST(ControlBarActions, PausedNextStepsOneItemAndPlayResumesAtOnce) {
    PresentationShow show;
    ASSERT_EQ(show.shown, std::vector<int>{0});
    show.bar.Trigger(BarAction::Pause);
    EXPECT_FALSE(show.timer.enabled);
    for (int step = 1; step <= 2; ++step) {
        show.bar.Trigger(BarAction::Next);
        show.Tick();
        EXPECT_FALSE(show.timer.enabled) << "still paused after step " << step;
    }
    // An extra tick with the timer off: the history stays at 0, 1, 2 and no item 3 slips in.
    show.Tick();
    EXPECT_EQ(show.shown, (std::vector<int>{0, 1, 2}));
    show.bar.Trigger(BarAction::Play);
    EXPECT_EQ(show.timer.interval, 1) << "the next item comes at once";
    show.Tick();
    EXPECT_TRUE(show.timer.enabled);
    // The 1 ms interval served for one tick only. After it the setting of 5 seconds applies again,
    // as 5000 ms.
    EXPECT_EQ(show.timer.interval, 5000);
    EXPECT_EQ(show.shown, (std::vector<int>{0, 1, 2, 3}));
}

// Going back wraps around the four items: from 0 to 3, then from 3 to 2. The second step shows
// that the wrap left the scheduler at a proper place.
TEST(ControlBarActions, BackOnTheFirstItemShowsTheLast) {
    PresentationShow show;
    show.bar.Trigger(BarAction::Back);
    show.Tick();
    show.bar.Trigger(BarAction::Back);
    show.Tick();
    EXPECT_EQ(show.shown, (std::vector<int>{0, 3, 2}));
}

// ---- The widget ---------------------------------------------------------------

class ControlBarWidget : public ::testing::Test {
protected:
    // The bar is a child of screen, which deletes it, so the raw pointer must not be deleted here.
    // The actions are declared before screen and therefore outlive the bar that uses them.
    ControlBarWidget() {
        screen.setGeometry(0, 0, 1024, 768);
        bar = new ControlBar(actions, &screen);
        bar->Place(QSize(1024, 768));
        screen.show();
    }

    // Looks a button up by the action it carries, so the tests do not depend on its place in the
    // layout. The result is null when no button has that action.
    QToolButton* Button(BarAction action) const {
        for (auto* button : bar->findChildren<QToolButton*>())
            if (button->defaultAction() == bar->Action(action)) return button;
        return nullptr;
    }

    RecordedActions actions;
    QWidget screen;
    ControlBar* bar = nullptr;
};

// Half the free width, rounded down, sets the left edge: (1024 - 193) / 2 = 415. The top is 768 -
// 20 - 41 = 707. For 1920 by 1080 the same sums give 863 and 1019.
TEST_F(ControlBarWidget, SitsCentredTwentyPixelsAboveTheBottom) {
    EXPECT_EQ(ControlBarRect(QSize(1024, 768)), QRect(415, 707, 193, 41));
    EXPECT_EQ(ControlBarRect(QSize(1920, 1080)), QRect(863, 1019, 193, 41));
    EXPECT_EQ(bar->geometry(), QRect(415, 707, 193, 41));
    // Qt shows child widgets together with their parent unless they were hidden explicitly, so the
    // bar must have stayed hidden through screen.show().
    EXPECT_FALSE(bar->isVisible());
    bar->Reveal();
    EXPECT_TRUE(bar->isVisible());
}

// The left and top edges belong to the bar; the far ones do not. With 415 + 193 = 608 and 707 + 41
// = 748, the point (607, 747) is the last one inside. The origin is added because the points are
// global and the window may not sit at (0, 0).
TEST_F(ControlBarWidget, CoversItsRectangleWithoutTheRightAndBottomEdges) {
    const QPoint origin = screen.mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(bar->CoversScreenPoint(origin + QPoint(415, 707)));
    EXPECT_TRUE(bar->CoversScreenPoint(origin + QPoint(607, 747)));
    EXPECT_FALSE(bar->CoversScreenPoint(origin + QPoint(608, 707)));
    EXPECT_FALSE(bar->CoversScreenPoint(origin + QPoint(415, 748)));
    EXPECT_FALSE(bar->CoversScreenPoint(origin + QPoint(414, 720)));
}

TEST_F(ControlBarWidget, ButtonsInOrderWithHintsAndSeparators) {
    bar->Reveal();
    std::vector<std::string> layout;
    int right = 0;
    for (int i = 0; i < bar->layout()->count(); ++i) {
        QWidget* widget = bar->layout()->itemAt(i)->widget();
        // Layout items without a widget, such as spacers, have no geometry to compare.
        if (widget == nullptr) continue;
        auto* button = qobject_cast<QToolButton*>(widget);
        layout.push_back(button ? button->toolTip().toStdString() : "|");
        // QRect::right() is the last column inside the widget, so a greater x means that the two
        // do not overlap.
        EXPECT_GT(widget->x(), right) << layout.back() << " comes after the one before";
        right = widget->geometry().right();
        EXPECT_TRUE(bar->contentsRect().contains(widget->geometry()))
            << layout.back() << " lies within the bar";
        if (button) {
            EXPECT_EQ(button->iconSize(), QSize(28, 28));
        }
    }
    EXPECT_EQ(layout,
              (std::vector<std::string>{"Play", "Pause", "|", "Back", "Next", "|", "Close"}));
    // The ampersand marks the keyboard mnemonic. It belongs to the action's text but must not
    // appear in the hint, which reads Pause above.
    EXPECT_EQ(bar->Action(BarAction::Pause)->text(), "P&ause");
}

TEST_F(ControlBarWidget, AClickOnPauseRunsItAndSwapsTheEnabledButtons) {
    bar->Reveal();
    EXPECT_FALSE(bar->Action(BarAction::Play)->isEnabled());
    QTest::mouseClick(Button(BarAction::Pause), Qt::LeftButton);
    EXPECT_EQ(actions.log, std::vector<std::string>{"Pause"});
    EXPECT_TRUE(bar->Action(BarAction::Play)->isEnabled());
    EXPECT_FALSE(bar->Action(BarAction::Pause)->isEnabled());
    EXPECT_TRUE(bar->Action(BarAction::Next)->isEnabled());
}

// Asking for 28 by 28 at a ratio of 2 must give 56 real pixels a side. The bar at 19 to 22 then
// spans 38 to 44, with its middle at 41, while column 50 matches 25 and lies beyond it.
TEST_F(ControlBarWidget, IconsAreDrawnAtTheScreensPixelDensity) {
    const QIcon icon = bar->Action(BarAction::Next)->icon();
    const QImage sharp = icon.pixmap(QSize(28, 28), 2.0).toImage();
    ASSERT_EQ(sharp.size(), QSize(56, 56));
    // The Next picture ends in a solid bar at x 19..22 of 28: at double density
    // its middle column is fully inked, its surroundings clear.
    EXPECT_EQ(qAlpha(sharp.pixel(41, 28)), 255);
    EXPECT_EQ(qAlpha(sharp.pixel(50, 28)), 0);
    const QImage normal = icon.pixmap(QSize(28, 28), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(28, 28), 1.0, QIcon::Disabled).toImage();
    // At single density (20, 14) lies inside the solid bar, so a disabled picture drawn like the
    // normal one would be caught here.
    EXPECT_NE(normal.pixel(20, 14), disabled.pixel(20, 14));
}

}  // namespace
}  // namespace ss
