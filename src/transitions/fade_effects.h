// Effects 115 to 120: whole-frame blends and soft-edged wipes.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunFadeEffect(EffectRun& run);
void RunFadeUnfoldEffect(EffectRun& run);

}  // namespace ss
