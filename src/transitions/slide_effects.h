// Effects 1 to 22: sliding copies of the new picture.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunSlideEffect(EffectRun& run);

}  // namespace ss
