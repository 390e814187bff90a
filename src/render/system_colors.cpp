#include "render/system_colors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <array>
#include <cstdint>
#include <optional>

namespace ss {
namespace {

constexpr uint32_t kSystemColorFlag = 0x80000000u;

struct SystemColor {
    std::optional<QPalette::ColorRole> Role;
    Color Classic;  // red in the low byte
};

// By index (COLOR_SCROLLBAR = 0 ... COLOR_MENUBAR = 30).
const std::array<SystemColor, 31> kSystemColors{{
    {std::nullopt, 0xC0C0C0},               // scroll bar
    {std::nullopt, 0x808000},               // desktop
    {std::nullopt, 0x800000},               // active caption
    {std::nullopt, 0x808080},               // inactive caption
    {QPalette::Window, 0xC0C0C0},           // menu
    {QPalette::Base, 0xFFFFFF},             // window
    {std::nullopt, 0x000000},               // window frame
    {QPalette::WindowText, 0x000000},       // menu text
    {QPalette::Text, 0x000000},             // window text
    {std::nullopt, 0xFFFFFF},               // caption text
    {std::nullopt, 0xC0C0C0},               // active border
    {std::nullopt, 0xC0C0C0},               // inactive border
    {std::nullopt, 0x808080},               // application workspace
    {QPalette::Highlight, 0x800000},        // highlight
    {QPalette::HighlightedText, 0xFFFFFF},  // highlighted text
    {QPalette::Button, 0xC0C0C0},           // button face
    {QPalette::Dark, 0x808080},             // button shadow
    {std::nullopt, 0x808080},               // grey text
    {QPalette::ButtonText, 0x000000},       // button text
    {std::nullopt, 0xC0C0C0},               // inactive caption text
    {QPalette::Light, 0xFFFFFF},            // button highlight
    {QPalette::Shadow, 0x000000},           // 3-D dark shadow
    {QPalette::Midlight, 0xC0C0C0},         // 3-D light
    {QPalette::ToolTipText, 0x000000},      // tool-tip text
    {QPalette::ToolTipBase, 0xE1FFFF},      // tool-tip background
    {std::nullopt, 0x000000},               // unused
    {QPalette::Link, 0x800000},             // hot-tracked item
    {std::nullopt, 0xD08410},               // active caption gradient
    {std::nullopt, 0xB5B5B5},               // inactive caption gradient
    {QPalette::Highlight, 0x800000},        // highlighted menu item
    {QPalette::Window, 0xC0C0C0},           // menu bar
}};

}  // namespace

Color ResolveColor(Color color) {
    const auto value = static_cast<uint32_t>(color);
    if ((value & 0xFF000000u) != kSystemColorFlag) return color;
    const uint32_t index = value & 0x00FFFFFFu;
    if (index >= kSystemColors.size()) return 0;
    const SystemColor& entry = kSystemColors[index];
    if (!entry.Role || qGuiApp == nullptr) return entry.Classic;
    const QColor c = QGuiApplication::palette().color(QPalette::Active, *entry.Role);
    return c.red() | c.green() << 8 | c.blue() << 16;
}

}  // namespace ss
