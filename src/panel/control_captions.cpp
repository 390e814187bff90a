/*
 * Gives a window's widgets their captions by finding each one by object name from a fixed table.
 * The two public setters share one loop and differ only in the function that turns a key into
 * text: the key as it stands, or its translation. The loop appends the suffix and hands the result
 * to a helper that knows where each kind of widget keeps its caption. Since the text is rebuilt
 * from the table on every run, a window can be captioned again without suffixes piling up.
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

// Tries the kinds of widget in turn; push buttons, check boxes and radio buttons are all
// QAbstractButton, so one branch serves them. A widget that matches no branch and has no tab
// widget above it is left as it is.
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
                // indexOf gives -1 for a widget that sits deeper inside a page, and setTabText
                // ignores that index, so only the page itself can rename its tab.
                tabs->setTabText(tabs->indexOf(&widget), caption);
                return;
            }
        }
    }
}

QString TranslatedCaption(const char* key) { return FromWindows1252(LookupUiString(key)); }

QString BuiltInCaption(const char* key) { return QLatin1String(key); }

void SetCaptions(QWidget& root, std::span<const ControlCaption> captions,
                 QString (*caption)(const char* key)) {
    for (const ControlCaption& entry : captions) {
        // findChild searches descendants only, so the root is compared by name first; that is how
        // a window's own title gets set.
        QWidget* widget = root.objectName() == QLatin1String(entry.Control)
                              ? &root
                              : root.findChild<QWidget*>(QLatin1String(entry.Control));
        // A name without a widget is skipped. For btnAbout, "About" goes through the caption
        // function and "..." is added after it, giving "About...".
        if (widget != nullptr)
            SetCaption(*widget, caption(entry.Key) + QLatin1String(entry.Suffix));
    }
}

// Every window has its Close button.
constexpr ControlCaption kCloseButton = {"btnClose", "Close"};
// The Sound page's first group shares its key with the General page.
constexpr const char* kGeneral = "General";

// An ampersand marks the next letter as the control's Alt shortcut in Qt. It is also part of the
// lookup key, so changing one here changes what the string table is asked for.
constexpr ControlCaption kConfigPanelCaptions[] = {
    {"btnAbout", "About", "..."},
    kCloseButton,
    {"btnWebsite", "Website", "..."},
    {"Label12", "&Display each image for"},
    {"Label13", "seconds"},
    {"rbMixed", "&Shuffle"},
    {"rbRandom", "&Random"},
    {"rbSequential", "&Sequential"},
    {"cbDesktop", "S&tart image painting on Desktop"},
    {"GroupBox3", "Image Duration"},
    {"gbOrder", "Item Order"},
    {"GroupBox2", "Startup"},
    {"tsGeneral", kGeneral},
    {"tsPosition", "Position"},
    {"gbPosition", "Item Position"},
    {"rbPosCenter", "&Center"},
    {"rbPosRandom", "R&andom position"},
    {"gbSize", "Item Size"},
    {"Label37", "* Maintains aspect ratio"},
    {"rbSizeNone", "&Do not change size"},
    {"rbSizeResize", "&Resize to fit screen", " *"},
    {"rbSizeResizeBig", "Resize &only if too big to fit screen", " *"},
    {"rbSizeStretch", "&Stretch to fit screen"},
    {"tsEffects", "Effects"},
    {"GroupBox9", "Selection"},
    {"btnSelectAll", "Select All"},
    {"btnSelectNone", "Select None"},
    {"GroupBox6", "Speed"},
    {"Label16", "Smooth"},
    {"Label26", "Fast"},
    {"tsSound", "Sound"},
    {"GroupBox10", kGeneral},
    {"cbMute", "&Mute sounds"},
    {"gbPlaylist", "Music Playlist"},
    {"btnPlaylistEditor", "Edit My Playlist..."},
    {"cbLoop", "&Repeat playlist"},
    {"cbPlayOneRandom", "S&elect and play just one random playlist item"},
    {"cbShuffle", "&Shuffle playlist item order"},
    {"rbPlayBuiltIn", "&Use built-in playlist"},
    {"rbPlayMyOwn", "Us&e my own playlist"},
    {"tsBehavior", "Behavior"},
    {"GroupBox12", "Exit Conditions"},
    {"cbExitEscape", "&ESC Button"},
    {"cbExitKeyboard", "&Keyboard Button"},
    {"cbExitMouseButton", "Mouse &Button Click"},
    {"cbExitMouseMove", "&Mouse Move"},
    {"cbDisableDualMonitor", "&Disable Dual Monitor Support"},
};

constexpr ControlCaption kAboutWindowCaptions[] = {{"AboutWindow", "About"}, kCloseButton};

// The add button is looked up as "Add", so it reads "Add" unless translated.
constexpr ControlCaption kPlaylistWindowCaptions[] = {
    {"PlaylistWindow", "My Playlist"},    {"btnMelodyAdd", "Add"},
    {"btnMelodyDelete", "Remove"},        {"btnMelodyDelAll", "Remove All"},
    {"lblSoundPreview", "Sound Preview"}, kCloseButton,
};

}  // namespace

// The spans point to constant arrays that live as long as the program, so a caller may keep them.
std::span<const ControlCaption> ConfigPanelCaptions() { return kConfigPanelCaptions; }
std::span<const ControlCaption> AboutWindowCaptions() { return kAboutWindowCaptions; }
std::span<const ControlCaption> PlaylistWindowCaptions() { return kPlaylistWindowCaptions; }

void SetBuiltInCaptions(QWidget& root, std::span<const ControlCaption> captions) {
    SetCaptions(root, captions, BuiltInCaption);
}

void RenameControls(QWidget& root, std::span<const ControlCaption> captions) {
    SetCaptions(root, captions, TranslatedCaption);
}

}  // namespace ss
