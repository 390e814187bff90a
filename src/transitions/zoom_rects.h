// A rectangle of the frame that grows by moving its four edges a fixed amount per
// step, into which a fixed part of the new picture is stretched.
#pragma once

#include <QRect>
#include <vector>

#include "transitions/effect_run.h"

namespace ss {

class Zoom {
public:
    // Starts at (x0, y0) with the size width0 x height0; each step moves the left, top,
    // right and bottom edges by dLeft, dTop, dRight and dBottom. source is the part of
    // the new picture shown.
    void Init(int x0, int y0, int width0, int height0, int count, double dLeft, double dTop,
              double dRight, double dBottom, const QRect& source);

    // Moves the edges, then takes ZoomRect and ShownRect; returns whether steps are left.
    bool Step();

    QRect ZoomRect;   // where the source goes on the frame, after the last step
    QRect ShownRect;  // the part of the new picture shown

private:
    int Count = 0;
    double X = 0, Y = 0;
    double ZoomWidth = 0, ZoomHeight = 0;
    double DLeft = 0, DRight = 0, DTop = 0, DBottom = 0;
    QRect SourceRect;
};

// One frame: steps each zoom and paints its part of the new picture stretched into its
// rectangle, cut to the frame. Returns whether any zoom has steps left.
bool StepZooms(EffectRun& run, std::vector<Zoom>& zooms);

}  // namespace ss
