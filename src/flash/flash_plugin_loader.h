// Finds and loads the Flash host plugin, or says why it cannot.
#pragma once

#include <QString>
#include <QStringList>

namespace ss {

class FlashPlugin;

// The plugin's file name inside each of its folders.
extern const char* const FlashPluginFileName;

class FlashPluginLoader {
public:
    // `folders`: where to look, in order (PluginFolders).
    explicit FlashPluginLoader(QStringList folders) : folders_(std::move(folders)) {}

    // Loads the plugin file of the first folder that holds one and keeps it
    // loaded for good; later calls give the same answer. Nothing when no folder
    // holds it or the file is no Flash host plugin: then Problem() says why.
    FlashPlugin* Load();
    // One line beginning "the Flash host cannot start"; empty while Load succeeds.
    const QString& Problem() const { return problem_; }

private:
    QStringList folders_;
    bool tried_ = false;
    FlashPlugin* plugin_ = nullptr;
    QString problem_;
};

// The Flash host of this process. main() prepares it before the application
// object exists, and only for a show of a package with Flash items: loading it
// starts the web engine's costs.
void PrepareFlashHost(const QStringList& pluginFolders);
// The prepared plugin, or nothing with `problem` set to one line saying why
// (not prepared, not loaded, or the web engine or Ruffle missing).
FlashPlugin* PreparedFlashHost(QString& problem);

}  // namespace ss
