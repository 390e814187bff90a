// Effects 103 to 114: the new picture, or parts of it, zooming into place.
// Each routine runs one whole effect for run.Variant, numbered from 1.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunZoomEffect(EffectRun& run);

}  // namespace ss
