// A configuration panel on a box of its own, filled from a package held in
// memory, with every address it opens recorded.
#pragma once

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

#include "panel/config_panel.h"

namespace ss::test {

class PanelFixture {
public:
    // These values are only a starting point: a test changes package and settings first and then
    // calls Fill, which hands both to the panel.
    PanelFixture()
        : panel_(std::make_unique<ConfigPanel>(
              box_, [this](const QString& url) { opened.push_back(url); })) {
        package.Strings.Strings[StringBlock::kSaverName] = "Panel test";
        package.Header.AllowCustomPlaylist = true;
        package.Header.MelodyCount = 3;
        settings.Seconds = 5;
        settings.EffectSpeed = 4;
        settings.ExitMouseMove = settings.ExitMouseButton = settings.ExitKeyboard = true;
    }

    ConfigPanel& Panel() { return *panel_; }
    void Fill(int screenCount = 1) { panel_->Fill(package, settings, screenCount); }

    // Searches by object name and type through the whole widget tree. A wrong name or type throws
    // with the name in the message, so callers never handle null.
    template <typename Widget = QWidget>
    Widget& Child(const char* name) {
        auto* widget = panel_->findChild<Widget*>(QLatin1String(name));
        if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
        return *widget;
    }
    // Gives the object name of the first checked radio button below the group, or an empty string
    // when none is checked.
    QString CheckedIn(const char* group) {
        for (auto* radio : Child(group).findChildren<QRadioButton*>())
            if (radio->isChecked()) return radio->objectName();
        return {};
    }
    QString TabText(const char* page) {
        auto& tabs = Child<QTabWidget>("PageControl");
        return tabs.tabText(tabs.indexOf(&Child(page)));
    }

    Package package;
    Settings settings;
    std::vector<QString> opened;

private:
    // The panel is built on box_, so box_ has to be declared first: it then exists before the
    // panel and is destroyed after it.
    QWidget box_;
    std::unique_ptr<ConfigPanel> panel_;
};

}  // namespace ss::test
