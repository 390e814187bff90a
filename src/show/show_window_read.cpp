// ShowWindow::OpenSession: the package with its tables, the user's settings and
// the session made from them.
#include <QMessageBox>

#include "package/ui_string_table.h"
#include "package/windows1252.h"
#include "platform/file_names.h"
#include "platform/registry.h"
#include "platform/start_trace.h"
#include "settings/user_settings.h"
#include "show/cursor_visibility.h"
#include "show/show_window.h"
#include "windows/application_state.h"
#include "windows/read_failure.h"

namespace ss {

// The reading steps and the session's construction run inside one TryRead call, whose empty result
// means success; Start dereferences session_ in a presentation and to start the show, relying on
// true meaning it is set.
bool ShowWindow::OpenSession() {
    const auto failure = TryRead(programFile_, [this] {
        Package package = source_ ? source_() : ReadPackage(EncodeFileName(programFile_), true);
        MarkStartStage("package");
        LoadUiStringTable(package.Strings.UiStringTableText(), "Screen Saver");
        Settings settings = ReadUserSettings(Registry::CurrentUser(), package);
        const QString saverName = FromWindows1252(package.Strings.SaverName());
        SetApplicationTitle(saverName);
        setWindowTitle(saverName);
        // Comes last because it moves the package away, which the steps above still read. The
        // constructor throws when the background picture does not decode.
        session_ = std::make_unique<ShowSession>(*this, *mainView_, std::move(package),
                                                 std::move(settings), mode_);
    });
    if (!failure) return true;
    session_.reset();
    // A presentation's session hides the pointer early in its constructor, which may still throw
    // afterwards.
    ShowCursor(true);
    ShowMessageBox(QMessageBox::Critical, failure->Text, failure->EchoText);
    return false;
}

}  // namespace ss
