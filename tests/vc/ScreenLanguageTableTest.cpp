#include <QAbstractButton>
#include <QCoreApplication>
#include <QDirIterator>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "Itunes/ui/iTunesViewController.h"
#include "ScanCode/ui/SystemClearViewController.h"
#include "alias-shredder/ui/AliasViewController.h"
#include "alias-shredder/ui/ShredderViewController.h"
#include "browser/ui/BrowserViewController.h"
#include "duplicates/FileArray.h"
#include "duplicates/ui/DuplicateViewController.h"
#include "large-old/ui/OldViewController.h"
#include "photos/ui/PhotoSweepVC.h"
#include "platform/UserDefaults.h"
#include "public/LanguageBundle.h"
#include "public/LanguageSetting.h"
#include "public/ui/ImageButton.h"
#include "public/ui/SelectFilleViewController.h"
#include "security/ui/SecurityViewController.h"
#include "support/HeldQueue.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"
#include "support/ToolScreenTest.h"
#include "toolscreen/ToolBaseViewController.h"
#include "uninstaller/ui/ExtensionViewController.h"
#include "uninstaller/ui/UnistallViewController.h"
#include "vc/AppDelegate.h"
#include "vc/window/MainWindow.h"
#include "vc/window/ToolListView.h"

namespace {

QString plainText(const QWidget *widget)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(widget))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        text = button->text();
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setHtml(text);
        text = document.toPlainText();
    }
    return text.trimmed();
}

// The texts a person sees in the window, one per label or button; those
// under `leaveOut` (the tool list, whose names every state shows) only when
// it is not given.
QStringList visibleTexts(const QWidget *root, const QWidget *leaveOut = nullptr)
{
    QStringList texts;
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(root) || (leaveOut && leaveOut->isAncestorOf(widget)))
            continue;
        const QString text = plainText(widget);
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

// A translated text with its placeholders taken out: the pieces a shown
// text holds whatever the placeholders were filled with.
QStringList fixedPieces(const QString &translation)
{
    static const QRegularExpression placeholder(QStringLiteral("%(@|l?d|\\d)"));
    QStringList pieces;
    for (const QString &piece : translation.split(placeholder)) {
        if (!piece.trimmed().isEmpty())
            pieces << piece.trimmed();
    }
    return pieces;
}

bool shows(const QStringList &texts, const QStringList &pieces)
{
    return std::any_of(texts.begin(), texts.end(), [&pieces](const QString &text) {
        return std::all_of(pieces.begin(), pieces.end(), [&text](const QString &piece) { return text.contains(piece); });
    });
}

class ScreenLanguageTable;
using Reach = std::function<void(ScreenLanguageTable &)>;

// One state of one screen, how a person gets there, and the English key of
// the title that state shows.
struct ScreenState
{
    const char *screen;
    const char *state;
    Reach reach;
    const char *titleKey;
};

void PrintTo(const ScreenState &state, std::ostream *out)
{
    *out << state.screen << ' ' << state.state;
}

class ScreenLanguageTable : public ToolScreenTest, public ::testing::WithParamInterface<std::tuple<ScreenState, const char *>>
{
public:
    ScreenLanguageTable()
        : ToolScreenTest({})
    { }
    using ToolScreenTest::delegate;

    template <class Screen> Screen *screen() const { return qobject_cast<Screen *>(delegate->currentVC()); }
    // Clicks SCAN and waits until the screen has ended its scan and shows RESTART.
    template <class Screen> void scanned(QWidget *(*restart)(Screen *))
    {
        Screen *shown = screen<Screen>();
        ASSERT_NE(shown, nullptr);
        click(shown->scanButton());
        ASSERT_TRUE(waitFor([shown, restart] { return !shown->isDoing() && restart(shown)->isVisible(); })) << "the scan never ended";
    }
    // Clicks SCAN while the global queue is held: the scan shows its start and waits.
    template <class Screen> void scanning()
    {
        Screen *shown = screen<Screen>();
        ASSERT_NE(shown, nullptr);
        hold();
        click(shown->scanButton());
        ASSERT_TRUE(shown->isDoing());
    }
    void hold()
    {
        held = std::make_unique<HeldQueue>();
        ASSERT_TRUE(held->held());
    }

    std::unique_ptr<HeldQueue> held;

protected:
    void SetUp() override
    {
        ToolScreenTest::SetUp();
        UserDefaults::standard().setValue(QStringLiteral("LanguageSetting"), QString::fromLatin1(language()));
        plantHome();
        launch();
    }
    void TearDown() override
    {
        held.reset();
        ToolScreenTest::TearDown();
    }

    static const char *language() { return std::get<1>(GetParam()); }

    // A little of what each tool looks for.
    static void plantHome()
    {
        TestFiles::write(home("Library/Caches/com.example.editor/thumbnails.db"), QByteArray(40'000, 't'));
        TestFiles::write(home("Library/Logs/editor.log"), QByteArray(3'000, 'l'));
        const QByteArray song(90'000, 's');
        TestFiles::write(home("Pictures/tune.mp3"), song);
        TestFiles::write(home("Pictures/tune copy.mp3"), song);
        TestFiles::write(home("Documents/notes.txt"), QByteArray("notes"));
        UserDefaults::standard().setValue(QStringLiteral("DuplicateSavePaths"), QStringList{home("Pictures")});
    }

    // Names of what lies under the home: a text that is one of them is a
    // name, not a text of the screen.
    static QStringList homeNames()
    {
        QStringList names;
        QDirIterator entries(TestEnvironment::home(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext())
            names << entries.nextFileInfo().fileName();
        return names;
    }
};

template <class Screen> QWidget *newRestart(Screen *screen)
{
    return screen->newRestartButton();
}
template <class Screen> QWidget *restart(Screen *screen)
{
    return screen->restartButton();
}

const QList<ScreenState> &screenStates()
{
    using T = ScreenLanguageTable;
    static const QList<ScreenState> states = {
        {"SystemJunk", "Start", [](T &t) { t.delegate->onSystemup(); }, "SYSTEM JUNKS"},
        {"SystemJunk", "Scanning",
            [](T &t) {
                t.delegate->onSystemup();
                t.scanning<SystemClearViewController>();
            },
            "Initialize the engine..."},
        {"SystemJunk", "Results",
            [](T &t) {
                t.delegate->onSystemup();
                t.scanned<SystemClearViewController>(restart);
            },
            "   system junks"},
        {"SystemJunk", "Cleaning",
            [](T &t) {
                t.delegate->onSystemup();
                t.scanned<SystemClearViewController>(restart);
                t.hold();
                T::click(t.screen<SystemClearViewController>()->cleanButton());
            },
            "CLEANING..."},
        {"SystemJunk", "Done",
            [](T &t) {
                t.delegate->onSystemup();
                t.scanned<SystemClearViewController>(restart);
                auto *screen = t.screen<SystemClearViewController>();
                T::click(screen->cleanButton());
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->showLogView()->isVisible(); }));
            },
            "   junk files cleaned"},

        {"Privacy", "Start", [](T &t) { t.delegate->onBrowserup(); }, "PRIVACY"},
        {"Privacy", "Scanning",
            [](T &t) {
                t.delegate->onBrowserup();
                t.scanning<BrowserViewController>();
            },
            "Scanning"},
        {"Privacy", "Results",
            [](T &t) {
                t.delegate->onBrowserup();
                t.scanned<BrowserViewController>(restart);
            },
            "   browser items"},

        {"Duplicates", "Start", [](T &t) { t.delegate->onDuplicateup(); }, "DUPLICATES"},
        {"Duplicates", "Scanning",
            [](T &t) {
                t.delegate->onDuplicateup();
                t.scanning<DuplicateViewController>();
            },
            "STOP"},
        {"Duplicates", "Results",
            [](T &t) {
                t.delegate->onDuplicateup();
                t.scanned<DuplicateViewController>(restart);
            },
            "  duplicate files"},
        {"Duplicates", "Done",
            [](T &t) {
                t.delegate->onDuplicateup();
                t.scanned<DuplicateViewController>(restart);
                auto *screen = t.screen<DuplicateViewController>();
                T::click(screen->selectFileVC()->findChild<QAbstractButton *>(QStringLiteral("detailButton")));
                ASSERT_TRUE(T::waitFor([screen] { return screen->UIMode() == 1 && !screen->isAniming(); }));
                screen->onSelectBy(FileArray::Smart);
                UserDefaults::standard().setBool(QStringLiteral("DuplicateWarningHidden"), true);
                T::click(screen->removeButton());
                ASSERT_TRUE(T::waitFor([screen] { return screen->summaryShown(); }));
            },
            "Unneeded Duplicate Files Removal"},

        {"LargeAndOld", "Start", [](T &t) { t.delegate->onLargeup(); }, "LARGE & OLD"},
        {"LargeAndOld", "Scanning",
            [](T &t) {
                t.delegate->onLargeup();
                t.scanning<OldViewController>();
            },
            "STOP"},
        {"LargeAndOld", "Results",
            [](T &t) {
                t.delegate->onLargeup();
                t.scanned<OldViewController>(restart);
            },
            "  files"},

        {"Startup", "List", [](T &t) { t.delegate->onStartup(); }, "STARTUP OPTIMIZER"},

        {"Uninstaller", "Start", [](T &t) { t.delegate->onUninstaller(); }, "UNINSTALLER"},

        {"SimilarPhotos", "Start", [](T &t) { t.delegate->onPhotoSweep(); }, "PHOTO CLEANER"},
        {"SimilarPhotos", "Results",
            [](T &t) {
                t.delegate->onPhotoSweep();
                t.scanned<PhotoSweepVC>(newRestart);
            },
            "  similar photos"},

        {"Adware", "Start", [](T &t) { t.delegate->onSecurity(); }, "ADWARE CLEANUP"},

        {"ITunesJunk", "Start", [](T &t) { t.delegate->onitunesJunk(); }, "iTunes Junk"},
        {"ITunesJunk", "Results",
            [](T &t) {
                t.delegate->onitunesJunk();
                t.scanned<iTunesViewController>(newRestart);
            },
            "  iTunes junk files"},

        {"Alias", "Start", [](T &t) { t.delegate->onAlias(); }, "Alias Finder"},
        {"Alias", "Results",
            [](T &t) {
                t.delegate->onAlias();
                t.scanned<AliasViewController>(newRestart);
            },
            "  alias files"},

        {"Shredder", "Start", [](T &t) { t.delegate->onEraser(); }, "Eraser"},
        {"Shredder", "Done",
            [](T &t) {
                t.delegate->onEraser();
                auto *screen = t.screen<ShredderViewController>();
                ASSERT_NE(screen, nullptr);
                screen->addFiles({T::home("Documents/notes.txt")});
                T::click(screen->shredderButton());
                ASSERT_TRUE(T::waitFor([screen] { return !screen->isDoing() && screen->doneButton()->isVisible(); }));
            },
            "   files shredded"},

        {"Extensions", "Start", [](T &t) { t.delegate->onExtension(); }, "Extensions"},
        {"Extensions", "Results",
            [](T &t) {
                t.delegate->onExtension();
                auto *screen = t.screen<ExtensionViewController>();
                ASSERT_NE(screen, nullptr);
                T::click(screen->scanButton());
                ASSERT_TRUE(T::waitFor([screen] { return screen->state() == ExtensionViewController::Results; }));
            },
            "%ld   extensions were found"},
        {"VirusScan", "Start", [](T &t) { t.delegate->onVirusScan(); }, "System Security"},
        {"Memory", "Idle", [](T &t) { t.delegate->onMemory(); }, "Memory Optimization"},
    };
    return states;
}

} // namespace

// Each state of each screen in each translated language: the state's title
// in that language shows, and no English text that the tables translate.
TEST_P(ScreenLanguageTable, ShowsItsTranslatedTitleAndNoEnglishSourceText)
{
    const ScreenState &state = std::get<0>(GetParam());
    const auto bundle = LanguageBundle::forLanguage(QString::fromLatin1(language()));
    ASSERT_NE(bundle, nullptr);
    const QString key = QString::fromUtf8(state.titleKey);
    ASSERT_TRUE(bundle->contains(key)) << "no translation of \"" << state.titleKey << "\"";
    const QString title = bundle->localizedStringForKey(key);
    ASSERT_NE(title.trimmed(), key.trimmed()) << "the title is not translated";

    state.reach(*this);
    if (HasFatalFailure())
        return;
    ASSERT_NE(delegate->currentVC(), nullptr);
    MainWindow *window = delegate->window();
    const QWidget *list = window->tableView();
    const QStringList pieces = fixedPieces(title);
    const bool shown
        = shows(visibleTexts(window, list), pieces) || waitFor([&] { return shows(visibleTexts(window, list), pieces); }, 5000);
    EXPECT_TRUE(shown) << "no \"" << title.toStdString() << "\" among: " << visibleTexts(window, list).join(" | ").toStdString();

    const QStringList names = homeNames();
    for (const QString &text : visibleTexts(window)) {
        if (names.contains(text) || text.contains(QLatin1Char('/')))
            continue;
        // An English key shown as it is: the text was not looked up.
        EXPECT_EQ(bundle->localizedStringForKey(text), text) << "English text shown: \"" << text.toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLanguageTable,
    ::testing::Combine(::testing::ValuesIn(screenStates()), ::testing::Values("ja", "zh-Hans")),
    [](const ::testing::TestParamInfo<std::tuple<ScreenState, const char *>> &info) {
        const ScreenState &state = std::get<0>(info.param);
        return std::string(state.screen) + state.state + "_" + QString::fromLatin1(std::get<1>(info.param)).remove('-').toStdString();
    });
