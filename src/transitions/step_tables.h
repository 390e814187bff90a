// The step count of a transition from the show window's width and the effect speed.
#pragma once

namespace ss {

// Speed 1 ("Smooth") to 10 ("Fast"); other speeds count as the nearest of these.
// Widths 800 and 1024 have their own tables; any other width gives
// (width div speed) rounded down to a multiple of 4, which may be 0.
int StepsForWidth(int width, int speed);

}  // namespace ss
