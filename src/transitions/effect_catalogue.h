// Every effect number with its list label, the routine that runs it and the
// routine's variant. The number is the label's position in the effect list plus one.
#pragma once

#include <span>

#include "transitions/effect_run.h"

namespace ss {

struct EffectEntry {
    int Number;
    const char* Label;
    EffectRoutine Routine;
    int Variant;
};

inline constexpr int kEffectCount = 120;

// Entries 1..kEffectCount in order.
std::span<const EffectEntry> EffectCatalogue();

// The entry of an effect number, or nullptr outside 1..kEffectCount.
const EffectEntry* FindEffect(int number);

}  // namespace ss
