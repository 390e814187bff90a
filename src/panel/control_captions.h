// The captions of the built-in windows, each written once: every control's
// caption is the translation of its key through the package's UI string table,
// plus a suffix the table never sees ("..." of "About...", " *" of the sizes that
// keep the aspect ratio). The windows create their controls without text and
// take it from here by object name.
#pragma once

#include <QWidget>
#include <span>

namespace ss {

struct ControlCaption {
    const char* Control;  // object name; a page of a tab widget or any captioned widget
    const char* Key;      // the built-in caption
    const char* Suffix = "";
};

// Each window's captions, in the order they are set.
std::span<const ControlCaption> ConfigPanelCaptions();
std::span<const ControlCaption> AboutWindowCaptions();
std::span<const ControlCaption> PlaylistWindowCaptions();

// Sets the built-in captions (key and suffix) of `root`'s named children; a
// window's own caption is set by naming `root` itself.
void SetBuiltInCaptions(QWidget& root, std::span<const ControlCaption> captions);

// The same through the string table, in table order.
void RenameControls(QWidget& root, std::span<const ControlCaption> captions);

}  // namespace ss
