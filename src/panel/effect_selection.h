// The effect selection string: one 8-bit character per selected effect, whose
// code is the effect number (the position in the effect list plus one), in
// ascending order. The "Effect" setting, the package's default effects and an
// item's own effects all use it.
#pragma once

#include <QListWidget>
#include <stdexcept>
#include <string>

namespace ss {

// A selection names an effect the list does not have (code 0 or above 120).
class EffectSelectionError : public std::runtime_error {
public:
    explicit EffectSelectionError(int code);
};

// The codes of the ticked items, first to last.
std::string EffectSelectionOf(const QListWidget& list);

// Unticks every item, then ticks the item of each code. Throws
// EffectSelectionError at the first code without an item.
void TickEffectSelection(QListWidget& list, const std::string& selection);

void TickAllEffects(QListWidget& list, bool ticked);

}  // namespace ss
