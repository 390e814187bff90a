// A program file carrying named chunks for melodies and enter sounds (plain and
// compressed), and a private temporary folder for the files the players extract.
#pragma once

#include "package/package_reader.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace ss::test {

struct SoundChunk {
    std::string bytes;
    std::string extension;
    bool compressed = false;
};

// The package's sections are all empty, so melody and enter-sound chunks both count
// from the start of the file.
Package SoundPackage(const std::string& path, const std::vector<SoundChunk>& melodies,
                     const std::vector<SoundChunk>& enterSounds);

// Points TempFolder() at a fresh folder for the test's lifetime.
class PrivateTempFolder {
public:
    PrivateTempFolder();
    ~PrivateTempFolder();
    std::string Path(const std::string& name) const;
    // Names of the files now in the folder.
    std::vector<std::string> Files() const;

private:
    QTemporaryDir dir_;
    QByteArray oldRuntime_;
    bool hadRuntime_ = false;
};

}  // namespace ss::test
