/*
 * Holds the outcome of a single read made in the constructor: either the package or the exception,
 * which is kept until Take rethrows it.
 */
#include "host/show_package.h"

#include <utility>

#include "platform/file_names.h"
#include "show/media_panel.h"

namespace ss {

ShowPackage::ShowPackage(const QString& programFile, const Reader& read) {
    try {
        package_ = read(EncodeFileName(programFile), true);
    } catch (const std::exception&) {
        failure_ = std::current_exception();
    }
}

bool ShowPackage::NeedsFlashHost() const { return package_ && ss::NeedsFlashHost(*package_); }

Package ShowPackage::Take() {
    if (failure_) std::rethrow_exception(failure_);
    if (!package_) throw PackageError("the package was handed to the show already");
    Package package = std::move(*package_);
    // A moved-from optional still counts as full; the reset makes a second Take throw.
    package_.reset();
    return package;
}

}  // namespace ss
