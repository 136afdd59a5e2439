/*
 * Brings the settings window into one state after another, in three languages, and has the
 * contrast of the texts drawn there judged. The table of states pairs a name with a function that
 * clicks its way from the general page and returns the widget to judge. The fixture fills the
 * shared defaults before the test body builds a window, so language and lists are already stored
 * by then. The helpers record a failure without stopping, and the test body checks for that before
 * it judges anything.
 */
#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/SettingModel.h"
#include "public/ui/TableRowView.h"
#include "shell/IgnoreListStore.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "support/TextContrast.h"
#include "toolscreen/SettingsRowList.h"
#include "vc/IgnoreListVC.h"
#include "vc/LanuageSheet.h"
#include "vc/WhiteList.h"
#include "vc/window/SettingsTabButton.h"
#include "vc/window/SettingsWindowController.h"
#include "vc/window/SettingsWindowDelegate.h"

namespace {

// A delegate that does nothing, so clicks in the window start no menu bar, uninstall or trash
// work.
class NoApp : public SettingsWindowDelegate
{
public:
    void addMenuBar() override { }
    void removeMenuBar() override { }
    void runUinstall(bool) override { }
    void setTrashWatcher(bool) override { }
    void setMenuItem(bool) override { }
};

using Window = SettingsWindowController;

// One state of the settings window and how a person gets there from the
// general page; it returns the window to judge (the window, or a sheet).
struct SettingsState
{
    // Becomes part of the test's name as well as of the picture's file name, so it must be unique
    // and hold only letters, digits or underscores.
    const char *name;
    std::function<QWidget *(Window &)> reach;
};

// GoogleTest finds this by its argument type and uses it when it prints the parameter; without it
// the struct would show up as raw bytes.
void PrintTo(const SettingsState &state, std::ostream *out)
{
    *out << state.name;
}

QWidget *onPage(Window &window, Window::Page page)
{
    QTest::mouseClick(window.tabButton(page), Qt::LeftButton);
    // EXPECT_TRUE and not ASSERT_TRUE, since the ASSERT macros return without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(QTest::qWaitFor([&window, page] { return window.currentPage() == page && !window.isAnimating(); }, 3000))
        << "the page never settled";
    QCoreApplication::processEvents();
    return &window;
}

// An ignore list's editor, its tool row chosen with the mouse.
QWidget *ignoreEditor(Window &window, int row)
{
    // The page has to be showing before a row of its list can be clicked.
    onPage(window, Window::Ignore);
    WhiteList *page = window.whiteListVC();
    QTest::mouseClick(page->tableView()->row(row), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([page, row] { return page->currentVC() && page->currentVC()->row() == row; }, 5000));
    return &window;
}

// GoogleTest calls this while it registers the tests, before a test body runs, so building the
// list must not touch a widget; the clicks wait inside the functions. The static keeps the
// returned reference valid.
const QList<SettingsState> &settingsStates()
{
    static const QList<SettingsState> states = {
        // The duplicate size left to the app: its slider and size buttons are off.
        {"General", [](Window &window) -> QWidget * { return &window; }},
        {"GeneralSizeByHand",
            [](Window &window) -> QWidget * {
                QTest::mouseClick(window.duplicateManullyButton(), Qt::LeftButton);
                // A kept language chosen: the minus under the list is on.
                QTest::mouseClick(window.languageTable()->row(1), Qt::LeftButton);
                return &window;
            }},
        {"LanguageSheet",
            [](Window &window) -> QWidget * {
                QTest::mouseClick(window.languageAddButton(), Qt::LeftButton);
                // The sheet is a window of its own, so its exposure is awaited separately before
                // it is handed over to be judged.
                EXPECT_TRUE(QTest::qWaitForWindowExposed(window.sheet()));
                return window.sheet();
            }},
        {"Cookies", [](Window &window) { return onPage(window, Window::Cookies); }},
        {"Restore", [](Window &window) { return onPage(window, Window::Restore); }},
        {"Scanning", [](Window &window) { return onPage(window, Window::Scanning); }},
        {"Sweep", [](Window &window) { return onPage(window, Window::Sweep); }},
        {"OneScan", [](Window &window) { return onPage(window, Window::OneScan); }},
        {"Ignore", [](Window &window) { return onPage(window, Window::Ignore); }},
        {"IgnoreJunk", [](Window &window) { return ignoreEditor(window, 0); }},
        {"IgnoreDuplicates", [](Window &window) { return ignoreEditor(window, 2); }},
        {"IgnoreUninstaller", [](Window &window) { return ignoreEditor(window, 4); }},
    };
    return states;
}

class SettingsTextContrast : public ::testing::TestWithParam<std::tuple<SettingsState, const char *>>
{
protected:
    void SetUp() override
    {
        // The defaults are shared by the tests of one process, so what an earlier state or
        // language stored is cleared first.
        UserDefaults::standard().clear();
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(std::get<1>(GetParam())));
        IgnoreListStore store;
        store.addPaths("SystemIgnoreList", {TestEnvironment::home() + "/Library/Caches/com.example.editor"});
        store.addPaths("DuplicateIgnoreList", {TestEnvironment::home() + "/Pictures/Exports"});
        store.addExtensionsOfFiles("duplicateExtensionKey", {"a.jpg", "b.png", "c.mov"});
        UserDefaults::standard().setValue("Keep_Language", QStringList{"en", "ja", "fr", "de"});
        SettingModel::shareSettingModel().setSelectFile(true);
    }

    // A member of the fixture, so it outlives the window that the test body makes with a pointer
    // to it.
    NoApp app;
};

} // namespace

// Every pane and sheet of the settings window, in each language: each text
// reads at 4.5:1 on what it is drawn on (3:1 when large), disabled ones too.
TEST_P(SettingsTextContrast, EveryTextReads)
{
    const SettingsState &state = std::get<0>(GetParam());
    const QString language = QString::fromLatin1(std::get<1>(GetParam()));
    Window window(&app);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget *judged = state.reach(window);
    ASSERT_NE(judged, nullptr);
    // Stops here when reach() recorded a failure; otherwise the wrong page could be judged under
    // this state's name.
    ASSERT_FALSE(HasFailure());
    QTest::qWait(30);
    // A picture for people, to see that the texts fit.
    Screenshot::save(judged, QStringLiteral("settings-contrast-%1-%2.png").arg(state.name, language), Screenshot::Taken::Now);
    const int texts = TextContrast::expectEveryTextReadable(judged, QStringLiteral("settings %1, %2").arg(state.name, language));
    // With no text found there is nothing to fail, so a count of zero must count as a failure
    // itself.
    EXPECT_GT(texts, 0) << "no text judged";
    // Closes a sheet that is still open before the window goes out of scope. In most states there
    // is none to close.
    if (window.sheet() && window.sheet()->isVisible())
        window.sheet()->reject();
}

// Twelve states times three languages give 36 tests.
INSTANTIATE_TEST_SUITE_P(Panes, SettingsTextContrast,
    ::testing::Combine(::testing::ValuesIn(settingsStates()), ::testing::Values("en", "ja", "zh-Hans")),
    [](const ::testing::TestParamInfo<std::tuple<SettingsState, const char *>> &info) {
        // Test names may not hold a hyphen, so "zh-Hans" loses its own: the sheet in that language
        // is named LanguageSheet_zhHans.
        return std::string(std::get<0>(info.param).name) + "_" + QString::fromLatin1(std::get<1>(info.param)).remove('-').toStdString();
    });
