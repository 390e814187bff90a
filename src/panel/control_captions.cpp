/*
 * Puts translated captions on the widgets of a window by walking a table of control names: each
 * name is looked up below a root widget, its key is translated, and the text goes to whichever
 * property that kind of widget displays. A name that matches nothing is skipped without a message.
 */
#include "panel/control_captions.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include "package/ui_string_table.h"
#include "package/windows1252.h"

namespace ss {
namespace {

// A widget that fits none of the first four kinds and has no tab widget above it keeps its
// caption.
void SetCaption(QWidget& widget, const QString& caption) {
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        group->setTitle(caption);
    } else if (widget.isWindow()) {
        widget.setWindowTitle(caption);
    } else {
        // A page: its caption is its tab's text. The page sits in the tab
        // widget's stack, so the tab widget is two levels up.
        for (QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(up)) {
                tabs->setTabText(tabs->indexOf(&widget), caption);
                return;
            }
        }
    }
}

}  // namespace

QString TranslatedCaption(const char* key) { return FromWindows1252(LookupUiString(key)); }

void RenameControls(QWidget& root, std::span<const ControlCaption> captions) {
    for (const ControlCaption& entry : captions) {
        // findChild searches only below the root, so the root's own name is compared first.
        QWidget* widget = root.objectName() == QLatin1String(entry.control)
                              ? &root
                              : root.findChild<QWidget*>(QLatin1String(entry.control));
        if (widget != nullptr)
            SetCaption(*widget, TranslatedCaption(entry.key) + QLatin1String(entry.suffix));
    }
}

}  // namespace ss
