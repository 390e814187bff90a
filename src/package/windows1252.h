// Package texts (names, captions, about text, the UI string table) are 8-bit text
// in the Windows ANSI code page the authoring tool ran under: Windows-1252 for
// Western packages. It is Latin-1 except for 0x80-0x9F, where it keeps ’ “ ” – — …
// € ™ and the like; the five bytes it leaves undefined stand for the C1 controls of
// the same value, so every byte has a character and back.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace ss {

QString FromWindows1252(std::string_view bytes);

// Nothing when a character of `text` has no byte in Windows-1252.
std::optional<std::string> ToWindows1252(const QString& text);

}  // namespace ss
