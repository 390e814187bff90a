/*
 * Turns the exception being handled into one line on stderr, rethrowing it locally to find out its
 * type.
 */
#include "transitions/error_report.h"

#include <cstdio>
#include <exception>

namespace ss {

void ReportCaughtError(const std::string& what) {
    try {
        // With no exception being handled, this bare throw calls std::terminate.
        throw;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ssplayer: %s: %s\n", what.c_str(), error.what());
    } catch (...) {
        std::fprintf(stderr, "ssplayer: %s: unknown error\n", what.c_str());
    }
}

}  // namespace ss
