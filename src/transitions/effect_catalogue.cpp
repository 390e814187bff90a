/*
 * Ties effect numbers 1 to 120 to the routine that plays each one, with the variant to play, a
 * label and a family. Lookup goes by position: row k holds number k + 1, so FindEffect needs one
 * subtraction and no search, while EffectCatalogue hands out a view of the same rows. An entry
 * runs nothing by itself. Its routine is a plain function pointer taking an EffectRun, and
 * routines such as RunEllipseEffect read run.Variant, so the entry's variant has to be in that
 * field before the call. The table is constant, so lookups share no changing state.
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

// Rows must stay in number order without gaps, because FindEffect picks a row by its index and
// never reads the number field. The variant counts from 1 again for each routine, not for each
// family: Box Out and Box In share a family but have a routine each, so both are variant 1. A
// routine may use the variant as an index into its own table, so the two must agree: number 75
// carries variant 5, which RunEllipseEffect turns into kEllipseVariants.at(4), and a variant of 7
// there would throw std::out_of_range.
constexpr EffectEntry kCatalogue[] = {
    {1, "Slide From Up Left", RunSlideEffect, 1, EffectFamily::Slide},
    {2, "Slide From Up Right", RunSlideEffect, 2, EffectFamily::Slide},
    {3, "Slide From Bottom Right", RunSlideEffect, 3, EffectFamily::Slide},
    {4, "Slide From Bottom Left", RunSlideEffect, 4, EffectFamily::Slide},
    {5, "Slide From Left", RunSlideEffect, 5, EffectFamily::Slide},
    {6, "Slide From Right", RunSlideEffect, 6, EffectFamily::Slide},
    {7, "Slide From Bottom", RunSlideEffect, 7, EffectFamily::Slide},
    {8, "Slide From Up", RunSlideEffect, 8, EffectFamily::Slide},
    {9, "Door Close", RunSlideEffect, 9, EffectFamily::Slide},
    {10, "Door Open", RunSlideEffect, 10, EffectFamily::Slide},
    {11, "Close From Corners", RunSlideEffect, 11, EffectFamily::Slide},
    {12, "Iris Close", RunSlideEffect, 12, EffectFamily::Slide},
    {13, "Sliding Jaws Vertical", RunSlideEffect, 13, EffectFamily::Slide},
    {14, "Falling Columns", RunSlideEffect, 14, EffectFamily::Slide},
    {15, "Sliding Jaws Horizontal", RunSlideEffect, 15, EffectFamily::Slide},
    {16, "Sliding Columns", RunSlideEffect, 16, EffectFamily::Slide},
    {17, "Vertical Two Part Slide", RunSlideEffect, 17, EffectFamily::Slide},
    {18, "Horizontal Two Part Slide", RunSlideEffect, 18, EffectFamily::Slide},
    {19, "Sliding Columns From Sides", RunSlideEffect, 19, EffectFamily::Slide},
    {20, "Sliding Columns From Up & Bottom", RunSlideEffect, 20, EffectFamily::Slide},
    {21, "Blinds Slide Right", RunSlideEffect, 21, EffectFamily::Slide},
    {22, "Blinds Slide Left", RunSlideEffect, 22, EffectFamily::Slide},
    {23, "Unfold From Left", RunUnfoldEffect, 1, EffectFamily::Unfold},
    {24, "Unfold From Right", RunUnfoldEffect, 2, EffectFamily::Unfold},
    {25, "Unfold From Up", RunUnfoldEffect, 3, EffectFamily::Unfold},
    {26, "Unfold From Bottom", RunUnfoldEffect, 4, EffectFamily::Unfold},
    {27, "Unfold From Up Left", RunUnfoldEffect, 5, EffectFamily::Unfold},
    {28, "Unfold From Up Right", RunUnfoldEffect, 6, EffectFamily::Unfold},
    {29, "Unfold From Bottom Right", RunUnfoldEffect, 7, EffectFamily::Unfold},
    {30, "Unfold From Bottom Left", RunUnfoldEffect, 8, EffectFamily::Unfold},
    {31, "Unfold From Both Sides", RunUnfoldEffect, 9, EffectFamily::Unfold},
    {32, "Unfold From Middle To Sides", RunUnfoldEffect, 10, EffectFamily::Unfold},
    {33, "Unfold From All Corners", RunUnfoldEffect, 11, EffectFamily::Unfold},
    {34, "Unfolding Iris", RunUnfoldEffect, 12, EffectFamily::Unfold},
    {35, "Unfolding Vertical Jaws", RunUnfoldEffect, 13, EffectFamily::Unfold},
    {36, "Unfolding Falling Columns", RunUnfoldEffect, 14, EffectFamily::Unfold},
    {37, "Unfolding Horizontal Jaws", RunUnfoldEffect, 15, EffectFamily::Unfold},
    {38, "Unfolding Horizontal Columns", RunUnfoldEffect, 16, EffectFamily::Unfold},
    {39, "Vertical Two Part Unfold", RunUnfoldEffect, 17, EffectFamily::Unfold},
    {40, "Horizontal Two Part Unfold", RunUnfoldEffect, 18, EffectFamily::Unfold},
    {41, "Unfolding Columns Horizontally", RunUnfoldEffect, 19, EffectFamily::Unfold},
    {42, "Unfolding Columns Vertically", RunUnfoldEffect, 20, EffectFamily::Unfold},
    {43, "Vertical Lines From Sides", RunLineEffect, 1, EffectFamily::Line},
    {44, "Horizontal Lines From Up & Bottom", RunLineEffect, 2, EffectFamily::Line},
    {45, "Vertical Lines From Left & Back", RunLineEffect, 3, EffectFamily::Line},
    {46, "Horizontal Lines From Up & Back", RunLineEffect, 4, EffectFamily::Line},
    {47, "Horizontal Lines From Left", RunLineEffect, 5, EffectFamily::Line},
    {48, "Horizontal Lines From Right", RunLineEffect, 6, EffectFamily::Line},
    {49, "Horizontal Lines From Left & Back", RunLineEffect, 7, EffectFamily::Line},
    {50, "Horizontal Lines From Right & Back", RunLineEffect, 8, EffectFamily::Line},
    {51, "Horizontal Lines From Both Sides", RunLineEffect, 9, EffectFamily::Line},
    {52, "Vertical Lines From Up", RunLineEffect, 10, EffectFamily::Line},
    {53, "Vertical Lines From Bottom", RunLineEffect, 11, EffectFamily::Line},
    {54, "Vertical Lines From Up & Back", RunLineEffect, 12, EffectFamily::Line},
    {55, "Vertical Lines From Bottom & Back", RunLineEffect, 13, EffectFamily::Line},
    {56, "Vertical Lines From Up & Bottom", RunLineEffect, 14, EffectFamily::Line},
    {57, "Cross Lines From Bottom Left", RunLineEffect, 15, EffectFamily::Line},
    {58, "Cross Lines From Up Left", RunLineEffect, 16, EffectFamily::Line},
    {59, "Cross Lines From Bottom Right", RunLineEffect, 17, EffectFamily::Line},
    {60, "Cross Lines From Up Right", RunLineEffect, 18, EffectFamily::Line},
    {61, "Sweep From Left", RunLineEffect, 19, EffectFamily::Line},
    {62, "Sweep From Up", RunLineEffect, 20, EffectFamily::Line},
    {63, "Download From Left", RunLineEffect, 21, EffectFamily::Line},
    {64, "Download From Up", RunLineEffect, 22, EffectFamily::Line},
    {65, "Line Drop From Right", RunLineDropEffect, 1, EffectFamily::LineDrop},
    {66, "Line Drop From Left", RunLineDropEffect, 2, EffectFamily::LineDrop},
    {67, "Line Drop From Bottom", RunLineDropEffect, 3, EffectFamily::LineDrop},
    {68, "Line Drop From Up", RunLineDropEffect, 4, EffectFamily::LineDrop},
    {69, "Box Out", RunBoxOutEffect, 1, EffectFamily::Box},
    {70, "Box In", RunBoxInEffect, 1, EffectFamily::Box},
    {71, "Ellipse Out", RunEllipseEffect, 1, EffectFamily::Ellipse},
    {72, "Ellipse In", RunEllipseEffect, 2, EffectFamily::Ellipse},
    {73, "Ellipse From Left", RunEllipseEffect, 3, EffectFamily::Ellipse},
    {74, "Ellipse From Right", RunEllipseEffect, 4, EffectFamily::Ellipse},
    {75, "Ellipse From Up", RunEllipseEffect, 5, EffectFamily::Ellipse},
    {76, "Ellipse From Bottom", RunEllipseEffect, 6, EffectFamily::Ellipse},
    {77, "Diagonal Unfold From Up Left", RunTriangleEffect, 1, EffectFamily::Triangle},
    {78, "Diagonal Unfold From Up Right", RunTriangleEffect, 2, EffectFamily::Triangle},
    {79, "Diagonal Unfold From Bottom Right", RunTriangleEffect, 3, EffectFamily::Triangle},
    {80, "Diagonal Unfold From Bottom Left", RunTriangleEffect, 4, EffectFamily::Triangle},
    {81, "Propeller Clockwise", RunTriangleEffect, 5, EffectFamily::Triangle},
    {82, "Propeller Counter-Clockwise", RunTriangleEffect, 6, EffectFamily::Triangle},
    {83, "Clock", RunTriangleEffect, 7, EffectFamily::Triangle},
    {84, "Clock Counter-Clockwise", RunTriangleEffect, 8, EffectFamily::Triangle},
    {85, "Chaos Star", RunTriangleEffect, 9, EffectFamily::Triangle},
    {86, "Window Washer", RunTriangleEffect, 10, EffectFamily::Triangle},
    {87, "Triangles", RunTriangleEffect, 11, EffectFamily::Triangle},
    {88, "Quarter Clock To Bottom Right", RunTriangleEffect, 12, EffectFamily::Triangle},
    {89, "Quarter Clock To Up Left", RunTriangleEffect, 13, EffectFamily::Triangle},
    {90, "Quarter Clock To Up Left", RunTriangleEffect, 14, EffectFamily::Triangle},
    {91, "Quarter Clock To Bottom Left", RunTriangleEffect, 15, EffectFamily::Triangle},
    {92, "Diamond In", RunTriangleEffect, 16, EffectFamily::Triangle},
    {93, "Diamond Out", RunTriangleEffect, 17, EffectFamily::Triangle},
    {94, "Diagonal Unfold From Corners 1", RunTriangleEffect, 18, EffectFamily::Triangle},
    {95, "Diagonal Unfold From Corners 2", RunTriangleEffect, 19, EffectFamily::Triangle},
    {96, "Random Horizontal Lines", RunRandomEffect, 1, EffectFamily::RandomPattern},
    {97, "Random Vertical Lines", RunRandomEffect, 2, EffectFamily::RandomPattern},
    {98, "Random Rectangles", RunRandomEffect, 3, EffectFamily::RandomPattern},
    {99, "Random Ellipses", RunRandomEffect, 4, EffectFamily::RandomPattern},
    {100, "Random Large Ellipses", RunRandomEffect, 5, EffectFamily::RandomPattern},
    {101, "Sweep From Inside Out", RunSpiralEffect, 1, EffectFamily::Spiral},
    {102, "Sweep From Outside In", RunSpiralEffect, 2, EffectFamily::Spiral},
    {103, "Zoom In", RunZoomEffect, 1, EffectFamily::Zoom},
    {104, "Zoom From Up Left", RunZoomEffect, 2, EffectFamily::Zoom},
    {105, "Zoom From Up Right", RunZoomEffect, 3, EffectFamily::Zoom},
    {106, "Zoom From Bottom Left", RunZoomEffect, 4, EffectFamily::Zoom},
    {107, "Zoom From Bottom Right", RunZoomEffect, 5, EffectFamily::Zoom},
    {108, "Zoom From Left", RunZoomEffect, 6, EffectFamily::Zoom},
    {109, "Zoom From Up", RunZoomEffect, 7, EffectFamily::Zoom},
    {110, "Zoom From Right", RunZoomEffect, 8, EffectFamily::Zoom},
    {111, "Zoom From Bottom", RunZoomEffect, 9, EffectFamily::Zoom},
    {112, "Zoom Door Close Horizontal", RunZoomEffect, 10, EffectFamily::Zoom},
    {113, "Zoom Door Close Vertical", RunZoomEffect, 11, EffectFamily::Zoom},
    {114, "Quattro Zoom In", RunZoomEffect, 12, EffectFamily::Zoom},
    {115, "Crossfade", RunFadeEffect, 1, EffectFamily::Fade},
    {116, "Fade To Black", RunFadeEffect, 2, EffectFamily::Fade},
    {117, "Fade Unfold From Left", RunFadeUnfoldEffect, 1, EffectFamily::FadeUnfold},
    {118, "Fade Unfold From Right", RunFadeUnfoldEffect, 2, EffectFamily::FadeUnfold},
    {119, "Fade Unfold From Up", RunFadeUnfoldEffect, 3, EffectFamily::FadeUnfold},
    {120, "Fade Unfold From Bottom", RunFadeUnfoldEffect, 4, EffectFamily::FadeUnfold},
};
// Stops the build when a row is added or removed without changing kEffectCount, which FindEffect
// uses as its upper bound. With fewer rows than the constant, the highest numbers would read past
// the end of the array; with more, the last rows could not be reached by number. Only the count is
// checked: two swapped rows or a mistyped number field still compile, and the lookup would then
// return the wrong effect.
static_assert(std::size(kCatalogue) == kEffectCount);

}  // namespace

// The span covers the table itself and copies no rows. The table has static storage, so the span,
// the entries and their labels remain valid for the whole run of the program and the caller has
// nothing to free. Iterating gives the rows in number order, so position p in the span is effect p
// + 1, the same row that FindEffect(p + 1) points to.
std::span<const EffectEntry> EffectCatalogue() { return kCatalogue; }

// Takes constant time, since the number itself gives the row. The result points into the static
// table, so it may be kept for as long as the program runs and must not be deleted. Two calls with
// the same number return the same pointer, and callers have to test for nullptr before they use
// the routine or the label.
const EffectEntry* FindEffect(int number) {
    // Both ends are tested before the array is touched, as a plain array does no bounds check of
    // its own. The parameter is signed, so 0 and negative numbers are caught by the first test and
    // 121 by the second. Without the first test, 0 would become index -1, in front of the table.
    if (number < 1 || number > kEffectCount) return nullptr;
    // Numbers start at 1 and indexes at 0, hence the subtraction: 1 gives row 0, 71 gives row 70,
    // which is Ellipse Out with variant 1, and 120 gives row 119, the last one.
    return &kCatalogue[number - 1];
}

}  // namespace ss
