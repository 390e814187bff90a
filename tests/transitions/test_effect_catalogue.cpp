/*
 * Checks the effect table and the step counts that pace the effects. The first test walks the
 * whole catalogue and derives each variant from where its routine's run of numbers starts; the
 * second pins chosen numbers to exact routines and labels, so a shifted table that is still
 * consistent in itself fails there. The last covers the step count worked out from picture width
 * and speed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "transitions/box_ellipse_effects.h"
#include "transitions/effect_catalogue.h"
#include "transitions/fade_effects.h"
#include "transitions/line_drop_effects.h"
#include "transitions/line_effects.h"
#include "transitions/random_spiral_effects.h"
#include "transitions/slide_effects.h"
#include "transitions/step_tables.h"
#include "transitions/triangle_effects.h"
#include "transitions/unfold_effects.h"

namespace ss {
namespace {

TEST(EffectCatalogueTest, EveryRoutineOwnsOneRunOfNumbersWithVariantsFromOne) {
    const auto catalogue = EffectCatalogue();
    ASSERT_EQ(catalogue.size(), 120u);
    std::map<EffectRoutine, int> firstNumber;
    std::set<std::string> labels;
    EffectRoutine previous = nullptr;
    for (const EffectEntry& entry : catalogue) {
        SCOPED_TRACE(entry.Number);
        // Compares addresses, so the lookup has to return the catalogue's own entry and not an
        // equal copy.
        EXPECT_EQ(FindEffect(entry.Number), &entry);
        if (entry.Routine != previous) {
            // A routine that differs from the previous entry's starts a new run; if it is already
            // in the map, its numbers are split.
            EXPECT_FALSE(firstNumber.count(entry.Routine)) << "routine appears in two runs";
            firstNumber[entry.Routine] = entry.Number;
        }
        previous = entry.Routine;
        // Variants count from 1 within a run: unfold starts at 23, so effect 42 is variant 42 - 23
        // + 1 = 20.
        EXPECT_EQ(entry.Variant, entry.Number - firstNumber[entry.Routine] + 1);
        labels.insert(entry.Label);
    }
    // Effects 89 and 90 carry the same label.
    EXPECT_EQ(labels.size(), 119u);
    EXPECT_EQ(firstNumber.size(), 13u);
}

TEST(EffectCatalogueTest, NumbersMapOntoTheirRoutines) {
    struct Case {
        int number;
        EffectRoutine routine;
        int variant;
        const char* label;
    };
    const Case cases[] = {
        {1, RunSlideEffect, 1, "Slide From Up Left"},
        {22, RunSlideEffect, 22, "Blinds Slide Left"},
        {23, RunUnfoldEffect, 1, "Unfold From Left"},
        {42, RunUnfoldEffect, 20, "Unfolding Columns Vertically"},
        {43, RunLineEffect, 1, "Vertical Lines From Sides"},
        {64, RunLineEffect, 22, "Download From Up"},
        {65, RunLineDropEffect, 1, "Line Drop From Right"},
        {69, RunBoxOutEffect, 1, "Box Out"},
        {70, RunBoxInEffect, 1, "Box In"},
        {90, RunTriangleEffect, 14, "Quarter Clock To Up Left"},
        {102, RunSpiralEffect, 2, "Sweep From Outside In"},
        {120, RunFadeUnfoldEffect, 4, "Fade Unfold From Bottom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const EffectEntry* entry = FindEffect(c.number);
        // Stops the test before a null entry is dereferenced below.
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->Routine, c.routine);
        EXPECT_EQ(entry->Variant, c.variant);
        EXPECT_STREQ(entry->Label, c.label);
    }
    // Valid numbers run from 1 to 120; the neighbours on both sides and a negative number give
    // null.
    EXPECT_EQ(FindEffect(0), nullptr);
    EXPECT_EQ(FindEffect(121), nullptr);
    EXPECT_EQ(FindEffect(-1), nullptr);
}

TEST(StepsForWidthTest, TablesForTheirWidthsElseWidthBySpeedInFours) {
    struct Case {
        int width, speed, steps;
    };
    // Without a table the width is divided by the speed and rounded down to a multiple of four:
    // 640 / 3 = 213 gives 212, and 3 / 4 gives 0. A table overrides this: 1024 at speed 2 gives
    // 768, not 512.
    const Case cases[] = {
        {800, 4, 200},
        {800, 1, 800},
        {800, 10, 4},
        {1024, 10, 4},
        {1024, 2, 768},
        {1280, 4, 320},
        {640, 3, 212},
        {1920, 4, 480},
        {3, 4, 0},
        {801, 1, 800},
        // Speeds outside the slider's range count as its nearest end.
        {1024, 0, 1024},
        {1024, 11, 4},
        {1000, -3, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepsForWidth(c.width, c.speed), c.steps) << c.width << " at speed " << c.speed;
}

}  // namespace
}  // namespace ss
