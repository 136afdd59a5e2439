#include "support/LaunchState.h"

#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/SettingModel.h"

void LaunchState::reset()
{
    // Start-up posts the usage counters; never to the real host from a test.
    qputenv("MORAVEL_WEB_HOST", "http://127.0.0.1:1");
    UserDefaults::standard().clear();
    UserDefaults::standard().synchronize();
    SettingModel &settings = SettingModel::shareSettingModel();
    settings.setSelectFile(false);
    settings.setPlaySound(false);
    settings.setShowGuide(false);
    AlertPanel::setResponder([](const AlertRequest &) { return AlertResult{}; });
}
