// Effects 43 to 64: interlaced lines, crossing line sets, sweeps and a download.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunLineEffect(EffectRun& run);

}  // namespace ss
