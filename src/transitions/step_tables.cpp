/*
 * Picks a transition's step count by table or by division.
 */
#include "transitions/step_tables.h"

#include <algorithm>

namespace ss {
namespace {

constexpr int kStepTable800[10] = {800, 600, 400, 200, 100, 60, 40, 20, 8, 4};
constexpr int kStepTable1024[10] = {1024, 768, 400, 256, 128, 64, 32, 16, 8, 4};

}  // namespace

int StepsForWidth(int width, int speed) {
    const int s = std::clamp(speed, 1, 10);
    if (width == 800) return kStepTable800[s - 1];
    if (width == 1024) return kStepTable1024[s - 1];
    // Width 1280 at speed 3: 1280 / 3 = 426, 426 / 4 = 106, 106 * 4 = 424.
    return std::max(width, 0) / s / 4 * 4;
}

}  // namespace ss
