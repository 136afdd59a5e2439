#include <QAbstractButton>
#include <QLabel>
#include <QUrl>

#include "Adware/ui/AdwareScreenFixture.h"
#include "platform/ui/Workspace.h"
#include "public/LanguageSetting.h"
#include "public/WebHost.h"
#include "public/ui/ImageButton.h"
#include "public/ui/ImageView.h"
#include "support/PainterWarnings.h"
#include "support/ScreenTexts.h"
#include "support/TextContrast.h"
#include "support/TextFit.h"
#include "uninstaller/ui/UninstallerReportViewController.h"

// What the page says at each step: "Analyzing you files..." while the scan
// runs, "Scan Completed" and where to look after it, what goes over the
// removal, with the tool's large picture.
class AdwareTexts : public AdwareScreenTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(AdwareTexts, EachStepSaysWhatIsHappening)
{
    const QString lang = QString::fromLatin1(GetParam());
    const bool en = lang == "en";
    plantAdware();
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    TextContrast::LightDesktop desktop;
    launch();
    PainterWarnings painter;
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    SelectFilleViewController *panel = screen()->selectFileVC();
    const QString description = ScreenTexts::of(panel, "detailView");

    click(screen()->scanButton());
    if (en) {
        EXPECT_EQ(ScreenTexts::of(panel, "detailView"), "Analyzing you files...");
    } else {
        EXPECT_NE(ScreenTexts::of(panel, "detailView"), description);
    }
    ASSERT_TRUE(waitFor([this] { return !screen()->isDoing() && screen()->newRestartButton()->isVisible(); }));
    if (en) {
        EXPECT_EQ(ScreenTexts::of(panel, "detailView"), "Scan Completed");
        EXPECT_EQ(ScreenTexts::of(panel, "detailText"), "Review detailed scan to see the particular items Moravel offers to remove");
    }
    TextFit::expectFitsWhenSettled(window, "adware scanned, " + lang);
    TextContrast::expectReadable(window, screen()->view(), "adware scanned, " + lang);
    // RESTART and the list's buttons on the dark secondary pill.
    EXPECT_GT(TextContrast::expectPillTitlesReadable(window, screen()->view(), "bottom-button-secondary", "adware scanned, " + lang), 0);
    saveScreenshot("adware-scanned-" + lang + ".png");

    click(screen()->removeButton());
    ASSERT_EQ(screen()->currentPage(), screen()->cleanPage());
    QWidget *page = screen()->cleanPage();
    if (en) {
        EXPECT_EQ(ScreenTexts::of(page, "cleanTitle"), "Adware Cleanup");
        EXPECT_EQ(ScreenTexts::of(page, "cleanDetail"), "Unneeded Old Files Removal");
    }
    auto *picture = page->findChild<ImageView *>("largeImage");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->imageName(), "old-background");
    EXPECT_FALSE(picture->image().isNull());
    waitForRemovalEnd();
    TextFit::expectFitsWhenSettled(window, "adware removed, " + lang);
    // The saved size is large text (3:1); every other caption, the green
    // page switch among them, is text of normal size (4.5:1).
    TextContrast::expectReadable(window, page, "adware removed, " + lang, 3.0);
    for (const TextContrast::Faint &faint : TextContrast::faintTexts(window, page, 4.5)) {
        EXPECT_TRUE(faint.widget.endsWith("#noItemSize") || faint.widget.endsWith("#reportSizeText"))
            << "adware removed, " << lang.toStdString() << ": \"" << faint.text.toStdString() << "\" in " << faint.widget.toStdString()
            << " has a contrast of " << faint.ratio;
    }
    ImageButton *caption = screen()->uninstallProgressVC()->topButton();
    ASSERT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), LanguageSetting::localizedString("Adware removed and related items"));
    EXPECT_GE(TextContrast::ratioOf(window, caption), 4.5) << "adware removed, " << lang.toStdString();
    saveScreenshot("adware-removed-" + lang + ".png");

    // Back on the start page the tool's own description is there again.
    click(screen()->uninstallProgressVC()->backButton());
    click(screen()->newRestartButton());
    EXPECT_EQ(ScreenTexts::of(panel, "detailView"), description);
    painter.expectNone("adware texts");
}

// "Submit suspected Adware" where nothing answers a mail link: the page
// says so, in its language, with the address to write to, which can be
// selected and copied; a later press that opens mail takes the note away.
TEST_P(AdwareTexts, WithNoMailProgramTheSubmitButtonGivesTheAddress)
{
    const QString lang = QString::fromLatin1(GetParam());
    UserDefaults::standard().setValue("LanguageSetting", GetParam());
    TextContrast::LightDesktop desktop;
    QList<QUrl> asked;
    bool mailAnswers = false;
    Workspace::setOpener([&](const QUrl &url) {
        asked.append(url);
        return mailAnswers;
    });
    launch();
    MainWindow *window = delegate->window();
    window->resize(window->minimumSize());
    SelectFilleViewController *panel = screen()->selectFileVC();
    auto *submit = panel->findChild<QAbstractButton *>("adwareSubmitButton");
    ASSERT_NE(submit, nullptr);
    click(submit);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().scheme(), "mailto");
    auto *note = panel->findChild<QLabel *>("adwareNote");
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisible()) << "a press with no mail program shows nothing";
    EXPECT_TRUE(note->text().contains(WebHost::supportAddress())) << note->text().toStdString();
    EXPECT_EQ(
        note->text(), LanguageSetting::localizedString("No mail program is set up. Write to %@").replace("%@", WebHost::supportAddress()));
    if (lang != "en") {
        EXPECT_FALSE(note->text().startsWith("No mail program")) << note->text().toStdString();
    }
    EXPECT_TRUE(note->textInteractionFlags() & Qt::TextSelectableByMouse);
    TextFit::expectFitsWhenSettled(window, "adware no mail program, " + lang);
    EXPECT_GE(TextContrast::ratioOf(window, note), 4.5) << lang.toStdString();
    saveScreenshot("adware-no-mail-" + lang + ".png");

    mailAnswers = true;
    click(submit);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(note->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Languages, AdwareTexts, ::testing::Values("en", "ja", "zh-Hans"));
