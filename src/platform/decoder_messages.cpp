/*
 * Turns off the picture libraries' printed messages, once per process. libtiff's handlers are
 * removed outright; Qt's categories pass through a filter chained to the one installed before, so
 * other categories keep their settings.
 */
#include "platform/decoder_messages.h"

#include <tiffio.h>

#include <QLoggingCategory>
#include <cstring>
#include <mutex>

namespace ss {
namespace {

QLoggingCategory::CategoryFilter previousFilter = nullptr;

// "qt.gui.imageio" and its subcategories (libpng's and libjpeg's warnings), and the
// image format plugins' "qt.imageformats.*".
bool IsDecoderCategory(const char* name) {
    return std::strncmp(name, "qt.gui.imageio", 14) == 0 ||
           std::strncmp(name, "qt.imageformats.", 16) == 0;
}

void FilterDecoderCategories(QLoggingCategory* category) {
    // The earlier filter goes first, or it could switch the messages on again. It is still null
    // while installFilter runs the new filter over the categories that already exist.
    if (previousFilter) previousFilter(category);
    if (IsDecoderCategory(category->categoryName()) &&
        qEnvironmentVariableIsEmpty("QT_LOGGING_RULES")) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg})
            category->setEnabled(type, false);
    }
}

}  // namespace

void SilenceDecoderMessages() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        previousFilter = QLoggingCategory::installFilter(FilterDecoderCategories);
    });
}

}  // namespace ss
