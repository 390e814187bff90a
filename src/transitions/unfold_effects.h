// Effects 23 to 42: the new picture revealed in place through sweeping windows.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunUnfoldEffect(EffectRun& run);

}  // namespace ss
