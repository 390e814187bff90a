/*
 * Tests that a colour naming a system colour is resolved by ResolveColor, and also inside
 * FillBackground and BuildLogo. The fixture changes the application palette for each test and puts
 * it back afterwards, so the expected values do not depend on the desktop theme.
 */
#include "render/system_colors.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPalette>

#include "platform/raster.h"
#include "render/background_fill.h"
#include "render/decorations.h"
#include "support/filled_bitmap.h"

namespace ss {
namespace {

constexpr Color kSystemWindow = static_cast<Color>(0x80000005u);

class SystemColorsTest : public testing::Test {
protected:
    SystemColorsTest() : saved_(QGuiApplication::palette()) {
        QPalette palette = saved_;
        // Gives 0x1E140A as a Color, which keeps red in the lowest byte, but 0xFF0A141E as a
        // pixel, which keeps blue there.
        palette.setColor(QPalette::Base, QColor(10, 20, 30));
        QGuiApplication::setPalette(palette);
    }
    ~SystemColorsTest() override { QGuiApplication::setPalette(saved_); }

private:
    // The palette belongs to the whole application, so it is copied before the change and restored
    // by the destructor.
    QPalette saved_;
};

TEST_F(SystemColorsTest, ReferencesTakeThePaletteOrTheClassicColour) {
    const struct {
        uint32_t value;
        Color rgb;
    } cases[] = {
        {0x80000005u, 0x1E140A},  // window: the palette's base
        {0x80000002u, 0x800000},  // active caption: no role, classic navy
        {0x80000001u, 0x808000},  // desktop: classic teal
        {0x80000063u, 0x000000},  // no such index
        {0x00123456u, 0x123456},  // plain colours pass
        {0x1FFFFFFFu, kNoColor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ResolveColor(static_cast<Color>(c.value)), c.rgb);
    }
}

TEST_F(SystemColorsTest, BackgroundAndLogoKeyResolveThem) {
    QImage canvas = raster::NewBitmap(4, 4);
    FillBackground(canvas, 0, kSystemWindow, kSystemWindow, canvas.size());
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF0A141Eu);

    // The left pixel equals the resolved key and must turn fully transparent; the white one must
    // stay as it is.
    QImage logo = test::Filled(2, 1, 0xFF0A141Eu);
    logo.setPixel(1, 0, 0xFFFFFFFFu);
    const QImage keyed = BuildLogo(logo, kSystemWindow);
    EXPECT_EQ(keyed.pixel(0, 0), 0u);
    EXPECT_EQ(keyed.pixel(1, 0), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace ss
