/*
 * Edits an ordered list of audio files. The list widget is the only store: SetEntries fills it,
 * the buttons change it and Entries reads it back row by row. Each item carries the file name's
 * exact bytes beside the text shown, and both preview and Entries use those bytes. Adding,
 * deleting and clearing end in UpdateButtons, which keeps the buttons and the current row in step
 * with the list. The preview goes through a player supplied by the caller, which may be null.
 */
#include "panel/playlist_editor.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "panel/control_captions.h"
#include "panel/enter_key.h"
#include "panel/sound_preview.h"
#include "platform/warn.h"
#include "sound/media_files.h"

namespace ss {
// Qt takes the patterns from the parentheses; "*wma" keeps its missing dot, so
// it matches every name that ends in wma.
const char* const PlaylistWindow::kAudioFilter =
    "Audio Files (*.wav *.mid *.mp3 *wma);;MIDI Files (*.mid);;MP3 Files (*.mp3);;Wave Files "
    "(*.wav);;"
    "Windows Media Audio (*wma)";

PlaylistWindow::PlaylistWindow(SoundPreview* player, std::function<void(const QString&)> showError,
                               QWidget* parent)
    : QDialog(parent), player_(player), showError_(std::move(showError)) {
    setObjectName(QStringLiteral("PlaylistWindow"));
    setFixedSize(dp_.Size(486, 320));
    // startFolder_ is read at each call, not when the lambda is made, so the dialog opens in the
    // folder of the files added last.
    chooseFiles_ = [this] {
        return QFileDialog::getOpenFileNames(this, QString(), startFolder_,
                                             QLatin1String(kAudioFilter));
    };

    lbMelodies_ = new QListWidget(this);
    lbMelodies_->setObjectName(QStringLiteral("lbMelodies"));
    lbMelodies_->setGeometry(dp_.Rect(16, 16, 353, 289));
    lbMelodies_->setUniformItemSizes(true);

    auto button = [&](const char* name, int top) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(dp_.Rect(384, top, 89, 25));
        // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
        // would take the default role from btnClose.
        b->setAutoDefault(false);
        return b;
    };
    auto pictureButton = [&](const char* name, QStyle::StandardPixmap picture, int left, int top) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(dp_.Rect(left, top, 41, 25));
        b->setIcon(style()->standardIcon(picture));
        return b;
    };
    auto* btnMelodyAdd = button("btnMelodyAdd", 16);
    btnMelodyDelete_ = button("btnMelodyDelete", 48);
    btnMelodyDelAll_ = button("btnMelodyDelAll", 80);
    btnMelodyUp_ = pictureButton("btnMelodyUp", QStyle::SP_ArrowUp, 384, 112);
    btnMelodyDown_ = pictureButton("btnMelodyDown", QStyle::SP_ArrowDown, 432, 112);
    auto* lblSoundPreview = new QLabel(this);
    lblSoundPreview->setObjectName(QStringLiteral("lblSoundPreview"));
    lblSoundPreview->setGeometry(dp_.Rect(392, 184, 89, 17));
    btnPlay_ = pictureButton("btnPlay", QStyle::SP_MediaPlay, 384, 208);
    btnStop_ = pictureButton("btnStop", QStyle::SP_MediaStop, 432, 208);
    auto* btnClose = button("btnClose", 280);
    btnClose->setDefault(true);
    PressFocusedButtonOnEnter(*this, *btnClose);
    // The list starts empty, so the buttons that need an entry start disabled, the same state
    // UpdateButtons gives for an empty list.
    for (QWidget* control : std::initializer_list<QWidget*>{
             btnMelodyDelete_, btnMelodyDelAll_, btnMelodyUp_, btnMelodyDown_, btnPlay_, btnStop_})
        control->setEnabled(false);

    connect(btnMelodyAdd, &QPushButton::clicked, this, [this] { AddChosenFiles(); });
    connect(btnMelodyDelete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(btnMelodyDelAll_, &QPushButton::clicked, this, [this] {
        lbMelodies_->clear();
        UpdateButtons();
    });
    connect(btnMelodyUp_, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
    connect(btnMelodyDown_, &QToolButton::clicked, this, [this] { MoveSelected(1); });
    connect(btnPlay_, &QToolButton::clicked, this, [this] { PlaySelected(); });
    connect(btnStop_, &QToolButton::clicked, this, [this] {
        if (player_ != nullptr) player_->Stop();
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The string table is loaded by now.
    RenameControls(*this, PlaylistWindowCaptions());
}

void PlaylistWindow::AddEntry(const std::string& path) {
    // A file name is bytes, which need not be UTF-8: the list shows them as well as
    // it can and keeps them as they are.
    auto* item = new QListWidgetItem(QFile::decodeName(QByteArray::fromStdString(path)));
    // PathOf reads this role and not the item's text, because the decoded text may not turn back
    // into the same bytes.
    item->setData(kPathRole, QByteArray::fromStdString(path));
    lbMelodies_->addItem(item);
}

std::string PlaylistWindow::PathOf(const QListWidgetItem& item) {
    return item.data(kPathRole).toByteArray().toStdString();
}

void PlaylistWindow::SetEntries(const std::vector<std::string>& entries) {
    lbMelodies_->clear();
    for (const std::string& entry : entries) AddEntry(entry);
    UpdateButtons();
}

std::vector<std::string> PlaylistWindow::Entries() const {
    std::vector<std::string> entries;
    for (int row = 0; row < lbMelodies_->count(); ++row)
        entries.push_back(PathOf(*lbMelodies_->item(row)));
    return entries;
}

// Must run after a change in the number of entries. If there are entries but no current row, it
// selects the first, so the buttons it enables have a row to act on.
void PlaylistWindow::UpdateButtons() {
    const bool any = lbMelodies_->count() > 0;
    if (any && lbMelodies_->currentRow() < 0) lbMelodies_->setCurrentRow(0);
    for (QWidget* control : std::initializer_list<QWidget*>{
             btnMelodyDelete_, btnMelodyDelAll_, btnMelodyUp_, btnMelodyDown_, btnPlay_, btnStop_})
        control->setEnabled(any);
}

void PlaylistWindow::AddChosenFiles() {
    const QStringList files = chooseFiles_();
    // Cancelling the dialog gives an empty list, which adds nothing and leaves the start folder as
    // it was.
    if (!files.isEmpty()) {
        for (const QString& file : files)
            AddEntry(QFile::encodeName(QFileInfo(file).absoluteFilePath()).toStdString());
        startFolder_ = QFileInfo(files.front()).absolutePath();
    }
    UpdateButtons();
}

void PlaylistWindow::DeleteSelected() {
    const int row = lbMelodies_->currentRow();
    if (row >= 0) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete lbMelodies_->takeItem(row);
        // The entry that moves up into the gap becomes current, or the new last one if the last
        // was deleted: removing row 2 of 3 selects min(2, 1) = 1. Removing the only entry gives
        // min(0, -1) = -1, no current row.
        lbMelodies_->setCurrentRow(std::min(row, lbMelodies_->count() - 1));
    }
    UpdateButtons();
}

void PlaylistWindow::MoveSelected(int by) {
    const int row = lbMelodies_->currentRow();
    const int target = row + by;
    // Also stops the first entry from moving up and the last from moving down.
    if (row < 0 || target < 0 || target >= lbMelodies_->count()) return;
    // The item is taken out before it is inserted, so target counts in the shortened list. Moving
    // A down in A, B, C leaves B, C and inserts at 1, giving B, A, C.
    lbMelodies_->insertItem(target, lbMelodies_->takeItem(row));
    // The selection follows the moved entry, so repeated clicks carry the same one further.
    lbMelodies_->setCurrentRow(target);
}

void PlaylistWindow::PlaySelected() {
    const QListWidgetItem* item = lbMelodies_->currentItem();
    if (item == nullptr) return;
    const std::string path = PathOf(*item);
    // Tested at each click, since a file can disappear after it was added. A missing file is
    // reported to the user even when there is no player.
    if (!FileExists(path)) {
        showError_(QStringLiteral("Specified file does not exist."));
    } else if (player_ != nullptr) {
        player_->Play(path);
    } else {
        Warn("no sound player in this build; %s is not played", path.c_str());
    }
}

}  // namespace ss
