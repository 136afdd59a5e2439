#include <QLabel>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include "OneScanPageFixture.h"
#include "platform/UserDefaults.h"
#include "support/Screenshot.h"
#include "support/TextFit.h"

namespace {

// The font of every run of a rich-text label, one entry per run; an empty
// entry for a run that names none (it takes the label's own).
QStringList runFonts(const QLabel *label)
{
    QStringList fonts;
    static const QRegularExpression span(QStringLiteral("<span style=\"([^\"]*)\">"));
    static const QRegularExpression family(QStringLiteral("font-family:([^;]*)"));
    static const QRegularExpression size(QStringLiteral("font-size:([^;]*)"));
    for (const QRegularExpressionMatch &run : span.globalMatch(label->text())) {
        const QString style = run.captured(1);
        fonts << family.match(style).captured(1) + QLatin1Char('/') + size.match(style).captured(1);
    }
    return fonts;
}

} // namespace

// What is left after a clean is said in one sentence, in one font: its
// figures ("3 items" too) stand out by colour only, in every language.
TEST_F(OneScanPageTest, WhatIsLeftAfterACleanIsOneSentenceInOneFont)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        engines->checked = {1000, 200, 3000, 0, 1};
        engines->all = {2000, 200, 5000, 0, 3};
        makePage();
        scan();
        clean();
        ASSERT_TRUE(page->continueButton()->isVisible());
        const QLabel *sentence = page->totalCountLabel();
        const QString plain = QTextDocumentFragment::fromHtml(sentence->text()).toPlainText();
        EXPECT_TRUE(plain.contains(QLatin1String("3"))) << plain.toStdString();
        const QStringList fonts = runFonts(sentence);
        ASSERT_GT(fonts.size(), 1) << sentence->text().toStdString();
        for (const QString &font : fonts)
            EXPECT_EQ(font, fonts.first()) << sentence->text().toStdString();
        EXPECT_FALSE(fonts.first().startsWith(QLatin1Char('/'))) << "a run without a font of its own";
        TextFit::expectFits(page.get(), QStringLiteral("one-click left after a clean, %1").arg(QString::fromLatin1(code)));
        Screenshot::save(page.get(), QStringLiteral("one-click-left-%1.png").arg(QString::fromLatin1(code)), Screenshot::Taken::Now);
        page.reset();
    }
}
