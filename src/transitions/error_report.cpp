/*
 * Rethrows the exception being handled to recover its type, then warns with its reason.
 */
#include "transitions/error_report.h"

#include "platform/warn.h"

#include <exception>

namespace ss {

void ReportCaughtError(const std::string& what) {
    try {
        // With no exception being handled, this ends in std::terminate.
        throw;
    } catch (const std::exception& error) {
        Warn("%s: %s", what.c_str(), error.what());
    } catch (...) {
        Warn("%s: unknown error", what.c_str());
    }
}

}  // namespace ss
