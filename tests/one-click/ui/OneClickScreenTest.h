#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <string>

#include "one-click/OneScanDelay.h"
#include "one-click/ui/OneScanVC.h"
#include "platform/UserDefaults.h"
#include "public/ui/ImageButton.h"
#include "vc/JunkScreenFixture.h"

// The running application in the language of the parameter, its one-click
// page in front with no pauses between modules.
class OneClickScreenTest : public JunkScreenTest, public ::testing::WithParamInterface<const char *>
{
protected:
    QString code() const { return QString::fromLatin1(GetParam()); }
    // Launches and brings up the page; null, with a failure, when it does not come.
    OneScanVC *openPage()
    {
        UserDefaults::standard().setValue("LanguageSetting", code());
        launch();
        delegate->backScanView();
        auto *page = qobject_cast<OneScanVC *>(delegate->scanVC());
        if (!page) {
            ADD_FAILURE() << "no one-click page";
            return nullptr;
        }
        page->setDelay(OneScanDelay::instant());
        if (!waitFor([page] { return page->scanButton()->isVisible(); })) {
            ADD_FAILURE() << "the one-click page never showed its scan button";
            return nullptr;
        }
        return page;
    }

public:
    static std::string languageName(const ::testing::TestParamInfo<const char *> &info)
    {
        return std::string(info.param) == "zh-Hans" ? std::string("zh") : std::string(info.param);
    }
};
