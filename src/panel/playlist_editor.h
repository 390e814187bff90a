// PlaylistWindow, "My Playlist": the user's own list of audio files, with add,
// remove, reorder and a sound preview. The configuration panel loads it from the
// store before showing it and saves it afterwards.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "panel/design_scale.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace ss {

class SoundPreview;

class PlaylistWindow : public QDialog {
    Q_OBJECT
public:
    // The file dialog's filter: the package tool's patterns in Qt's syntax.
    static const char* const kAudioFilter;

    // `player` plays the preview (without one, Play says so on stderr);
    // `showError` shows a message with the error icon.
    PlaylistWindow(SoundPreview* player, std::function<void(const QString&)> showError,
                   QWidget* parent = nullptr);

    // Entries are file names as bytes, kept exactly (they need not be UTF-8).
    void SetEntries(const std::vector<std::string>& entries);
    std::vector<std::string> Entries() const;

    // Stands in for the file dialog in tests: returns the files chosen.
    void SetFileChooser(std::function<QStringList()> chooser) { chooseFiles_ = std::move(chooser); }

private:
    static constexpr int kPathRole = Qt::UserRole;
    void AddEntry(const std::string& path);
    static std::string PathOf(const QListWidgetItem& item);
    void UpdateButtons();
    void AddChosenFiles();
    void DeleteSelected();
    void PlaySelected();
    void MoveSelected(int by);

    DesignScale dp_;
    SoundPreview* player_;
    std::function<void(const QString&)> showError_;
    std::function<QStringList()> chooseFiles_;
    QString startFolder_;
    QListWidget* lbMelodies_ = nullptr;
    QPushButton* btnMelodyDelete_ = nullptr;
    QPushButton* btnMelodyDelAll_ = nullptr;
    QToolButton* btnMelodyUp_ = nullptr;
    QToolButton* btnMelodyDown_ = nullptr;
    QToolButton* btnPlay_ = nullptr;
    QToolButton* btnStop_ = nullptr;
};

}  // namespace ss
