// The moving rectangles most effects are made of. A Slide moves a copy of a
// picture across a fixed clip area; a Fold moves a window across the frame through
// which the new picture shows in place. Both advance by a fixed amount per step for
// a fixed number of steps and leave the rectangles of their last step behind.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "transitions/effect_run.h"

namespace ss {

class Slide {
public:
    // (x0, y0) is the start offset of the picture from its home position.
    Slide(int x0, int y0, int count, double dx, double dy, int clipLeft, int clipTop, int clipRight,
          int clipBottom, const QImage& picture);

    // Moves once, then computes the rectangles; returns whether steps are left.
    // With no steps left it returns false and keeps the last rectangles.
    bool Step();

    int Count;
    double X, Y;
    double DX, DY;
    int ClipLeft, ClipRight, ClipTop, ClipBottom;
    const QImage* Picture;   // the worker's NewFrame, or its OldFrame
    QRect DstRect, SrcRect;  // empty when the piece lies outside its clip area
};

class Fold {
public:
    // The window spans x0..x0+sizeX and y0..y0+sizeY; either size may be negative.
    Fold(int x0, int y0, int sizeX, int sizeY, int count, double dx, double dy,
         const QImage& picture);

    // Computes the rectangles at the current position, then moves; returns whether
    // steps are left. With no steps left it returns false and keeps the last rectangles.
    bool Step();

    int FrameW, FrameH;
    int Count;
    double X, Y;
    double SizeX, SizeY;
    double DX, DY;
    QRect RevealRect, PaintRect;  // clamped to the frame; empty when out of sight
};

// One frame of the slide effects: paints every visible slide from its picture, then
// every fold from the new picture. Returns whether any object has steps left.
bool StepSlides(EffectRun& run, std::vector<Slide>& slides, std::vector<Fold>& folds);

// One frame of the unfold and line effects: paints every fold's window from the new
// picture. Returns whether any fold has steps left.
bool StepFolds(EffectRun& run, std::vector<Fold>& folds);

}  // namespace ss
