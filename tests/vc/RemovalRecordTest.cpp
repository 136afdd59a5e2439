/*
 * Drives the cleaning tools through their real screens and checks what UnfinishedWork::tools()
 * says while an engine removes and after it has returned. A tool class derives from that tool's
 * screen fixture and gives its title, the step to catch, and the ways to prepare, start and
 * recognise a removal. The typed tests inherit from the tool class, so these names are bound at
 * compile time, without virtual calls. The order matters: prepare, set the alert responder, arm
 * the step, and only then click. One suite reads the record from inside the running removal; the
 * other holds the removal still and asks to quit.
 */
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <memory>
#include <mutex>

#include "Adware/ui/AdwareScreenFixture.h"
#include "Adware/ui/AdwareViewController.h"
#include "Itunes/ui/ItunesScreenFixture.h"
#include "Itunes/ui/iTunesViewController.h"
#include "ScanCode/KypCleanManager.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "alias-shredder/ui/AliasShredderScreenFixture.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "browser/ui/PrivacyScreenFixture.h"
#include "duplicates/ui/DuplicateScreenFixture.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "large-old/ui/OldScreenFixture.h"
#include "large-old/ui/OldViewController.h"
#include "memory/MemoryData.h"
#include "memory/ui/ContentViewController.h"
#include "one-click/OneScanDelay.h"
#include "one-click/ui/OneScanVC.h"
#include "photos/ui/PhotoSweepScreenFixture.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/NotificationCenter.h"
#include "platform/RemovalStep.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/CleanFinishedNotice.h"
#include "public/ui/ImageButton.h"
#include "public/ui/IndexButton.h"
#include "shell/UnfinishedWork.h"
#include "startup/StartObject.h"
#include "startup/ui/StartupScreenFixture.h"
#include "startup/ui/StartupViewController.h"
#include "support/HeldStep.h"
#include "support/ManualClock.h"
#include "support/StepTrigger.h"
#include "support/TestFiles.h"
#include "uninstaller/ui/AppDetailViewController.h"
#include "uninstaller/ui/ExtensionScreenFixture.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/UninstallerScreenFixture.h"
#include "uninstaller/ui/UnistallViewController.h"

// Every tool that removes, moves or rewrites holds the record of unfinished
// work from its clean's start until its engine's removal returns, and not a
// moment longer: a log-out meanwhile is told at the next start, one after
// the return is not, whatever the page still slides or counts down. At the
// same instant the clean's one notice goes out, on which the menu-bar popup
// measures the disk again. One row per tool: how it is driven up to its
// removal, and how the page shows the engine's answer has come.
namespace {

// The Startup switch-off rewrites a launch agent (its new file complete);
// every other tool's first removal gives an item its private name.
constexpr RemovalStep::Step kRemoving = RemovalStep::Step::Hidden;

// Runs in the record test alone: AllTools lists it and WorkerTools does not.
class Startup : public StartupScreenTest
{
protected:
    // Compared letter for letter with the name in the record, here and in the other tool classes.
    // It can differ from the class name: Shredder expects "Eraser", SystemJunk expects "System
    // Junks".
    static constexpr const char *kTitle = "Startup";
    static constexpr RemovalStep::Step kStep = RemovalStep::Step::Copied;
    void prepareRemoval()
    {
        launch();
        const StartObjectList shown = screen()->shownItems();
        // The agent is found by its path, so the order in which the list shows its items does not
        // matter.
        for (qsizetype row = 0; row < shown.size(); ++row) {
            if (shown[row]->path() == syncAgentPath())
                screen()->onCheck(row, true);
        }
    }
    void startRemoval() { click(screen()->disableButton()); }
    // There is no result pointer to ask here as on most other screens; the first entry in
    // removeObjs() counts as the engine's answer.
    bool returned() const { return !screen()->removeObjs().isEmpty(); }
};

class Uninstaller : public UninstallerScreenTest
{
protected:
    static constexpr const char *kTitle = "Uninstaller";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        launch();
        scanToList();
        click(AppDetailViewController::checkBoxOf(list()->rows()[rowOf("Editor.app")]));
    }
    void startRemoval() { click(screen()->unistallButton()); }
    // Polled by waitFor() until the result is there, so it must stay a plain question without side
    // effects. The other returned() methods are used the same way.
    bool returned() const { return screen()->cleanResult() != nullptr; }
};

class Extensions : public ExtensionScreenTest
{
protected:
    static constexpr const char *kTitle = "Extensions";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        // The extensions have to lie on the disk before the scan below, or there is no Blocker to
        // check.
        plantAll();
        launch();
        scanToResults();
        checkItem(itemNamed("Blocker"));
    }
    void startRemoval() { click(screen()->disableButton()); }
    bool returned() const { return screen()->cleanResult() != nullptr; }
};

class AliasFinder : public AliasShredderScreenTest
{
protected:
    static constexpr const char *kTitle = "Alias Finder";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        // A failed ASSERT leaves only this method, not the test that called it. That is why both
        // tests ask HasFatalFailure() right after prepareRemoval().
        ASSERT_TRUE(QDir().mkpath(homePath("Desktop")));
        // QFile::link() takes the target first. Projects/gone is not created here, so the link on
        // the Desktop points at nothing, which is what this tool looks for.
        ASSERT_TRUE(QFile::link(homePath("Projects/gone"), homePath("Desktop/Old project link")));
        launch();
        alias = openAlias();
        ASSERT_NE(alias, nullptr);
        scanToEnd(alias);
    }
    void startRemoval() { click(alias->removeButton()); }
    bool returned() const { return alias->cleanResult() != nullptr; }

    // Null until prepareRemoval() has opened the page. startRemoval() and returned() use it
    // unchecked, so they may run only after a preparation without a fatal failure.
    AliasViewController *alias = nullptr;
};

class Shredder : public AliasShredderScreenTest
{
protected:
    static constexpr const char *kTitle = "Eraser";
    // The shred's first write, well inside its one act.
    static constexpr RemovalStep::Step kStep = RemovalStep::Step::Overwritten;
    void prepareRemoval()
    {
        UserDefaults::standard().setBool(QStringLiteral("EraserWarningHidden"), true);
        ASSERT_TRUE(QDir().mkpath(homePath("Documents")));
        // The file needs content, since the step awaited for this tool is a write over it.
        TestFiles::write(homePath("Documents/secret.txt"), QByteArray(4096, 's'));
        launch();
        shredder = openShredder();
        ASSERT_NE(shredder, nullptr);
        // The file is handed straight to the page, so no file dialog has to be driven.
        shredder->addFiles({homePath("Documents/secret.txt")});
    }
    void startRemoval() { click(shredder->shredderButton()); }
    bool returned() const { return shredder->cleanResult() != nullptr; }

    ShredderViewController *shredder = nullptr;
};

class ITunes : public ItunesScreenTest
{
protected:
    static constexpr const char *kTitle = "iTunes Junk";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        launch();
        scanToSummary();
        // The button that startRemoval() clicks sits on the detail page, so the summary alone is
        // not enough.
        openDetail();
    }
    void startRemoval() { click(screen()->removeButtonOnDetail()); }
    bool returned() const { return screen()->cleanResult() != nullptr; }
};

class SimilarPhotos : public PhotoSweepScreenTest
{
protected:
    static constexpr const char *kTitle = "Photo Cleaner";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        makePictures();
        launch();
        scan();
        openResults();
        checkCopies();
    }
    void startRemoval() { click(screen()->removeButtonOnDetail()); }
    bool returned() const { return screen()->cleanResult() != nullptr; }
};

// System Junk over the junk home: its junk comes checked.
class SystemJunk : public JunkScreenTest
{
protected:
    static constexpr const char *kTitle = "System Junks";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        launch();
        scanToResults();
    }
    void startRemoval() { click(screen()->cleanButton()); }
    bool returned() const { return screen()->cleanReported(); }
};

class LargeAndOld : public OldScreenTest
{
protected:
    static constexpr const char *kTitle = "Large & Old";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        launch();
        scan();
        openResults();
        check("c-backup.zip");
    }
    void startRemoval() { click(screen()->removeButton()); }
    bool returned() const { return screen()->cleanResult() != nullptr; }
};

class Duplicates : public DuplicateScreenTest
{
protected:
    static constexpr const char *kTitle = "Duplicates";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval() { resultsWithSmartChecks(); }
    void startRemoval() { click(screen()->removeButton()); }
    bool returned() const { return screen()->cleanResult() != nullptr; }
};

class Adware : public AdwareScreenTest
{
protected:
    static constexpr const char *kTitle = "Adware";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        plantAdware();
        launch();
        scanToSummary();
    }
    void startRemoval() { click(screen()->removeButton()); }
    // Either sign will do: the engine's answer, or the restart button that the finished page
    // shows.
    bool returned() const { return screen()->cleanReturned() || screen()->cleanRestartButton()->isVisible(); }
};

class Privacy : public PrivacyScreenTest
{
protected:
    static constexpr const char *kTitle = "Privacy";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval() { scanAndCheckOnly("x.com", {"Chrom Cache"}); }
    void startRemoval() { click(screen()->removeButton()); }
    bool returned() const { return screen()->cleanReturned(); }
};

// The one-click page over the junk home: its junk comes checked.
class OneClick : public JunkScreenTest
{
protected:
    static constexpr const char *kTitle = "One-Click Scan";
    static constexpr RemovalStep::Step kStep = kRemoving;
    void prepareRemoval()
    {
        launch();
        delegate->backScanView();
        // The cast gives null for a page of another class, which the next line turns into a
        // failure instead of a crash.
        page = qobject_cast<OneScanVC *>(delegate->scanVC());
        ASSERT_NE(page, nullptr);
        // Has to be set before the click on SCAN, so that the scan runs without its usual pauses.
        page->setDelay(OneScanDelay::instant());
        ASSERT_TRUE(waitFor([this] { return page->scanButton()->isVisible(); }));
        click(page->scanButton());
        // Both halves are needed: before the scan starts it is not running either, and only the
        // visible clean button tells the end from the beginning.
        ASSERT_TRUE(waitFor([this] { return !page->isScanRunning() && page->cleanButton()->isVisible(); }, 60000))
            << "the scan never offered its clean";
    }
    void startRemoval() { click(page->cleanButton()); }
    // Waits for the clean to be over as well, not just for the mark that there was one.
    bool returned() const { return page->cleaned() && !page->cleaning(); }

    OneScanVC *page = nullptr;
};

// The menu-bar popup's content with a junk engine of its own over the test
// home, its first measure done.
struct Popup
{
    // The memory figures are fixed, so the popup does not depend on the machine: free 1048576,
    // active 2097152, inactive and wired 524288 each, 4194304 together.
    Popup()
        : content(nullptr, clock, &engine, [] {
            MemoryData data;
            data.setFree(16384.0 * 64);
            data.setActive(16384.0 * 128);
            data.setInactive(16384.0 * 32);
            data.setWired(16384.0 * 32);
            return std::optional<MemoryData>(data);
        })
    { }
    // A measure still under way uses the engine, so it is given up to 20 seconds to end before the
    // members go.
    ~Popup() { settled(); }
    // Runs the event loop while it waits, and returns false if the disk is still being measured
    // after 20 seconds.
    bool settled()
    {
        return QTest::qWaitFor([this] { return !content.isDiskBusy(); }, 20000);
    }

    // The order of these members matters. C++ builds them as declared and destroys them in
    // reverse, so content, which is given the clock and the engine's address, comes last and goes
    // first.
    ManualClock clock;
    KypCleanManager engine{true};
    ContentViewController content;
};

// Must equal the alert's message text exactly: answerAlerts() picks its answer by it and
// questionsAsked() filters by it.
const char *const kQuitQuestion = "Quit Moravel while it is still working?";

// The base class depends on the template parameter, so inherited names are found only through
// this->, as the tests below write them.
template <class Tool> class RemovalRecordTest : public Tool
{
protected:
    // Confirmations go on; the quit question keeps Moravel working.
    void answerAlerts()
    {
        // Installed after prepareRemoval(), so asked holds the alerts from the removal onwards and
        // none from the preparation.
        AlertPanel::setResponder([this](const AlertRequest &request) {
            asked << request;
            return AlertResult{request.messageText == QLatin1String(kQuitQuestion) ? 1 : 0, false};
        });
    }
    // Returns the informative texts, because the message itself is the same for every tool and
    // only the text under it names one.
    QStringList questionsAsked() const
    {
        QStringList texts;
        for (const AlertRequest &request : asked) {
            if (request.messageText == QLatin1String(kQuitQuestion))
                texts << request.informativeText;
        }
        return texts;
    }

    QList<AlertRequest> asked;
};

// Adds nothing of its own. A typed suite takes one type list, so the shorter list needs a fixture
// template of its own.
template <class Tool> class QuitDuringRemovalTest : public RemovalRecordTest<Tool>
{
};

using AllTools = ::testing::Types<Startup, Uninstaller, Extensions, AliasFinder, Shredder, ITunes, SimilarPhotos, OneClick, SystemJunk,
    LargeAndOld, Duplicates, Adware, Privacy>;
// The Startup switch-off runs on the main thread: no quit can be asked meanwhile.
using WorkerTools = ::testing::Types<Uninstaller, Extensions, AliasFinder, ITunes, SimilarPhotos, OneClick, SystemJunk, LargeAndOld,
    Duplicates, Adware, Privacy>;

} // namespace

// Googletest numbers the instances by their place in the list, so the same tool has different
// numbers in the two suites: Uninstaller is 1 here and 0 in the next one.
TYPED_TEST_SUITE(RemovalRecordTest, AllTools);
TYPED_TEST_SUITE(QuitDuringRemovalTest, WorkerTools);

TYPED_TEST(RemovalRecordTest, TheRecordLastsAsLongAsTheRemovalAndItsReturnMakesThePopupMeasure)
{
    this->prepareRemoval();
    ASSERT_FALSE(this->HasFatalFailure());
    this->answerAlerts();
    // The popup's first measure must be over before the removal starts. Otherwise a disk still
    // busy at the notice could be that first measure and prove nothing.
    auto popup = std::make_unique<Popup>();
    ASSERT_TRUE(popup->settled());
    QObject listener;
    int notices = 0;
    // Told after the popup, which listened first: it measures from then on.
    bool measuringAtNotice = false;
    NotificationCenter::defaultCenter().addObserver(&listener, CleanFinishedNotice::name(), [&](const Notification &) {
        ++notices;
        measuringAtNotice = popup->content.isDiskBusy();
    });

    // The step may be reached on an engine's worker thread while the test runs on the main thread,
    // so both sides take this lock around whileRemoving.
    std::mutex lock;
    QStringList whileRemoving;
    QStringList atReturn;
    // Starts at a value no count can have, so a number never taken is not mistaken for no notices.
    int noticesAtReturn = -1;
    {
        // Armed before the click, so that the step cannot pass unseen, and dropped at the end of
        // this block.
        const StepTrigger trigger(TypeParam::kStep, 1, [&lock, &whileRemoving] {
            const std::lock_guard<std::mutex> locked(lock);
            whileRemoving = UnfinishedWork::tools();
        });
        this->startRemoval();
        ASSERT_TRUE(this->waitFor([this] { return this->returned(); }, 60000)) << "the removal never returned";
        // Read directly after the wait, before the event loop runs again, so that nothing the page
        // does later can clear the record or add a notice first.
        atReturn = UnfinishedWork::tools();
        noticesAtReturn = notices;
    }
    {
        const std::lock_guard<std::mutex> locked(lock);
        // The whole list is compared: a second tool in it fails, and so does an empty list because
        // the step was never reached.
        EXPECT_EQ(whileRemoving, QStringList{QString::fromLatin1(TypeParam::kTitle)}) << "the record while the engine removed";
    }
    EXPECT_TRUE(atReturn.isEmpty()) << "still recorded once the engine returned: " << atReturn.join(", ").toStdString();
    EXPECT_EQ(noticesAtReturn, 1);
    EXPECT_TRUE(measuringAtNotice) << "the popup did not measure again";

    // The page's slides and its bar running out add nothing: no second
    // notice, no record.
    QTest::qWait(2500);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(UnfinishedWork::tools().isEmpty());
    EXPECT_TRUE(this->delegate->busyTools().isEmpty());
    // Destroying the popup waits for the measure that the notice set off.
    popup.reset();
}

TYPED_TEST(QuitDuringRemovalTest, AQuitWhileTheEngineRemovesAsksAndNamesTheTool)
{
    this->prepareRemoval();
    ASSERT_FALSE(this->HasFatalFailure());
    this->answerAlerts();
    // Uses kRemoving and not the tool's own kStep. That fits because every tool in WorkerTools has
    // kRemoving as its step.
    HeldStep held(kRemoving, 1);
    this->startRemoval();
    // The engine now stands still on its worker, while the main thread stays free to take the
    // request to quit.
    ASSERT_TRUE(this->waitFor([&held] { return held.reached(); })) << "the removal never began";

    EXPECT_FALSE(this->delegate->requestQuit());
    const QStringList questions = this->questionsAsked();
    // Fatal, because first() below must not be called on an empty list.
    ASSERT_EQ(questions.size(), 1);
    // Only the beginning is pinned, for example "Uninstaller has not finished yet."; what follows
    // it may change freely.
    EXPECT_TRUE(questions.first().startsWith(QString::fromLatin1(TypeParam::kTitle) + " has not finished yet."))
        << questions.first().toStdString();
    // A quit that was declined must not be kept to be carried out once the tool is done.
    EXPECT_FALSE(this->delegate->quitPending());

    // Without this the engine would stay at its step and the wait below would run out after 60
    // seconds.
    held.release();
    ASSERT_TRUE(this->waitFor([this] { return this->returned(); }, 60000)) << "the removal never returned";
    EXPECT_TRUE(this->delegate->busyTools().isEmpty()) << this->delegate->busyTools().join(", ").toStdString();
}
