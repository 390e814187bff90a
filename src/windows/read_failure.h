// What the user is told when the package or the user's settings cannot be read,
// for every mode that reads them.
#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "windows/message_box.h"

namespace ss {

struct ReadFailure {
    QString Text;  // for the error box
    Echo EchoText = Echo::OnStderr;
};

// Runs `read`, which reads from the package at the end of `programFile` and the
// settings store. Nothing when it succeeds; else what the error box says, the
// real reason having gone to stderr when the box does not give it.
std::optional<ReadFailure> TryRead(const QString& programFile, const std::function<void()>& read);

}  // namespace ss
