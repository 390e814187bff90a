#include "windows/read_failure.h"

#include <exception>

#include "package/package_reader.h"
#include "platform/file_names.h"
#include "platform/registry.h"
#include "platform/warn.h"

namespace ss {

std::optional<ReadFailure> TryRead(const QString& programFile, const std::function<void()>& read) {
    try {
        read();
        return std::nullopt;
    } catch (const RegistryError& error) {
        // The generic box would send the user looking at the package.
        return ReadFailure{QStringLiteral("The settings file could not be read:\n%1\n\nDelete "
                                          "the file (or correct it) to return to the default "
                                          "settings.")
                               .arg(QString::fromLocal8Bit(error.what()))};
    } catch (const std::exception& error) {
        // The box's reasons are those of another system: stderr gets the real one.
        Warn("%s: %s", EncodeFileName(programFile).c_str(), error.what());
        return ReadFailure{QString::fromLatin1(kPackageErrorText), Echo::BoxOnly};
    }
}

}  // namespace ss
