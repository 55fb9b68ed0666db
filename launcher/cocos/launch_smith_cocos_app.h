#pragma once
// LaunchSmithCocos's application object: the Cocos window's model (TCocosWindow) over the shared
// settings and session, without the designer update.
#include "launcher/cocos/cocos_window.h"
#include "launcher/configurator/launcher_app.h"

namespace launchsmith {

class TLaunchSmithCocosApp final : public TLauncherApp {
public:
    explicit TLaunchSmithCocosApp(TLauncherAppDeps deps);
    ~TLaunchSmithCocosApp() override { EndSession(); }

    TCocosWindow& Model() { return model_; }
    const TCocosWindow& Model() const { return model_; }

    // Start-up in the program folder: the default icon and skin when missing, then the model's.
    void Start();

private:
    bool InfoModified() const override { return model_.InfoModified(); }
    bool MayOpenGenerator() override { return model_.MayGenerate(); }
    void ListArrived() override { model_.EnableGenerate(); }

    TCocosWindow model_;
};

} // namespace launchsmith
