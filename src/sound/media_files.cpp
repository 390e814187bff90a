/*
 * Checks for and deletes files by UTF-8 path; an empty path counts as no file.
 */
#include "sound/media_files.h"

#include <QFile>
#include <QFileInfo>

namespace ss {

bool FileExists(const std::string& path) {
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

void RemoveFile(const std::string& path) {
    if (!path.empty()) QFile::remove(QString::fromStdString(path));
}

}  // namespace ss
