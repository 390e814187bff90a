// Effects 69 to 76: a box and rounded regions growing, shrinking or sweeping in.
// RunEllipseEffect runs one whole effect for run.Variant, numbered from 1; the
// box routines have one effect each.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunBoxOutEffect(EffectRun& run);
void RunBoxInEffect(EffectRun& run);
void RunEllipseEffect(EffectRun& run);

}  // namespace ss
