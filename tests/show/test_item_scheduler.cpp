/*
 * Checks how a slide show's scheduler chooses the next item, times the shown one and reacts to
 * ticks, ended transitions and user steps, without a window or a real clock. Each test builds a
 * ShowFixture, whose scheduler drives a fake timer and a fake show. The test sets the fakes'
 * state, calls the scheduler as a timer or show would, and compares timer, action log and shown
 * items. Random choices are either run over many seeds and checked against rules, or scripted draw
 * by draw and checked for exact values.
 */
#include "show/item_scheduler.h"

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <optional>
#include <set>
#include <sstream>

#include "support/scripted_random.h"

namespace ss {
namespace {

using test::ScriptedRandom;

// Remembers the last interval and state but never fires by itself. A test plays the tick by
// calling OnSlideTimer, so nothing here waits for real time.
class FakeTimer : public SlideTimer {
public:
    void SetInterval(int milliseconds) override { interval = milliseconds; }
    void SetEnabled(bool on) override { enabled = on; }

    // No real interval is -1, so a test can put this value back and see whether a later call sets
    // the interval again.
    int interval = -1;
    bool enabled = false;
};

// Records what the scheduler asks for; the state flags are set by each test.
class FakeShow : public ShowControl {
public:
    int LoadedItem() const override { return loadedItem; }
    bool VideoPlaying() const override { return videoPlaying; }
    bool FlashPlaying() const override { return flashPlaying; }
    bool TransitionRunning() const override { return transitionRunning; }
    bool ItemLoading() const override { return itemLoading; }
    bool ClosePending() const override { return closePending; }
    bool PresentationPaused() const override { return presentationPaused; }

    // "2+" when item 2 comes with an effect.
    void ShowItem(const ItemChange& change, bool desktopStart) override {
        const int index = change.Item;
        // Item -1 means the background alone and leaves the last real item as the loaded one.
        if (index >= 0) loadedItem = index;
        changes.push_back(change);
        // Only the presence of an effect is noted, because the code itself may be drawn at random.
        // Exact effects are compared through ChangeTo.
        shown.push_back(std::to_string(index) + (change.Effect == 0 ? "" : "+"));
        Log("ShowItem " + std::to_string(index) + (desktopStart ? " desktop" : ""));
    }
    void StopGif() override { Log("StopGif"); }
    void AnimateGif() override { Log("AnimateGif"); }
    void CloseAndStopFlash() override { Log("CloseAndStopFlash"); }
    void EndShow() override { Log("Finish close"); }
    void ShowExitBanner() override { Log("ExitBanner"); }

    int loadedItem = -1;
    bool videoPlaying = false;
    bool flashPlaying = false;
    bool transitionRunning = false;
    bool itemLoading = false;
    bool closePending = false;
    bool presentationPaused = false;
    std::vector<ItemChange> changes;
    std::vector<std::string> shown;
    std::string log;

private:
    // Joined into one string, so a single comparison checks which actions were asked for and in
    // what order.
    void Log(const std::string& action) { log += (log.empty() ? "" : ", ") + action; }
};

// A show of `count` items with everything the scheduler reads.
struct ShowFixture {
    // The random source is only borrowed. Callers declare it before the fixture, so it outlives
    // the scheduler that draws from it.
    ShowFixture(int count, bool intro, int order, RandomSource& random) : items(count) {
        header.ItemCount = count;
        header.IntroItem = intro;
        settings.DisplayOrder = order;
        settings.Seconds = 5;
        // Both codes are nonzero, so whichever is drawn, FakeShow marks the item with "+".
        settings.Effect = "\x01\x02";
        settings.EffectSpeed = 6;
        for (ItemRecord& item : items) item.Extension = ".jpg";
        // Built last, once count, intro flag, order and settings are filled in. The optional makes
        // this late construction possible.
        scheduler.emplace(header, items, settings, random, timer, show);
    }

    // Starts the show, then lets the timer fire while it is enabled, at most
    // `ticks` times; returns the items loaded, in order.
    std::string Run(int ticks) {
        // BeginShow loads the first item itself, so n ticks give up to n + 1 entries: 5 ticks over
        // four items give "0+ 1+ 2+ 3+ 0+ 1+".
        scheduler->BeginShow(false);
        // Stops as soon as the scheduler turns the timer off, as a real timer would. A show of one
        // picture therefore returns one entry, however many ticks are allowed.
        for (int i = 0; i < ticks && timer.enabled; ++i) scheduler->OnSlideTimer();
        std::string joined;
        for (const std::string& item : show.shown) joined += (joined.empty() ? "" : " ") + item;
        return joined;
    }

    // Picks without showing anything, so only the order is exercised and no draws are spent on
    // effects.
    std::vector<int> Choices(int count) {
        std::vector<int> choices;
        for (int i = 0; i < count; ++i) {
            scheduler->PickNextItem();
            choices.push_back(scheduler->NextIndex());
        }
        return choices;
    }

    PackageHeader header;
    std::vector<ItemRecord> items;
    Settings settings;
    FakeTimer timer;
    FakeShow show;
    // Declared last, so it is destroyed before the timer, the show and the data it works with.
    std::optional<ItemScheduler> scheduler;
};

TEST(ItemSchedulerTest, ShowsItemsInTheOrderOfTheSettings) {
    struct Case {
        const char* name;
        int count;
        bool intro;
        int order;
        int ticks;
        const char* shown;  // "+": the global effect selection was still in use
    };
    // An intro item is shown once and left out of later rounds. With two items only item 1 remains
    // after it, so its repeats lose the global effect: "0+ 1+ 1 1". An order outside the known
    // ones picks nothing, which shows -1, or repeats the intro when there is one.
    const Case cases[] = {
        {"sequential", 4, false, 0, 5, "0+ 1+ 2+ 3+ 0+ 1+"},
        {"sequential with intro", 4, true, 0, 7, "0+ 1+ 2+ 3+ 1+ 2+ 3+ 1+"},
        {"two items with intro", 2, true, 0, 3, "0+ 1+ 1 1"},
        {"two items", 2, false, 0, 3, "0+ 1+ 0+ 1+"},
        {"one item never ticks", 1, false, 0, 3, "0"},
        {"one item with intro", 1, true, 0, 3, "0+"},
        {"no items: background only, no timer", 0, false, 0, 3, "-1"},
        {"unknown order: background only", 3, false, 7, 2, "-1+ -1+ -1+"},
        {"negative order: background only", 3, false, -1, 2, "-1+ -1+ -1+"},
        {"unknown order with intro repeats the intro", 3, true, 3, 2, "0+ 0+ 0+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed does not matter: none of these orders is random, and the "+" marks do not
        // depend on which code is drawn.
        ThreadSafeRandom random;
        ShowFixture fixture(c.count, c.intro, c.order, random);
        EXPECT_EQ(fixture.Run(c.ticks), c.shown);
    }
}

TEST(ItemSchedulerTest, BackMakesTheItemBeforeTheShownOneComeNext) {
    struct Case {
        const char* name;
        bool intro;
        int ticks;  // after the first item
        int next;
    };
    // Four items each time. Back from 2 gives 1, and back from 0 gives 3. With an intro, back from
    // 1 would reach 0, which is left out, so it wraps to 3.
    const Case cases[] = {
        {"while 2 is shown", false, 2, 1},
        {"on the first item wraps to the last", false, 0, 3},
        {"never back onto the intro item", true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadSafeRandom random;
        ShowFixture fixture(4, c.intro, 0, random);
        // The step is reckoned from the item on screen, so the show first has to run there: two
        // ticks leave item 2 shown.
        fixture.Run(c.ticks);

        fixture.scheduler->StepBack();

        EXPECT_EQ(fixture.scheduler->NextIndex(), c.next);
        // The backward request must be used up within the step and not linger into later picks.
        EXPECT_FALSE(fixture.scheduler->StepBackwards());
    }
}

TEST(ItemSchedulerTest, RandomOrderShowsEachItemOncePerPassWithoutRepeatingAtARefill) {
    // Two items are the tightest case: a pass may not start with the item that ended the one
    // before, so after 0 1 only 0 1 can follow.
    for (int count : {2, 3, 5}) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(::testing::Message() << count << " items, seed " << seed);
            ThreadSafeRandom random(seed);
            ShowFixture fixture(count, false, 1, random);
            // Six passes, which gives five refills to check.
            std::vector<int> choices = fixture.Choices(count * 6);

            for (size_t pass = 0; pass < choices.size(); pass += count) {
                std::set<int> items(choices.begin() + pass, choices.begin() + pass + count);
                ASSERT_EQ(items.size(), static_cast<size_t>(count));
                // Together with the size check this proves a full pass: count different numbers
                // from 0 to count - 1 leave no item out.
                ASSERT_TRUE(*items.begin() == 0 && *items.rbegin() == count - 1);
                if (pass > 0) {
                    ASSERT_NE(choices[pass], choices[pass - 1]);
                }
            }
        }
    }
}

TEST(ItemSchedulerTest, RandomOrderWithIntroNeverReturnsToTheIntro) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        ThreadSafeRandom random(seed);
        ShowFixture fixture(4, true, 1, random);
        // Thirty ticks after the intro are ten passes over the three items that remain.
        fixture.Run(30);

        ASSERT_EQ(fixture.show.shown.front(), "0+");
        std::set<std::string> later(fixture.show.shown.begin() + 1, fixture.show.shown.end());
        // Equality checks both directions: the intro never comes back, and each of the other items
        // does appear.
        EXPECT_EQ(later, (std::set<std::string>{"1+", "2+", "3+"}));
    }
}

TEST(ItemSchedulerTest, ShuffleOrderRepeatsOneRandomCycle) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        ThreadSafeRandom random(seed);
        ShowFixture fixture(4, false, 2, random);
        std::vector<int> choices = fixture.Choices(16);

        // The first four picks must be a permutation of all the items. Each later pick must equal
        // the one four places before it, so the deck is shuffled once and not again when it wraps.
        EXPECT_EQ(std::set<int>(choices.begin(), choices.begin() + 4), (std::set<int>{0, 1, 2, 3}));
        for (size_t i = 4; i < choices.size(); ++i) EXPECT_EQ(choices[i], choices[i - 4]);
    }
}

TEST(ItemSchedulerTest, ShuffleDeckIsSwappedMoreThanThreeTimesItsSizeAndRotated) {
    // Four items: 13 swaps; the last element must differ from -1, so the
    // 13th swap ends the shuffle. Only the first swap changes anything here.
    std::deque<int> draws = {0, 3};
    // Twelve swaps of position 1 with itself leave the deck alone but still use two draws each,
    // which makes 26 draws in all.
    for (int i = 1; i < 13; ++i) draws.insert(draws.end(), {1, 1});
    auto random = ScriptedRandom::Strict(draws);
    ShowFixture fixture(4, false, 2, random);

    // Swapping positions 0 and 3 turns 0 1 2 3 into 3 1 2 0. Moving the last element to the front
    // gives 0 3 1 2, and the fifth pick starts the cycle again.
    EXPECT_EQ(fixture.Choices(5), (std::vector<int>{0, 3, 1, 2, 0}));
    // Draws left over would mean that the deck got fewer than thirteen swaps.
    EXPECT_TRUE(random.Exhausted());
}

TEST(ItemSchedulerTest, RandomEffectDrawsACharacterCode) {
    auto random = ScriptedRandom::Strict({1, 0});
    ShowFixture fixture(2, false, 0, random);

    // Draw 1 picks the second character, 0xC8. It has to come back as 200; taken as a signed char
    // it would be -56.
    EXPECT_EQ(fixture.scheduler->RandomEffect("\x05\xC8\x01"), 200);
    EXPECT_EQ(fixture.scheduler->RandomEffect("\x78"), 120);
    // Only two draws are scripted, none of them for the empty selection, which has nothing to
    // choose from.
    EXPECT_EQ(fixture.scheduler->RandomEffect(""), 0);
}

// Effect and speed come from the item when its own speed is not -1, else from
// the settings; an empty selection means no effect.
TEST(ItemSchedulerTest, EachChangeCarriesTheEffectAndSpeedOfItsSelection) {
    struct Case {
        const char* name;
        int index;
        std::string effects;  // of the item
        int speed;            // of the item
        // Positions within the selection that applies; none where that selection is empty.
        std::deque<int> draws;
        ItemChange change;
    };
    // Draw 2 takes the third of the item's codes, 9, at its own speed 3. With speed -1 the
    // settings' codes 1 and 2 apply instead, so draw 1 gives effect 2 at speed 6. Index -1, and
    // index 7 among three items, must use the settings rather than read outside the table.
    const Case cases[] = {
        {"the item's own", 1, "\x05\x07\x09", 3, {2}, {1, 9, 3}},
        {"own speed -1: the settings'", 1, "\x05\x07\x09", -1, {1}, {1, 2, 6}},
        {"own empty selection: no effect", 1, "", 4, {}, {1, 0, 4}},
        {"own speed 0 still counts", 1, "\x09", 0, {0}, {1, 9, 0}},
        {"no item: the settings'", -1, "\x05", 3, {0}, {-1, 1, 6}},
        {"past the table: the settings'", 7, "\x05", 3, {1}, {7, 2, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto random = ScriptedRandom::Strict(c.draws);
        ShowFixture fixture(3, false, 0, random);
        fixture.items[1].Effects = c.effects;
        fixture.items[1].EffectSpeed = c.speed;

        EXPECT_EQ(fixture.scheduler->ChangeTo(c.index), c.change);
        EXPECT_TRUE(random.Exhausted());
    }
}

TEST(ItemSchedulerTest, OnceNothingIsLeftToChangeBetweenOnlyItemsWithOwnEffectsHaveOne) {
    ThreadSafeRandom random;
    ShowFixture fixture(2, true, 0, random);
    fixture.items[0].Effects = "\x07";
    fixture.items[0].EffectSpeed = 2;
    // After item 1 only item 1 can follow, so from the second tick on the scheduler works without
    // the global selection.
    fixture.Run(3);
    ASSERT_EQ(fixture.show.shown, (std::vector<std::string>{"0+", "1+", "1", "1"}));

    EXPECT_EQ(fixture.scheduler->ChangeTo(0), (ItemChange{0, 7, 2}));
    // Item 1 has no selection of its own, so its effect is 0, while its speed of 6 still comes
    // from the settings.
    EXPECT_EQ(fixture.scheduler->ChangeTo(1), (ItemChange{1, 0, 6}));
    EXPECT_EQ(fixture.settings.Effect, "\x01\x02") << "the setting itself stays";
}

enum class Phase { Begin, DesktopBegin, Tick };

TEST(ItemSchedulerTest, SlideTimerFollowsTheShowState) {
    struct Case {
        const char* name;
        Phase phase;
        int count;
        const char* extension;  // of every item
        int duration;           // of every item
        int seconds;
        bool video, transition, paused;
        bool enabled;
        int interval;  // -1: not checked
    };
    // A positive Duration beats Seconds; zero or less falls back to it. The time in milliseconds
    // is kept between 1000 and INT_MAX: -5 seconds give 1000, and INT_MAX seconds do not overflow.
    // A desktop start lasts 1 ms. Playing videos, transitions, pauses and single pictures keep the
    // timer off, but a single movie keeps it on even in a transition, whatever the case of its
    // extension.
    const Case cases[] = {
        {"start: Seconds", Phase::Begin, 4, ".jpg", 0, 5, false, false, false, true, 5000},
        {"start: Duration wins", Phase::Begin, 4, ".jpg", 12, 5, false, false, false, true, 12000},
        {"start: negative Duration", Phase::Begin, 4, ".jpg", -1, 5, false, false, false, true,
         5000},
        {"start: desktop", Phase::DesktopBegin, 4, ".jpg", 12, 5, false, false, false, true, 1},
        {"start: no items", Phase::Begin, 0, ".jpg", 0, 5, false, false, false, false, -1},
        {"start: video", Phase::Begin, 4, ".avi", 0, 5, true, false, false, false, -1},
        {"start: one picture", Phase::Begin, 1, ".jpg", 0, 5, false, false, false, false, 5000},
        {"start: one movie", Phase::Begin, 1, ".Swf", 0, 5, false, false, false, true, 5000},
        {"start: paused", Phase::Begin, 4, ".jpg", 0, 5, false, false, true, false, 5000},
        {"tick: Seconds", Phase::Tick, 4, ".jpg", 0, 5, false, false, false, true, 5000},
        {"tick: Duration wins", Phase::Tick, 4, ".jpg", 12, 5, false, false, false, true, 12000},
        {"tick: transition", Phase::Tick, 4, ".jpg", 0, 5, false, true, false, false, 5000},
        {"tick: video", Phase::Tick, 4, ".wmv", 0, 5, true, false, false, false, -1},
        {"tick: paused", Phase::Tick, 4, ".jpg", 0, 5, false, false, true, false, -1},
        {"tick: one picture", Phase::Tick, 1, ".jpg", 0, 5, false, false, false, false, -1},
        {"tick: one movie", Phase::Tick, 1, ".fla", 0, 5, false, false, false, true, 5000},
        {"tick: one movie in a transition", Phase::Tick, 1, ".SWF", 0, 5, false, true, false, true,
         5000},
        {"huge Seconds", Phase::Tick, 4, ".jpg", 0, INT_MAX, false, false, false, true, INT_MAX},
        {"huge Duration", Phase::Tick, 4, ".jpg", INT_MAX, 5, false, false, false, true, INT_MAX},
        {"negative Seconds", Phase::Tick, 4, ".jpg", 0, -5, false, false, false, true, 1000},
        {"start: zero Seconds", Phase::Begin, 4, ".jpg", 0, 0, false, false, false, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadSafeRandom random;
        ShowFixture fixture(c.count, false, 0, random);
        // Every item gets the same values, so the result does not depend on which one the tick
        // shows.
        for (ItemRecord& item : fixture.items) {
            item.Extension = c.extension;
            item.Duration = c.duration;
        }
        fixture.settings.Seconds = c.seconds;
        fixture.show.videoPlaying = c.video;
        fixture.show.transitionRunning = c.transition;
        fixture.show.presentationPaused = c.paused;

        if (c.phase == Phase::Tick) {
            // A tick shows the item picked beforehand. Without BeginShow, that pick has to be made
            // here.
            fixture.scheduler->PickNextItem();
            // On, as it is when a real timer fires, so a false result shows that the tick turned
            // it off.
            fixture.timer.enabled = true;
            fixture.scheduler->OnSlideTimer();
        } else {
            fixture.scheduler->BeginShow(c.phase == Phase::DesktopBegin);
        }

        EXPECT_EQ(fixture.timer.enabled, c.enabled);
        if (c.interval >= 0) {
            EXPECT_EQ(fixture.timer.interval, c.interval);
        }
    }
}

TEST(ItemSchedulerTest, DesktopStartShowsTheFirstItemAgainOverTheDesktop) {
    ThreadSafeRandom random;
    ShowFixture fixture(3, false, 0, random);

    // Item 0 appears here with the desktop flag and stays the next item, so the first tick shows
    // it again without the flag. Only then is item 1 next.
    fixture.scheduler->BeginShow(true);
    fixture.scheduler->OnSlideTimer();

    EXPECT_EQ(fixture.show.log, "ShowItem 0 desktop, StopGif, ShowItem 0");
    EXPECT_EQ(fixture.scheduler->NextIndex(), 1);
}

TEST(ItemSchedulerTest, TickAndTransitionEndAskForTheirActionsInOrder) {
    struct Case {
        const char* name;
        bool tick;  // else the transition's end
        bool flash, closePending, paused;
        const char* log;
        bool timerOn;
    };
    // The GIF is stopped and a movie closed before the next item is asked for. A pending close
    // takes the place of that item and leaves the timer off.
    const Case cases[] = {
        {"tick", true, false, false, false, "StopGif, ShowItem 1", true},
        {"tick after a movie", true, true, false, false, "StopGif, CloseAndStopFlash, ShowItem 1",
         true},
        {"tick with a close pending", true, false, true, false, "Finish close", false},
        {"transition ended", false, false, false, false, "AnimateGif", true},
        {"transition ended, paused", false, false, false, true, "AnimateGif", false},
        {"transition aborted", false, false, true, false, "Finish close, ExitBanner", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadSafeRandom random;
        ShowFixture fixture(3, false, 0, random);
        fixture.scheduler->BeginShow(false);
        // Drops BeginShow's own ShowItem 0, so the log holds just the actions of the call under
        // test.
        fixture.show.log.clear();
        // Off beforehand, so an enabled timer can only come from that call.
        fixture.timer.enabled = false;
        fixture.show.flashPlaying = c.flash;
        fixture.show.closePending = c.closePending;
        fixture.show.presentationPaused = c.paused;

        c.tick ? fixture.scheduler->OnSlideTimer() : fixture.scheduler->OnTransitionEnded();

        EXPECT_EQ(fixture.show.log, c.log);
        EXPECT_EQ(fixture.timer.enabled, c.timerOn);
    }
}

// Next or Back skip a transition and the next item comes at once: the skipped
// transition's end, handed back while that item loads, must not run its time.
TEST(ItemSchedulerTest, ATransitionEndingWhileTheNextItemLoadsLeavesItsTime) {
    ThreadSafeRandom random;
    ShowFixture fixture(3, false, 0, random);
    fixture.scheduler->BeginShow(false);
    fixture.scheduler->AdvanceNow();
    // Set before the tick, so the tick finds its new item still loading and leaves the timer off.
    fixture.show.itemLoading = true;
    fixture.scheduler->OnSlideTimer();
    ASSERT_FALSE(fixture.timer.enabled);

    fixture.scheduler->OnTransitionEnded();
    EXPECT_FALSE(fixture.timer.enabled) << "the loading item would be called off";
}

TEST(ItemSchedulerTest, AdvanceNowEndsTheItemAtOnce) {
    ThreadSafeRandom random;
    ShowFixture fixture(3, false, 0, random);
    fixture.scheduler->BeginShow(false);
    fixture.timer.enabled = false;

    fixture.scheduler->AdvanceNow();

    EXPECT_TRUE(fixture.timer.enabled);
    // The change comes through an ordinary tick one millisecond later.
    EXPECT_EQ(fixture.timer.interval, 1);
}

// A movie's first frame can come long after its item started: the item's time
// counts from that frame, but an item already ending is not held back.
TEST(ItemSchedulerTest, AnItemsTimeCountsFromItsFirstDrawnFrame) {
    ThreadSafeRandom random;
    ShowFixture fixture(3, false, 0, random);
    // Differs from the 5 seconds of the settings, so the interval tells whose time was used.
    fixture.items[1].Duration = 7;
    fixture.scheduler->BeginShow(false);
    fixture.scheduler->OnSlideTimer();  // item 1
    ASSERT_EQ(fixture.show.loadedItem, 1);
    // Wipes the interval set by the tick, so the 7000 below must come from ItemDrawn.
    fixture.timer.interval = -1;

    fixture.scheduler->ItemDrawn();
    EXPECT_EQ(fixture.timer.interval, 7000);

    fixture.scheduler->AdvanceNow();
    // A late first frame must not replace the interval of 1, or the item would stay another seven
    // seconds.
    fixture.scheduler->ItemDrawn();
    EXPECT_EQ(fixture.timer.interval, 1);

    // The tick brings a new item, for which drawing counts again: item 2 has no time of its own
    // and gets the settings' 5 seconds.
    fixture.scheduler->OnSlideTimer();  // item 2
    fixture.timer.interval = -1;
    fixture.scheduler->ItemDrawn();
    EXPECT_EQ(fixture.timer.interval, 5000);
}

// A video or movie being extracted keeps the previous frame on screen: the slide timer
// waits, and the item's time starts when the show says the item is there.
TEST(ItemSchedulerTest, AnItemStillLoadingHasItsTimeOnceItIsThere) {
    struct Case {
        const char* name;
        Phase phase;
        bool videoPlays;  // once loaded
        bool enabled;
    };
    const Case cases[] = {
        {"first item, a movie", Phase::Begin, false, true},
        {"first item, a video", Phase::Begin, true, false},
        {"later item, a movie", Phase::Tick, false, true},
        {"later item, a video", Phase::Tick, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadSafeRandom random;
        ShowFixture fixture(3, false, 0, random);
        for (ItemRecord& item : fixture.items) item.Duration = 7;
        // Set before the item is asked for, so the scheduler already sees a load in progress when
        // it decides about the timer.
        fixture.show.itemLoading = true;
        if (c.phase == Phase::Tick) {
            fixture.scheduler->PickNextItem();
            fixture.timer.enabled = true;
            fixture.scheduler->OnSlideTimer();
        } else {
            fixture.scheduler->BeginShow(false);
        }
        EXPECT_FALSE(fixture.timer.enabled) << "the timer runs while the item loads";

        fixture.show.itemLoading = false;
        // A playing video keeps the timer off even once it is loaded, yet the interval is set in
        // both cases.
        fixture.show.videoPlaying = c.videoPlays;
        fixture.timer.interval = -1;
        fixture.scheduler->StartItemTime();
        EXPECT_EQ(fixture.timer.enabled, c.enabled);
        EXPECT_EQ(fixture.timer.interval, 7000);
    }
}

TEST(ItemSchedulerTest, AReplacedDurationTimesTheItemAndLeavesThePackageAlone) {
    ThreadSafeRandom random;
    ShowFixture fixture(3, false, 0, random);
    fixture.items[1].Duration = -2;
    fixture.settings.Seconds = 5;

    // A day of 86400 seconds is 86,400,000 ms, which still fits an int. The new value lives in the
    // scheduler and hides the -2 of the package record.
    fixture.scheduler->SetItemDuration(1, 86400);

    EXPECT_EQ(fixture.scheduler->ItemDuration(1), 86400);
    EXPECT_EQ(fixture.scheduler->DisplayTime(1), 86400000);
    EXPECT_EQ(fixture.items[1].Duration, -2);
    EXPECT_EQ(fixture.scheduler->DisplayTime(2), 5000);
}

}  // namespace
}  // namespace ss
