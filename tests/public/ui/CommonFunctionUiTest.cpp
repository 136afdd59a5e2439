/*
 * Checks the text, font, menu and icon helpers of CommonFunctionUi against fixed expectations. The
 * interface language comes from a shared user default, so the tests whose results depend on it set
 * it through a scoped guard before calling the helpers and drop it again at the end of the scope.
 * The size test also renders one figure to a picture, after its value checks have run.
 */
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "platform/UserDefaults.h"
#include "public/ui/CommonFunctionUi.h"
#include "support/Screenshot.h"
#include "support/TestEnvironment.h"

namespace {

// The destructor removes the key instead of putting an earlier value back, so after a nested guard
// ends, the outer guard's language is gone too.
struct LanguageGuard
{
    explicit LanguageGuard(const char *code) { UserDefaults::standard().setValue("LanguageSetting", QLatin1String(code)); }
    ~LanguageGuard() { UserDefaults::standard().removeObjectForKey("LanguageSetting"); }
};

} // namespace

TEST(CommonFunctionUi, SizeFigureSplitsNumberFromUnitAndText)
{
    LanguageGuard english("en");
    struct Case
    {
        qint64 n;
        const char *number;
        const char *rest;
    };
    // The cases sit on both sides of the decimal steps. 1000 bytes still show a decimal, "1.0",
    // while 1001 show the bare "1". 1000000 stays in KB as "1000", and 1500000 has moved on to
    // "1.5" MB. Zero gives "0.0" KB, not an empty figure.
    const Case cases[] = {
        {0, "0.0", " KB to clean"},
        {500, "0.5", " KB to clean"},
        {1000, "1.0", " KB to clean"},
        {1001, "1", " KB to clean"},
        {123456, "123", " KB to clean"},
        {1000000, "1000", " KB to clean"},
        {1500000, "1.5", " MB to clean"},
        {2500000000LL, "2.5", " GB to clean"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        const AttributedText figure = CommonFunctionUi::sizeToAttriString(c.n, "to clean");
        // Must stop the test on failure, because at(0) and at(1) below need both runs to exist.
        ASSERT_EQ(figure.runs().size(), 2);
        const AttributedText::Run number = figure.runs().at(0);
        const AttributedText::Run rest = figure.runs().at(1);
        EXPECT_EQ(figure.text().mid(number.start, number.length), QLatin1String(c.number));
        EXPECT_EQ(figure.text().mid(rest.start, rest.length), QLatin1String(c.rest));
        EXPECT_EQ(number.attributes.color, (AttributedText::Color{0, 156 / 255.0, 1, 1}));
        EXPECT_EQ(rest.attributes.color, (AttributedText::Color{190 / 255.0, 190 / 255.0, 190 / 255.0, 1}));
        for (const AttributedText::Run &run : figure.runs()) {
            EXPECT_EQ(run.attributes.font->pointSize, 37);
            EXPECT_EQ(run.attributes.kern, 2);
            EXPECT_EQ(run.attributes.alignment, AttributedText::Alignment::Left);
        }
    }

    QLabel label;
    label.setStyleSheet("background: #2b2b33");
    label.setText(CommonFunctionUi::sizeToAttriString(123456789, "can be cleaned").toHtml());
    label.resize(640, 80);
    Screenshot::save(&label, "CommonFunctionUi-size-figure.png", Screenshot::Taken::Now);
}

TEST(CommonFunctionUi, SizeFontFollowsTheInterfaceLanguage)
{
    const std::pair<const char *, int> cases[] = {{"en", 17}, {"ja", 11}, {"zh-Hans", 11}};
    // The guard lives for one pass of the loop, so each language is cleared before the next is
    // set.
    for (const auto &[code, points] : cases) {
        LanguageGuard language(code);
        EXPECT_EQ(CommonFunctionUi::sizeFont().pointSize(), points) << code;
        EXPECT_EQ(CommonFunctionUi::sizeFont().weight(), QFont::Thin);
    }
}

TEST(CommonFunctionUi, MenuTitlesAreTranslatedOneLevelDeep)
{
    LanguageGuard japanese("ja");
    QMenuBar bar;
    QMenu *top = bar.addMenu("Cancel");
    QAction *inner = top->addAction("Cancel");
    // The title in the bar is translated, while the entry inside it with the same text keeps its
    // English.
    CommonFunctionUi::localMenu(&bar);
    EXPECT_EQ(top->title(), QString::fromUtf8("\u30ad\u30e3\u30f3\u30bb\u30eb"));
    EXPECT_EQ(inner->text(), "Cancel");
    // A null menu bar must be accepted without a crash; there is no result to compare.
    CommonFunctionUi::localMenu(nullptr);
}

TEST(CommonFunctionUi, EveryPathGetsAnIcon)
{
    EXPECT_FALSE(CommonFunctionUi::imageForPath(TestEnvironment::home()).isNull());
    // A path that does not exist must still yield a picture.
    EXPECT_FALSE(CommonFunctionUi::imageForPath(TestEnvironment::home() + "/missing.txt").isNull());
}
