// SIGTERM and SIGINT end the show in order, as an input that ends it would:
// a session manager or xscreensaver stops a running saver that way.
#pragma once

#include <QObject>
#include <functional>

namespace ss {

// Runs `finish` from the event loop (in `context`'s thread) when one of the
// signals arrives; later signals are ignored.
void FinishOnTerminationSignals(QObject& context, std::function<void()> finish);

}  // namespace ss
