// A mode component for in-process window tests: it reports the full-screen show,
// as the real one does for "/s", and lets every close through.
#pragma once

#include "show/screen_saver_mode.h"

namespace ss::test {

class FullScreenMode final : public ScreenSaverMode {
public:
    explicit FullScreenMode(ModeHandlers handlers) : handlers_(std::move(handlers)) {}
    void ActivateFromCommandLine() override { handlers_.EnterShow(); }
    void ActivateMainSaver() override { handlers_.EnterShow(); }
    bool VerifyPassword() override { return true; }

private:
    ModeHandlers handlers_;
};

}  // namespace ss::test
