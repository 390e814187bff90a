// The show's package, read once per run: before the application object, where its
// Flash items decide whether the Flash host is set up, and then handed to the
// show, which reports a package that could not be read.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "package/package_reader.h"

namespace ss {

class ShowPackage {
public:
    using Reader = std::function<Package(const std::string& path, bool withTables)>;

    // Reads the package, with its tables, at the end of `programFile` through `read`.
    explicit ShowPackage(const QString& programFile, const Reader& read = ReadPackage);

    // Whether the show needs the Flash host; a package that could not be read needs none.
    bool NeedsFlashHost() const;
    // The package, handed over once; throws what the reading threw.
    Package Take();

private:
    std::optional<Package> package_;
    std::exception_ptr failure_;
};

}  // namespace ss
