// The routine of each effect family; the catalogue maps effect numbers onto them.
// Each runs one whole effect for run.Variant on the worker thread.
#pragma once

#include "transitions/effect_run.h"

namespace ss {

void RunSlideEffect(EffectRun& run);
void RunUnfoldEffect(EffectRun& run);
void RunLineDropEffect(EffectRun& run);
void RunBoxOutEffect(EffectRun& run);
void RunBoxInEffect(EffectRun& run);
void RunEllipseEffect(EffectRun& run);
void RunTriangleEffect(EffectRun& run);
void RunRandomEffect(EffectRun& run);
void RunSpiralEffect(EffectRun& run);
void RunZoomEffect(EffectRun& run);
void RunFadeEffect(EffectRun& run);
void RunFadeUnfoldEffect(EffectRun& run);

}  // namespace ss
