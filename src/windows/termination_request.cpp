/*
 * Keeps the first exit status asked for and leaves a running event loop with it.
 */
#include "windows/termination_request.h"

#include <QCoreApplication>

namespace ss {

void TerminationRequest::Request(int status) {
    if (requested_) return;
    requested_ = true;
    status_ = status;
    if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(status);
}

}  // namespace ss
