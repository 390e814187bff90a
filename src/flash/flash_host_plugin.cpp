// The entry of the Flash host plugin: everything that needs the web engine is
// reached through here.
#include "flash/flash_host.h"
#include "flash/flash_player.h"
#include "flash/flash_scheme.h"
#include "flash/ruffle_files.h"

#include <QObject>

namespace ss {

class FlashHostPlugin final : public QObject, public FlashPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.ssplayer.FlashPlugin/2")
    Q_INTERFACES(ss::FlashPlugin)
public:
    void PrepareProcess() override { RegisterFlashScheme(); }
    QString Problem() const override { return FlashHostProblem(); }
    std::unique_ptr<FlashPlayer> CreatePlayer(QWidget* parent) override {
        return std::make_unique<FlashHost>(parent);
    }
};

}  // namespace ss

#include "flash_host_plugin.moc"
