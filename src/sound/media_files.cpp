#include "sound/media_files.h"

#include <QFileInfo>

#include "platform/private_folder.h"

namespace ss {

bool FileExists(const std::string& path) {
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

void RemoveFile(const std::string& path) {
    if (!path.empty()) RemoveTempFile(path);
}

}  // namespace ss
