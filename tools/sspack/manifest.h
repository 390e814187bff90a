// The package manifest: a JSON object with `header` (fields by name), `strings` (by
// name), the single-file sections (`flashOcx`, `preview`, `webBanner`, `exitBanner`,
// `logo`, `background`, each {"file": …}) and the record arrays `items`, `masks`,
// `enterSounds`, `melodies` (each entry a `file`, an optional `compress` and its record
// fields by name). File paths are relative to the manifest.
#pragma once

#include "sspack/package_writer.h"

#include <string>

namespace ss {

// Throws PackContentsError naming the offending field.
PackageContents ReadManifest(const std::string& path);

}  // namespace ss
