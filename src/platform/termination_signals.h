// SIGTERM, SIGINT and SIGHUP end the show in order, as an input that ends it
// would: a session manager, xscreensaver or a closing terminal stops a running
// saver that way.
#pragma once

#include <QObject>
#include <functional>

namespace ss {

// Holds these signals from now on, so one that arrives while the show is
// still being set up is not lost: it is handed to FinishOnTerminationSignals.
void CatchTerminationSignals();

// Runs `finish` from the event loop (in `context`'s thread) when one of the
// signals arrives, or at once from the loop when one came since
// CatchTerminationSignals. A later signal ends the event loop at once, should
// that orderly end be held up.
void FinishOnTerminationSignals(QObject& context, std::function<void()> finish);

}  // namespace ss
