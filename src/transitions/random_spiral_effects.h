// Effects 96 to 102: shuffled strips, cells or ellipses, and a rectangular spiral.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunRandomEffect(EffectRun& run);
void RunSpiralEffect(EffectRun& run);

}  // namespace ss
