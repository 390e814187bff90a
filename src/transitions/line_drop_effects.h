// Effects 65 to 68: a wipe trailing its leading line stretched over the rest.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunLineDropEffect(EffectRun& run);

}  // namespace ss
