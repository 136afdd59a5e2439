/*
 * Builds a home with known login items and launch agents, runs the real application over it in
 * this process, and gives tests mouse-level helpers for the startup page. SetUp writes the files
 * but starts nothing, so a test can add or replace items before it calls launch. launch creates
 * the delegate that the page, cell, settings and screenshot helpers go through, so those work only
 * after it. Scanning happens on the global queue, which is why the helpers drain that queue and
 * then process events before they look at widgets.
 */
#include "StartupScreenFixture.h"

#include <QDir>
#include <QTest>

#include "platform/Bookmark.h"
#include "platform/Dispatch.h"
#include "platform/PlistCodec.h"
#include "platform/UserDefaults.h"
#include "platform/ui/OpenPanel.h"
#include "platform/ui/Workspace.h"
#include "public/ui/CleanReportVC.h"
#include "public/ui/ImageButton.h"
#include "shell/ToolCatalog.h"
#include "startup/StartupTestHome.h"
#include "startup/ui/RestoreViewController.h"
#include "startup/ui/StartupItemCell.h"
#include "startup/ui/StartupViewController.h"
#include "support/LaunchState.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"
#include "vc/window/MainWindow.h"
#include "vc/window/SettingsWindowController.h"
#include "vc/window/ToolListCell.h"
#include "vc/window/ToolListView.h"

QString StartupScreenTest::home(const QString &relative)
{
    return TestEnvironment::home() + QLatin1Char('/') + relative;
}

QString StartupScreenTest::syncAgentPath()
{
    return StartupFunction::launchAgentsPath() + QStringLiteral("/com.acme.sync.plist");
}

QString StartupScreenTest::helperAgentPath()
{
    return StartupFunction::launchAgentsPath() + QStringLiteral("/org.example.helper.plist");
}

// An entry without a name still adds an empty string, so the count matches the system list.
QStringList StartupScreenTest::loginItemNames()
{
    QStringList names;
    for (const QVariant &entry : StartupTestHome::loginItems())
        names << entry.toMap().value(QStringLiteral("Name")).toString();
    return names;
}

// Program comes first when present, then the entries of ProgramArguments: sync gives two strings,
// helper gives one. An absent key adds nothing.
QStringList StartupScreenTest::agentProgram(const QString &path)
{
    const QVariantMap agent = StartupTestHome::readPlist(path);
    QStringList program;
    if (agent.contains(QStringLiteral("Program")))
        program << agent.value(QStringLiteral("Program")).toString();
    for (const QVariant &argument : agent.value(QStringLiteral("ProgramArguments")).toList())
        program << argument.toString();
    return program;
}

void StartupScreenTest::SetUp()
{
    LaunchState::reset();
    StartupTestHome::reset();
    // Records the URLs the application asks to open instead of opening them. The callback captures
    // this, so TearDown has to clear it before the fixture is destroyed.
    Workspace::setOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    using namespace StartupTestHome;
    writeLoginItems({loginEntry(QStringLiteral("Player"), app(QStringLiteral("Player"), QStringLiteral("com.acme.player"))),
        loginEntry(QStringLiteral("Notes"), app(QStringLiteral("Notes")))});
    agent(QStringLiteral("com.acme.sync.plist"),
        QVariantMap{{QStringLiteral("Label"), QStringLiteral("com.acme.sync")},
            {QStringLiteral("ProgramArguments"), QVariantList{QStringLiteral("/usr/local/bin/acme-sync"), QStringLiteral("--daemon")}}});
    agent(QStringLiteral("org.example.helper.plist"),
        QVariantMap{{QStringLiteral("Label"), QStringLiteral("org.example.helper")},
            {QStringLiteral("Program"), QStringLiteral("/opt/example/helper")}},
        true);
}

void StartupScreenTest::TearDown()
{
    // The application goes first, then queued work gets up to ten seconds to finish, so that
    // neither is using the home while it is reset.
    delegate.reset();
    Dispatch::globalQueue()->waitForDone(10000);
    StartupTestHome::reset();
    OpenPanel::setResponder(nullptr);
    Workspace::setOpener(nullptr);
}

void StartupScreenTest::launch(bool granted)
{
    // Access is granted by storing the bookmark before the application starts, not by answering a
    // panel.
    if (granted)
        UserDefaults::standard().setValue(QStringLiteral("searchLocationKey"), Bookmark::create(TestEnvironment::home()));
    delegate = std::make_unique<AppDelegate>();
    delegate->setTerminator([] {});
    delegate->applicationDidFinishLaunching();
    Dispatch::globalQueue()->waitForDone(10000);
    QCoreApplication::processEvents();
    if (granted)
        openStartup();
}

void StartupScreenTest::openStartup()
{
    ToolListCell *row = delegate->window()->tableView()->cell(ToolCatalog::Startup);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() - 30));
    ASSERT_NE(screen(), nullptr);
    // The scan runs on the global queue and reloads the list on the main thread.
    Dispatch::globalQueue()->waitForDone(15000);
    QCoreApplication::processEvents();
    // The empty page counts as an arrival too, so launch also works for a home without items.
    ASSERT_TRUE(waitFor([this] { return screen()->contentView()->isVisible() || screen()->noServerView()->isVisible(); }))
        << "the list never came";
}

StartupViewController *StartupScreenTest::screen() const
{
    return qobject_cast<StartupViewController *>(delegate->getVC(ToolCatalog::Startup));
}

// Returns the cell of the first shown item with exactly this name, or null if there is none. Case
// matters: "player" and "Player" are different rows.
StartupItemCell *StartupScreenTest::cell(const QString &name) const
{
    const StartObjectList items = screen()->shownItems();
    for (qsizetype row = 0; row < items.size(); ++row) {
        if (items.at(row)->name() == name)
            return screen()->cellAt(row);
    }
    return nullptr;
}

RestoreViewController *StartupScreenTest::restorePage() const
{
    SettingsWindowController *window = delegate->settingsWindow();
    return window ? window->findChild<RestoreViewController *>() : nullptr;
}

void StartupScreenTest::click(QWidget *control)
{
    // A failed assertion ends this helper only; the calling test goes on with its next statement.
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible()) << "a hidden control cannot be clicked";
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    QCoreApplication::processEvents();
}

// Events are processed between tries, so timers and animations advance. Returns false on timeout.
bool StartupScreenTest::waitFor(const std::function<bool()> &condition, int ms)
{
    return QTest::qWaitFor(condition, ms);
}

void StartupScreenTest::hover(QWidget *cell)
{
    ASSERT_NE(cell, nullptr);
    QTest::mouseMove(cell, QPoint(cell->width() / 3, cell->height() / 2));
    QCoreApplication::processEvents();
}

void StartupScreenTest::switchOffChecked()
{
    click(screen()->disableButton());
    // A visible report is not enough: until the cleaning screen is gone and the animation has
    // ended, a click or screenshot would catch the page in mid-change.
    ASSERT_TRUE(waitFor([this] { return screen()->reportView()->isVisible() && !screen()->cleanReportVC() && !screen()->isAniming(); }))
        << "the report never came";
}

void StartupScreenTest::saveScreenshot(const QString &name) const
{
    Screenshot::save(delegate->window(), name);
}
