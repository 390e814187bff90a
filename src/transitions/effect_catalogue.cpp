/*
 * Maps an effect number from 1 to 120 to the label, routine and variant that make up the effect.
 * The data is one constant table in number order: EffectCatalogue hands out the whole of it, and
 * FindEffect picks a row by position. Many effects share a routine and differ by variant, so the
 * table holds no drawing code and only points at the routines. Nothing here changes at run time,
 * so both functions can be called from several threads without a lock.
 */
#include "transitions/effect_catalogue.h"

#include "transitions/box_ellipse_effects.h"
#include "transitions/fade_effects.h"
#include "transitions/line_drop_effects.h"
#include "transitions/line_effects.h"
#include "transitions/random_spiral_effects.h"
#include "transitions/slide_effects.h"
#include "transitions/triangle_effects.h"
#include "transitions/unfold_effects.h"
#include "transitions/zoom_effects.h"

namespace ss {
namespace {

// The row order matters, as FindEffect takes the row at number - 1 and does not compare the Number
// field. Variants count from 1 anew for each routine. For example, effect 73 is row 72 and names
// RunEllipseEffect with variant 3; that routine reads kEllipseVariants at index 2, the ellipse
// from the left. It has six variants, so a row with variant 7 would make its at() throw
// std::out_of_range. The two box routines do not read the variant, which is 1 for both. A new
// effect at the end needs a row here and a higher kEffectCount.
constexpr EffectEntry kCatalogue[] = {
    {1, "Slide From Up Left", RunSlideEffect, 1},
    {2, "Slide From Up Right", RunSlideEffect, 2},
    {3, "Slide From Bottom Right", RunSlideEffect, 3},
    {4, "Slide From Bottom Left", RunSlideEffect, 4},
    {5, "Slide From Left", RunSlideEffect, 5},
    {6, "Slide From Right", RunSlideEffect, 6},
    {7, "Slide From Bottom", RunSlideEffect, 7},
    {8, "Slide From Up", RunSlideEffect, 8},
    {9, "Door Close", RunSlideEffect, 9},
    {10, "Door Open", RunSlideEffect, 10},
    {11, "Close From Corners", RunSlideEffect, 11},
    {12, "Iris Close", RunSlideEffect, 12},
    {13, "Sliding Jaws Vertical", RunSlideEffect, 13},
    {14, "Falling Columns", RunSlideEffect, 14},
    {15, "Sliding Jaws Horizontal", RunSlideEffect, 15},
    {16, "Sliding Columns", RunSlideEffect, 16},
    {17, "Vertical Two Part Slide", RunSlideEffect, 17},
    {18, "Horizontal Two Part Slide", RunSlideEffect, 18},
    {19, "Sliding Columns From Sides", RunSlideEffect, 19},
    {20, "Sliding Columns From Up & Bottom", RunSlideEffect, 20},
    {21, "Blinds Slide Right", RunSlideEffect, 21},
    {22, "Blinds Slide Left", RunSlideEffect, 22},
    {23, "Unfold From Left", RunUnfoldEffect, 1},
    {24, "Unfold From Right", RunUnfoldEffect, 2},
    {25, "Unfold From Up", RunUnfoldEffect, 3},
    {26, "Unfold From Bottom", RunUnfoldEffect, 4},
    {27, "Unfold From Up Left", RunUnfoldEffect, 5},
    {28, "Unfold From Up Right", RunUnfoldEffect, 6},
    {29, "Unfold From Bottom Right", RunUnfoldEffect, 7},
    {30, "Unfold From Bottom Left", RunUnfoldEffect, 8},
    {31, "Unfold From Both Sides", RunUnfoldEffect, 9},
    {32, "Unfold From Middle To Sides", RunUnfoldEffect, 10},
    {33, "Unfold From All Corners", RunUnfoldEffect, 11},
    {34, "Unfolding Iris", RunUnfoldEffect, 12},
    {35, "Unfolding Vertical Jaws", RunUnfoldEffect, 13},
    {36, "Unfolding Falling Columns", RunUnfoldEffect, 14},
    {37, "Unfolding Horizontal Jaws", RunUnfoldEffect, 15},
    {38, "Unfolding Horizontal Columns", RunUnfoldEffect, 16},
    {39, "Vertical Two Part Unfold", RunUnfoldEffect, 17},
    {40, "Horizontal Two Part Unfold", RunUnfoldEffect, 18},
    {41, "Unfolding Columns Horizontally", RunUnfoldEffect, 19},
    {42, "Unfolding Columns Vertically", RunUnfoldEffect, 20},
    {43, "Vertical Lines From Sides", RunLineEffect, 1},
    {44, "Horizontal Lines From Up & Bottom", RunLineEffect, 2},
    {45, "Vertical Lines From Left & Back", RunLineEffect, 3},
    {46, "Horizontal Lines From Up & Back", RunLineEffect, 4},
    {47, "Horizontal Lines From Left", RunLineEffect, 5},
    {48, "Horizontal Lines From Right", RunLineEffect, 6},
    {49, "Horizontal Lines From Left & Back", RunLineEffect, 7},
    {50, "Horizontal Lines From Right & Back", RunLineEffect, 8},
    {51, "Horizontal Lines From Both Sides", RunLineEffect, 9},
    {52, "Vertical Lines From Up", RunLineEffect, 10},
    {53, "Vertical Lines From Bottom", RunLineEffect, 11},
    {54, "Vertical Lines From Up & Back", RunLineEffect, 12},
    {55, "Vertical Lines From Bottom & Back", RunLineEffect, 13},
    {56, "Vertical Lines From Up & Bottom", RunLineEffect, 14},
    {57, "Cross Lines From Bottom Left", RunLineEffect, 15},
    {58, "Cross Lines From Up Left", RunLineEffect, 16},
    {59, "Cross Lines From Bottom Right", RunLineEffect, 17},
    {60, "Cross Lines From Up Right", RunLineEffect, 18},
    {61, "Sweep From Left", RunLineEffect, 19},
    {62, "Sweep From Up", RunLineEffect, 20},
    {63, "Download From Left", RunLineEffect, 21},
    {64, "Download From Up", RunLineEffect, 22},
    {65, "Line Drop From Right", RunLineDropEffect, 1},
    {66, "Line Drop From Left", RunLineDropEffect, 2},
    {67, "Line Drop From Bottom", RunLineDropEffect, 3},
    {68, "Line Drop From Up", RunLineDropEffect, 4},
    {69, "Box Out", RunBoxOutEffect, 1},
    {70, "Box In", RunBoxInEffect, 1},
    {71, "Ellipse Out", RunEllipseEffect, 1},
    {72, "Ellipse In", RunEllipseEffect, 2},
    {73, "Ellipse From Left", RunEllipseEffect, 3},
    {74, "Ellipse From Right", RunEllipseEffect, 4},
    {75, "Ellipse From Up", RunEllipseEffect, 5},
    {76, "Ellipse From Bottom", RunEllipseEffect, 6},
    {77, "Diagonal Unfold From Up Left", RunTriangleEffect, 1},
    {78, "Diagonal Unfold From Up Right", RunTriangleEffect, 2},
    {79, "Diagonal Unfold From Bottom Right", RunTriangleEffect, 3},
    {80, "Diagonal Unfold From Bottom Left", RunTriangleEffect, 4},
    {81, "Propeller Clockwise", RunTriangleEffect, 5},
    {82, "Propeller Counter-Clockwise", RunTriangleEffect, 6},
    {83, "Clock", RunTriangleEffect, 7},
    {84, "Clock Counter-Clockwise", RunTriangleEffect, 8},
    {85, "Chaos Star", RunTriangleEffect, 9},
    {86, "Window Washer", RunTriangleEffect, 10},
    {87, "Triangles", RunTriangleEffect, 11},
    {88, "Quarter Clock To Bottom Right", RunTriangleEffect, 12},
    {89, "Quarter Clock To Up Left", RunTriangleEffect, 13},
    {90, "Quarter Clock To Up Left", RunTriangleEffect, 14},
    {91, "Quarter Clock To Bottom Left", RunTriangleEffect, 15},
    {92, "Diamond In", RunTriangleEffect, 16},
    {93, "Diamond Out", RunTriangleEffect, 17},
    {94, "Diagonal Unfold From Corners 1", RunTriangleEffect, 18},
    {95, "Diagonal Unfold From Corners 2", RunTriangleEffect, 19},
    {96, "Random Horizontal Lines", RunRandomEffect, 1},
    {97, "Random Vertical Lines", RunRandomEffect, 2},
    {98, "Random Rectangles", RunRandomEffect, 3},
    {99, "Random Ellipses", RunRandomEffect, 4},
    {100, "Random Large Ellipses", RunRandomEffect, 5},
    {101, "Sweep From Inside Out", RunSpiralEffect, 1},
    {102, "Sweep From Outside In", RunSpiralEffect, 2},
    {103, "Zoom In", RunZoomEffect, 1},
    {104, "Zoom From Up Left", RunZoomEffect, 2},
    {105, "Zoom From Up Right", RunZoomEffect, 3},
    {106, "Zoom From Bottom Left", RunZoomEffect, 4},
    {107, "Zoom From Bottom Right", RunZoomEffect, 5},
    {108, "Zoom From Left", RunZoomEffect, 6},
    {109, "Zoom From Up", RunZoomEffect, 7},
    {110, "Zoom From Right", RunZoomEffect, 8},
    {111, "Zoom From Bottom", RunZoomEffect, 9},
    {112, "Zoom Door Close Horizontal", RunZoomEffect, 10},
    {113, "Zoom Door Close Vertical", RunZoomEffect, 11},
    {114, "Quattro Zoom In", RunZoomEffect, 12},
    {115, "Crossfade", RunFadeEffect, 1},
    {116, "Fade To Black", RunFadeEffect, 2},
    {117, "Fade Unfold From Left", RunFadeUnfoldEffect, 1},
    {118, "Fade Unfold From Right", RunFadeUnfoldEffect, 2},
    {119, "Fade Unfold From Up", RunFadeUnfoldEffect, 3},
    {120, "Fade Unfold From Bottom", RunFadeUnfoldEffect, 4},
};
// Compares only the number of rows with the count in the header, so a row added or dropped alone
// stops the build. Without it, a missing row would let a number pass the range test in FindEffect
// and index past the table. Two swapped rows, or a Number out of step with its place, still
// compile and must be watched for by hand.
static_assert(std::size(kCatalogue) == kEffectCount);

}  // namespace

// The span refers to the table itself, not to a copy, and stays valid for the whole run of the
// program. It counts from 0, so element 0 is effect 1 and element 119 is effect 120.
std::span<const EffectEntry> EffectCatalogue() { return kCatalogue; }

// Finds the row without a search. The pointer leads into the same table that EffectCatalogue
// exposes, so the caller must not delete it and may keep it as long as it likes.
const EffectEntry* FindEffect(int number) {
    // Both bounds belong to the range: 1 and 120 pass, while 0, negative numbers and 121 give
    // nullptr. The test comes first because the array index below has no check of its own.
    if (number < 1 || number > kEffectCount) return nullptr;
    // Numbers start at 1 and rows at 0: number 1 reads row 0, and number 70 reads row 69, Box In.
    return &kCatalogue[number - 1];
}

}  // namespace ss
