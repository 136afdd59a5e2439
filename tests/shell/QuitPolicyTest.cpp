#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "shell/QuitPolicy.h"
#include "shell/ShellDefaults.h"
#include "support/TestEnvironment.h"

namespace {

struct QuitCase
{
    const char *name;
    QuitPolicy::Request request;
    QuitPolicy::Action action;
    bool removeStatusItem;
};

// One row per line of the quit table, plus the cases where the order of the
// rules decides.
const QuitCase quitCases[] = {
    // watcher off, helper off, from anywhere: terminate
    {"OffOffFromMenu", {false, false, false, false}, QuitPolicy::Action::Terminate, false},
    {"OffOffFromPopup", {false, false, true, false}, QuitPolicy::Action::Terminate, false},
    // watcher off, helper on, from the application menu, Dock or system: hide, status item stays
    {"OffOnFromMenu", {false, true, false, false}, QuitPolicy::Action::Hide, false},
    // watcher off, helper on, popup Quit: terminate
    {"OffOnFromPopup", {false, true, true, false}, QuitPolicy::Action::Terminate, false},
    // watcher on, helper off, from the menu: hide without status item
    {"OnOffFromMenu", {true, false, false, false}, QuitPolicy::Action::Hide, true},
    // watcher on, any helper, popup Quit: hide (the popup already removed its item)
    {"OnOffFromPopup", {true, false, true, false}, QuitPolicy::Action::Hide, true},
    {"OnOnFromPopup", {true, true, true, false}, QuitPolicy::Action::Hide, false},
    // any request while already hidden, not from the popup: terminate
    {"HiddenOffOn", {false, true, false, true}, QuitPolicy::Action::Terminate, false},
    {"HiddenOnOff", {true, false, false, true}, QuitPolicy::Action::Terminate, false},
    {"HiddenOnOn", {true, true, false, true}, QuitPolicy::Action::Terminate, false},
    // hidden, popup Quit with the watcher on still hides
    {"HiddenOnOnFromPopup", {true, true, true, true}, QuitPolicy::Action::Hide, false},
    {"OnOnFromMenu", {true, true, false, false}, QuitPolicy::Action::Hide, false},
    // no tray to show the helper's item: the helper counts as off
    {"NoTrayOffOnFromMenu", {false, true, false, false, false}, QuitPolicy::Action::Terminate, false},
    {"NoTrayOnOnFromMenu", {true, true, false, false, false}, QuitPolicy::Action::Hide, true},
    {"NoTrayOnOnFromPopup", {true, true, true, false, false}, QuitPolicy::Action::Hide, true},
};

class QuitPolicyTable : public ::testing::TestWithParam<QuitCase>
{
};

} // namespace

TEST_P(QuitPolicyTable, DecidesAsTheTableSays)
{
    const QuitCase &c = GetParam();
    const QuitPolicy::Decision decision = QuitPolicy::decide(c.request);
    EXPECT_EQ(decision.action, c.action);
    if (decision.action == QuitPolicy::Action::Hide) {
        EXPECT_EQ(decision.removeStatusItem, c.removeStatusItem);
    }
}

INSTANTIATE_TEST_SUITE_P(QuitPolicy, QuitPolicyTable, ::testing::ValuesIn(quitCases),
    [](const ::testing::TestParamInfo<QuitCase> &info) { return std::string(info.param.name); });

TEST(ShellDefaults, InvertedKeysReadAsTheirFeatures)
{
    UserDefaults defaults(TestEnvironment::root() + "/shell-defaults.plist");
    // Absent: watcher off, helper off, uninstall monitor on, sound on.
    EXPECT_FALSE(ShellDefaults::trashWatcherOn(defaults));
    EXPECT_FALSE(ShellDefaults::menuBarHelperOn(defaults));
    EXPECT_TRUE(ShellDefaults::uninstallMonitorLoginItemOn(defaults));
    EXPECT_TRUE(ShellDefaults::playSound(defaults));

    defaults.setBool("launchAssistant", false);
    defaults.setBool("NoKestrune", true);
    defaults.setBool("Kestrune", true);
    defaults.setBool("Play_Sound", false);
    EXPECT_TRUE(ShellDefaults::menuBarHelperOn(defaults));
    EXPECT_FALSE(ShellDefaults::uninstallMonitorLoginItemOn(defaults));
    EXPECT_TRUE(ShellDefaults::trashWatcherOn(defaults));
    EXPECT_FALSE(ShellDefaults::playSound(defaults));

    defaults.setBool("launchAssistant", true);
    defaults.setBool("NoKestrune", false);
    EXPECT_FALSE(ShellDefaults::menuBarHelperOn(defaults));
    EXPECT_TRUE(ShellDefaults::uninstallMonitorLoginItemOn(defaults));
}
