// Points TempFolder() at a fresh folder for the test's lifetime, through
// XDG_RUNTIME_DIR, and puts the variable back afterwards.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/private_folder.h"

namespace ss::test {

class PrivateTempFolder {
public:
    PrivateTempFolder()
        : oldRuntime_(qgetenv("XDG_RUNTIME_DIR")),
          hadRuntime_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", dir_.path().toLocal8Bit());
    }
    ~PrivateTempFolder() {
        if (hadRuntime_)
            qputenv("XDG_RUNTIME_DIR", oldRuntime_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    std::string Path(const std::string& name) const { return TempFolder() + name; }
    // Names of the files now in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const QString& name :
             QDir(QString::fromStdString(TempFolder())).entryList(QDir::Files, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }

private:
    QTemporaryDir dir_;
    QByteArray oldRuntime_;
    bool hadRuntime_ = false;
};

}  // namespace ss::test
