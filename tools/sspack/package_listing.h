// Everything a package holds, by name: as JSON for tools, as text for people.
#pragma once

#include "package/package_reader.h"

#include <QJsonObject>

#include <string>

namespace ss {

// Keys: FileSize, PackageStart, header, strings, items, masks, enterSounds, melodies.
QJsonObject PackageToJson(const Package& package);
std::string PackageToText(const Package& package);

}  // namespace ss
