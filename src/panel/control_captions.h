// Captions of the built-in windows through the package's UI string table: each
// control's caption is the translation of its key plus a suffix the table never
// sees ("..." of "About...", " *" of the sizes that keep the aspect ratio).
#pragma once

#include <QString>
#include <QWidget>
#include <span>

namespace ss {

struct ControlCaption {
    const char* control;  // object name; a page of a tab widget or any captioned widget
    const char* key;      // the built-in caption
    const char* suffix = "";
};

// The translation of a built-in caption (the caption itself without a table).
QString TranslatedCaption(const char* key);

// Sets the captions of `root`'s named children in table order; a window's own
// caption is set by naming `root` itself.
void RenameControls(QWidget& root, std::span<const ControlCaption> captions);

}  // namespace ss
