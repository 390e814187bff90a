/*
 * Converts between the ticks of a list and a string with one byte per ticked row: rows 0 and 2
 * give the bytes 1 and 3.
 */
#include "panel/effect_selection.h"

namespace ss {

EffectSelectionError::EffectSelectionError(int code)
    : std::runtime_error("the effect selection names effect " + std::to_string(code) +
                         ", which does not exist") {}

std::string EffectSelectionOf(const QListWidget& list) {
    std::string selection;
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->checkState() == Qt::Checked)
            selection.push_back(static_cast<char>(row + 1));
    return selection;
}

void TickEffectSelection(QListWidget& list, const std::string& selection) {
    TickAllEffects(list, false);
    for (char c : selection) {
        // Without the unsigned step a code above 127 could turn negative. Code 0 asks for row -1,
        // which has no item; ticks set before a bad code remain.
        const int code = static_cast<unsigned char>(c);
        QListWidgetItem* item = list.item(code - 1);
        if (item == nullptr) throw EffectSelectionError(code);
        item->setCheckState(Qt::Checked);
    }
}

void TickAllEffects(QListWidget& list, bool ticked) {
    for (int row = 0; row < list.count(); ++row)
        list.item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace ss
