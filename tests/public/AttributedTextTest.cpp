/*
 * Checks styled text as a list of runs, each a start, a length and its attributes, and the HTML
 * made from them. The StringAddition tests build on the same runs to see which parts of a sentence
 * get highlighted. The last test encodes a real folder as an alias record, resolves it, then
 * removes the folder to see how failures are reported through the optional out-parameters.
 */
#include <gtest/gtest.h>

#include "platform/AliasRecord.h"
#include "public/AttributedText.h"
#include "public/StringAddition.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace {

using Attributes = AttributedText::Attributes;

// Colour parts are fractions from 0 to 1; 156 / 255.0 has to come out as 156 again in the HTML
// test.
const AttributedText::Color kBlue{0, 156 / 255.0, 1, 1};
const AttributedText::Font kFont{"Helvetica Neue", 14, 300};

Attributes kerned(double kern)
{
    Attributes a;
    a.kern = kern;
    return a;
}

// Includes kern 1 because getAttrStr2 gives that kerning to the whole line, and runs compare equal
// only when all their attributes match.
Attributes highlight()
{
    Attributes a = kerned(1);
    a.font = kFont;
    a.color = kBlue;
    return a;
}

} // namespace

TEST(AttributedText, SettingARangeSplitsAndMergesRuns)
{
    AttributedText text("abcdef", kerned(1));
    text.setAttributes(2, 2, kerned(2));
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{0, 2, kerned(1)}, {2, 2, kerned(2)}, {4, 2, kerned(1)}}));
    text.setAttributes(2, 2, kerned(1));
    // Once the middle has the same attributes as its neighbours, the three runs must join into
    // one, not stay as equal pieces.
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{0, 6, kerned(1)}}));
    // Clipped to the text.
    text.setAttributes(4, 100, kerned(3));
    EXPECT_EQ(text.attributesAt(5), kerned(3));
    // Only positions 4 and 5 exist past the start, so the runs are 0 to 3 and 4 to 5.
    EXPECT_EQ(text.runs().size(), 2);

    AttributedText joined("ab", kerned(1));
    joined.append("cd", kerned(2));
    EXPECT_EQ(joined.text(), "abcd");
    EXPECT_EQ(joined.attributesAt(2), kerned(2));
}

TEST(AttributedText, HtmlCarriesStylesAndEscapesText)
{
    Attributes centred;
    centred.alignment = AttributedText::Alignment::Center;
    Attributes mark = highlight();
    mark.alignment = AttributedText::Alignment::Center;
    AttributedText text("<1 GB> & more", centred);
    // The range counts characters of the plain text: the six of "<1 GB>", before escaping makes
    // them longer.
    text.setAttributes(0, 6, mark);
    const QString html = text.toHtml();
    // Alignment belongs to the paragraph, not to a span.
    EXPECT_TRUE(html.startsWith("<p style=\"text-align:center\"><span")) << html.toStdString();
    // The rest differs from the paragraph in nothing but its alignment, which the paragraph
    // already carries, so it gets no span.
    EXPECT_TRUE(html.endsWith("</span> &amp; more</p>")) << html.toStdString();
    EXPECT_TRUE(html.contains("&lt;1 GB&gt;"));
    EXPECT_TRUE(html.contains("&amp; more"));
    EXPECT_TRUE(html.contains("color:rgba(0,156,255,1)")) << html.toStdString();
    EXPECT_TRUE(html.contains("font-size:14pt"));
    EXPECT_TRUE(html.contains("letter-spacing:1px"));
}

TEST(StringAddition, HighlightsFirstPart1AndLastPart2)
{
    const QString line = "12 MB of 12 MB selected, 12 MB";
    const AttributedText text = StringAddition::getAttrStr2(line, "12 MB", "12 MB", kBlue, kFont);
    EXPECT_EQ(text.text(), line);
    // The first part is searched from the front and the second from the back, giving 0 and 25. The
    // middle "12 MB" at 9 stays plain inside the run of 20.
    EXPECT_EQ(text.runs(), (QList<AttributedText::Run>{{0, 5, highlight()}, {5, 20, kerned(1)}, {25, 5, highlight()}}));

    // A missing or empty part highlights nothing.
    const AttributedText plain = StringAddition::getAttrStr2(line, "GB", QString(), kBlue, kFont);
    EXPECT_EQ(plain.runs(), (QList<AttributedText::Run>{{0, line.size(), kerned(1)}}));

    const AttributedText centred = StringAddition::getAttrStrWithCentre("Remove 3 items", "3", "", kBlue, kFont);
    Attributes base;
    base.alignment = AttributedText::Alignment::Center;
    Attributes mark = base;
    mark.font = kFont;
    mark.color = kBlue;
    // "Remove " takes 7 characters, so the mark sits at 7. This variant sets centring but no
    // kerning, and the empty second part adds no run.
    EXPECT_EQ(centred.runs(), (QList<AttributedText::Run>{{0, 7, base}, {7, 1, mark}, {8, 6, base}}));
}

TEST(StringAddition, ResolvesAliasRecordsAndReportsTheStatus)
{
    const QString target = TestEnvironment::home() + "/login-item-target";
    QDir().mkpath(target);
    const QByteArray record = AliasRecord::encode(target);
    ASSERT_FALSE(record.isEmpty());

    // Both start with values a successful call must overwrite, so false and 0 below show that they
    // were written.
    bool stale = true;
    int error = 99;
    EXPECT_EQ(StringAddition::stringByResolvingBookmarkData(record, 1, &stale, &error), target);
    EXPECT_FALSE(stale);
    EXPECT_EQ(error, 0);
    // Both out-parameters may be left out, and 256 in place of 1 gives the same path.
    EXPECT_EQ(StringAddition::stringByResolvingBookmarkData(record, 256), target);

    // Gone: the resolver's status comes back and the flag stays as it was.
    QDir(target).removeRecursively();
    // The successful call cleared the flag; it is set again so that a write on failure would show.
    stale = true;
    EXPECT_TRUE(StringAddition::stringByResolvingBookmarkData(record, 1, &stale, &error).isNull());
    EXPECT_EQ(error, int(AliasRecord::TargetMissing));
    EXPECT_TRUE(stale);

    EXPECT_TRUE(StringAddition::stringByResolvingBookmarkData(QByteArray("junk"), 1, nullptr, &error).isNull());
    EXPECT_EQ(error, int(AliasRecord::Malformed));

    error = 7;
    EXPECT_TRUE(StringAddition::stringByResolvingBookmarkData(QByteArray(), 1, nullptr, &error).isNull());
    // Empty data returns a null string without touching error, whereas junk data writes Malformed.
    EXPECT_EQ(error, 7);
}
