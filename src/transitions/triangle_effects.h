// Effects 77 to 95: the new picture revealed through unions of triangles.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunTriangleEffect(EffectRun& run);

}  // namespace ss
