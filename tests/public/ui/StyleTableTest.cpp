/*
 * Checks the styling of labels and buttons at two levels. The style tables are compared row by row
 * with expected values, in the order of their enums. The styles are then applied to real widgets
 * through the helper functions, and font, palette, alignment and text are read back, with
 * attention to what a second style leaves of the first. The rest covers the mapping of font names
 * to Inter, the measuring of texts and the application's colours. Interface language, font
 * substitutions, palette and application style are shared by the whole process, so changes to them
 * reach beyond a single test.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <gtest/gtest.h>

#include "public/LanguageSetting.h"
#include "public/ui/ButtonAddation.h"
#include "public/ui/ColorAddation.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"
#include "public/ui/StyleTable.h"
#include "public/ui/TextFieldAddation.h"

namespace {

// One expected table row. An empty optional means the style does not set that attribute at all,
// which differs from setting it to 0.
struct Expected
{
    const char *selector;
    std::optional<Qt::Alignment> alignment;
    const char *face; // null: no font in the table
    // Compared only when face is set. Rows without a face write 0 as a filler.
    int size;
    std::optional<QColor> color;
    std::optional<int> kern;
    // Flags joined with |, telling which attributes the caller supplies instead of the table.
    int arguments;
};

QColor grey(int v)
{
    return QColor(v, v, v);
}

// Converts to an empty optional of whatever type the column has, so one short word serves
// alignment, colour and kern alike.
const std::nullopt_t no = std::nullopt;
const Qt::Alignment centre = Qt::AlignHCenter;
const Qt::Alignment right = Qt::AlignRight;

// Compares one row, with the selector added to each failure message so that the row can be found.
// The font comes last because the function returns early for rows without one; a check placed
// after that would be skipped for them.
void checkRow(const StyleRow &row, const Expected &e)
{
    SCOPED_TRACE(e.selector);
    EXPECT_EQ(row.selector.toStdString(), e.selector);
    EXPECT_EQ(row.style.alignment, e.alignment);
    EXPECT_EQ(row.style.color, e.color);
    EXPECT_EQ(row.style.kern, e.kern);
    EXPECT_EQ(row.arguments, e.arguments);
    // No row carries a line break of its own. It can only come in as an argument, as in the
    // attribute style.
    EXPECT_FALSE(row.style.lineBreak.has_value());
    if (!e.face) {
        EXPECT_FALSE(row.style.font.has_value());
        return;
    }
    // The assertion leaves this function only, so the caller's loop still checks the remaining
    // rows.
    ASSERT_TRUE(row.style.font.has_value());
    EXPECT_EQ(row.style.font->pixelSize(), e.size);
    // The expected weight is worked out from the face name by the same function the mapping uses.
    // The weights themselves are pinned down in the font mapping test.
    EXPECT_EQ(row.style.font->weight(), FontMapping::weightOf(QString::fromLatin1(e.face)));
    EXPECT_EQ(row.style.font->families().value(0), QStringLiteral("Inter"));
}

} // namespace

TEST(StyleTable, LabelStyles)
{
    // The position in this array is the style's enum value, so a new style needs its row at the
    // same place here.
    const Expected rows[] = {
        {"setKernString:", no, nullptr, 0, no, 2, NoArgument},
        {"setKernString2:", no, nullptr, 0, no, 1, NoArgument},
        {"setKernStringWithCenter:", centre, nullptr, 0, no, 1, NoArgument},
        {"setKernStringWithCenter:color:", centre, nullptr, 0, no, 1, ColorArgument},
        {"setKernStringWithCenter2:", centre, nullptr, 0, no, 4, NoArgument},
        {"setKernStringWithCenter2:size:", centre, nullptr, 0, no, no, KernArgument},
        {"setKernStringWithRight:", right, nullptr, 0, no, 2, NoArgument},
        {"setKernStringWithRight2:", right, nullptr, 0, no, 1, NoArgument},
        {"setButtonTitle:", centre, "Helvetica Neue Light", 12, grey(239), 2, NoArgument},
        {"setButtonTitle2:", centre, "Helvetica Neue Thin", 17, grey(230), 2, NoArgument},
        {"setButtonTitleWithFont:font:", centre, nullptr, 0, grey(239), 2, FontArgument},
        {"setShadowsTitle:", no, nullptr, 0, no, 2, NoArgument},
        {"setShadowsTitle2:", no, nullptr, 0, no, no, NoArgument},
        {"setShadowsTitleCentre:", centre, nullptr, 0, no, no, NoArgument},
        {"setShadowsTitleCentre2:", centre, nullptr, 0, no, no, NoArgument},
        {"setShadowsTitleGuide:", centre, nullptr, 0, no, no, NoArgument},
        {"setShadowsTitleWithCentre:", centre, nullptr, 0, no, no, NoArgument},
        {"setShadowsTitleWithCentre5:", centre, nullptr, 0, no, no, NoArgument},
        {"setShadowsTitleCentre7:", centre, nullptr, 0, grey(202), no, NoArgument},
        {"setShadowsTitleCentre8:", centre, nullptr, 0, grey(166), no, NoArgument},
        {"setShadowsTitleForLeft:", centre, nullptr, 0, QColor(147, 147, 157), no, NoArgument},
        {"setShadowsTitleForRight:", centre, nullptr, 0, QColor(160, 160, 176), no, NoArgument},
        {"setShadowsTitleForLeftSelect:", centre, nullptr, 0, grey(234), no, NoArgument},
        {"setShadowsTitleForRightSelect:", centre, nullptr, 0, QColor(74, 220, 191), no, NoArgument},
        {"setShadowsReportForLeft:", right, nullptr, 0, grey(156), no, NoArgument},
        {"setShadowsTitleWithSort:", no, nullptr, 0, grey(105), no, NoArgument},
        {"setSizeWithColor:color:", right, nullptr, 0, no, no, ColorArgument},
        {"setShadowsTitleWithColor:color:", centre, nullptr, 0, no, no, ColorArgument},
        {"setShadowsTitleWithOK:color:", no, nullptr, 0, no, no, ColorArgument},
        {"setShadowsTitleWithAttribute:aligment:lineBreak:color:", no, nullptr, 0, no, no,
            AlignmentArgument | LineBreakArgument | ColorArgument},
    };
    // Has to be an assertion: the loop runs to the table's count, and with more styles than rows
    // it would read past the end of the array.
    ASSERT_EQ(StyleTable::labelStyleCount(), int(std::size(rows)));
    for (int i = 0; i < StyleTable::labelStyleCount(); ++i)
        checkRow(StyleTable::row(LabelStyle(i)), rows[i]);
}

TEST(StyleTable, ButtonStyles)
{
    // Like the label rows, these stand in the order of the enum. Selectors that also occur among
    // the labels can have other values here: setShadowsTitle: has a font and colour for buttons
    // but only a kern for labels.
    const Expected rows[] = {
        {"setAlternateTitleWithColor:color:font:", centre, nullptr, 0, no, no, ColorArgument | FontArgument},
        {"setTitleWithColor:color:font:", centre, nullptr, 0, no, no, ColorArgument | FontArgument},
        {"setTitleWithColor:withTextColor:", centre, "Helvetica Neue", 13, no, no, ColorArgument},
        {"setCleanWithColor2:withTextColor:", centre, "Helvetica Neue Thin", 19, no, no, ColorArgument},
        {"setShadowsTitle:", centre, "Lucida Grande", 14, grey(202), no, NoArgument},
        {"setShadowsTitleWithCentre:", centre, "Lucida Grande", 17, grey(239), no, NoArgument},
        {"setShadowsTitleWithCentre2:", centre, "Lucida Grande", 14, grey(224), no, NoArgument},
        {"setShadowsTitleWithDisable:", centre, "Lucida Grande", 14, grey(40), no, NoArgument},
        {"setShadowsTitleForDup:", centre, "Lucida Grande", 12, grey(202), no, NoArgument},
        {"setShadowsTitleWithSort:", centre, nullptr, 0, grey(105), no, NoArgument},
        {"setShadowsTitleWithLeft:", no, nullptr, 0, grey(169), no, NoArgument},
    };
    ASSERT_EQ(StyleTable::buttonStyleCount(), int(std::size(rows)));
    for (int i = 0; i < StyleTable::buttonStyleCount(); ++i)
        checkRow(StyleTable::row(ButtonStyle(i)), rows[i]);
    // Expected has no column for this flag, and the first two rows are otherwise alike, so it is
    // checked separately.
    EXPECT_TRUE(StyleTable::button(ButtonStyle::AlternateTitleWithColor).alternateTitle);
    EXPECT_FALSE(StyleTable::button(ButtonStyle::TitleWithColor).alternateTitle);
}

TEST(FontMapping, NamedFacesBecomeNotoSansAtTheirWeight)
{
    struct
    {
        const char *face;
        QFont::Weight weight;
    } cases[] = {{"Helvetica Neue", QFont::Normal}, {"Helvetica Neue Light", QFont::Light}, {"Helvetica Neue Thin", QFont::Thin},
        {"Helvetica Neue UltraLight", QFont::ExtraLight}, {"Lucida Grande", QFont::Normal}};
    for (const auto &c : cases) {
        // A QFont holds what was asked for, while QFontInfo tells which font was really found.
        // Both are checked, since a request for Thin would keep its weight even if no such face
        // were installed.
        const QFont f = FontMapping::font(QString::fromLatin1(c.face), 17);
        EXPECT_EQ(f.weight(), c.weight) << c.face;
        EXPECT_EQ(f.pixelSize(), 17) << c.face;
        EXPECT_EQ(f.families().value(0), QStringLiteral("Inter"));
        // The installed family really has the weight, so thin text does not show as regular.
        EXPECT_EQ(QFontInfo(f).weight(), c.weight) << c.face;
    }
    // Inter is there to map to, also for a face asked for by name.
    EXPECT_EQ(QFontInfo(FontMapping::systemFont(13)).family(), QStringLiteral("Inter"));
    // Registers replacements for the whole process, so that fonts built directly from a name,
    // without going through FontMapping, also end up as Inter.
    FontMapping::installSubstitutions();
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Lucida Grande"))).family(), QStringLiteral("Inter"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Helvetica Neue Thin"))).family(), QStringLiteral("Inter"));
}

// Many characters are shared by Chinese and Japanese but drawn differently, so the face for the
// current language has to come first among the CJK ones. It sits at index 2, behind Inter and Noto
// Sans: SC for zh-Hans, JP for ja.
TEST(FontMapping, CjkFaceOrderFollowsTheInterfaceLanguage)
{
    FontMapping::setInterfaceLanguage(QStringLiteral("zh-Hans"));
    EXPECT_EQ(FontMapping::families(), QStringList({"Inter", "Noto Sans", "Noto Sans CJK SC", "Noto Sans CJK JP"}));
    // Fonts made after the change carry the new order too, not just the list that families
    // returns.
    EXPECT_EQ(FontMapping::font(QStringLiteral("Lucida Grande"), 12).families().value(2), QStringLiteral("Noto Sans CJK SC"));
    FontMapping::setInterfaceLanguage(QStringLiteral("ja"));
    EXPECT_EQ(FontMapping::families().value(2), QStringLiteral("Noto Sans CJK JP"));
    FontMapping::setInterfaceLanguage(QStringLiteral("en"));
    EXPECT_EQ(FontMapping::families().value(0), QStringLiteral("Inter"));
    // Without a code of its own it follows the interface language.
    FontMapping::setInterfaceLanguage(QString());
    // The empty code also serves as clean-up: later tests no longer see a language forced by this
    // one.
    EXPECT_EQ(FontMapping::interfaceLanguage(), LanguageSetting::languageBundle()->code());
}

TEST(StyleTable, AStyleWithoutAttributesLeavesThePlainText)
{
    QLabel label;
    TextFieldAddation::setShadowsTitle2(&label, QStringLiteral("Plain"));
    EXPECT_EQ(label.text(), QStringLiteral("Plain"));
    // A style without attributes still counts as applied, so the optional has a value and its
    // count is 0.
    ASSERT_TRUE(StyleTable::applied(&label).has_value());
    EXPECT_EQ(StyleTable::applied(&label)->attributeCount(), 0);
    // Comparing fonts includes the kind of letter spacing. The expected font therefore needs an
    // absolute spacing of 0, since an untouched QFont has percentage spacing and would compare
    // unequal.
    EXPECT_EQ(label.font(), [] {
        QFont f = FontMapping::defaultTextFont();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        return f;
    }());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QApplication::palette(&label).color(QPalette::WindowText));

    TextFieldAddation::setKernString(&label, QStringLiteral("Kerned"));
    EXPECT_EQ(StyleTable::applied(&label)->attributeCount(), 1);
    EXPECT_EQ(label.font().letterSpacing(), 2.0);
    EXPECT_EQ(label.font().letterSpacingType(), QFont::AbsoluteSpacing);
}

// Each style starts from the defaults instead of building on the one before. Colour, alignment,
// font and kern set by the first call must be gone when the second does not mention them.
TEST(StyleTable, StylingTwiceKeepsOnlyTheSecondStyle)
{
    QLabel label;
    // Only the horizontal part belongs to the styles. It goes from right to centre to left below,
    // while AlignVCenter stays throughout.
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TextFieldAddation::setShadowsTitleForRightSelect(&label, QStringLiteral("Selected"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(74, 220, 191));
    EXPECT_EQ(label.alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    TextFieldAddation::setKernString(&label, QStringLiteral("Again"));
    EXPECT_EQ(label.text(), QStringLiteral("Again"));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QApplication::palette(&label).color(QPalette::WindowText));
    EXPECT_EQ(label.alignment(), Qt::AlignLeft | Qt::AlignVCenter); // vertical placement is the label's own
    EXPECT_EQ(label.font().letterSpacing(), 2.0);

    TextFieldAddation::setButtonTitle(&label, QStringLiteral("SCAN"));
    EXPECT_EQ(label.font().pixelSize(), 12);
    EXPECT_EQ(label.font().weight(), QFont::Light);
    // This style sets nothing but a colour, so the 12 pixel size, the light weight and the spacing
    // of 2 from setButtonTitle must all return to their defaults.
    TextFieldAddation::setShadowsTitleWithSort(&label, QStringLiteral("Size"));
    EXPECT_EQ(label.font().pixelSize(), FontMapping::defaultTextFont().pixelSize());
    EXPECT_EQ(label.font().weight(), QFont::Normal);
    EXPECT_EQ(label.font().letterSpacing(), 0.0);
}

TEST(StyleTable, ArgumentsLandInTheirAttributes)
{
    QLabel label;
    // The table leaves the kern of this style open and takes it from the caller, so 7 becomes the
    // letter spacing.
    TextFieldAddation::setKernStringWithCenter2(&label, QStringLiteral("Wide"), 7);
    EXPECT_EQ(label.font().letterSpacing(), 7.0);
    TextFieldAddation::setSizeWithColor(&label, QStringLiteral("12.3 MB"), QColor(1, 2, 3));
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(1, 2, 3));
    // The mask drops the vertical bits, which the style does not set.
    EXPECT_EQ(label.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const QFont big = FontMapping::font(QStringLiteral("Helvetica Neue UltraLight"), 30);
    // Mixes both sources: the 30 pixel font comes from the argument, and the grey of 239 from the
    // table.
    TextFieldAddation::setButtonTitleWithFont(&label, QStringLiteral("42"), big);
    EXPECT_EQ(label.font().pixelSize(), 30);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), grey(239));
}

TEST(StyleTable, TheAttributeStyleCutsLongTextsToTheLabelWidth)
{
    QLabel label;
    label.resize(80, 17);
    // A shown widget gets its resize events at once, while a hidden one gets them only when it is
    // shown. The cuts below are expected right after each resize.
    label.show();
    const QString path = QStringLiteral("/Users/someone/Library/Caches/com.example.application/data");
    TextFieldAddation::setShadowsTitleWithAttribute(&label, path, Qt::AlignLeft, LineBreakMode::TruncatingMiddle, grey(90));
    EXPECT_NE(label.text(), path);
    // U+2026 is the ellipsis put in place of the part cut out. The cut is in the middle, so the
    // beginning of the path must survive.
    EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("/U")));
    // With enough room the whole path returns, so cutting has to start from the complete text each
    // time and not from the shortened one in the label.
    label.resize(2000, 17);
    EXPECT_EQ(label.text(), path);

    // Any later style drops the cutting.
    TextFieldAddation::setShadowsTitle2(&label, path);
    // Narrower than the first cut at 80, yet the text stays whole, which shows that the resize no
    // longer triggers any cutting.
    label.resize(40, 17);
    EXPECT_EQ(label.text(), path);

    TextFieldAddation::setShadowsTitleWithAttribute(
        &label, QStringLiteral("a b c d"), Qt::AlignRight, LineBreakMode::WordWrapping, grey(90));
    // This mode is handed to the label's own word wrap, which the next style must switch off
    // again.
    EXPECT_TRUE(label.wordWrap());
    TextFieldAddation::setShadowsTitle2(&label, QStringLiteral("x"));
    EXPECT_FALSE(label.wordWrap());
}

TEST(StyleTable, ButtonStylesSetTitlesAndAlternateTitles)
{
    ImageButton button;
    ButtonAddation::setShadowsTitle(&button, QStringLiteral("Cookies"));
    EXPECT_EQ(button.text(), QStringLiteral("Cookies"));
    EXPECT_EQ(button.font().pixelSize(), 14);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), grey(202));

    // Writes only the alternate title and leaves the normal one alone.
    ButtonAddation::setAlternateTitleWithColor(&button, QStringLiteral("On"), QColor(9, 9, 9), FontMapping::systemFont(11));
    EXPECT_EQ(button.alternateTitle(), QStringLiteral("On"));
    EXPECT_EQ(button.text(), QStringLiteral("Cookies")); // the title stays
    // The second argument picks the style of the alternate title, which is kept apart from that of
    // the normal one.
    EXPECT_EQ(StyleTable::applied(&button, true)->color, QColor(9, 9, 9));

    ButtonAddation::setShadowsTitleWithLeft(&button, QStringLiteral("Left"));
    EXPECT_EQ(button.titleAlignment(), Qt::AlignHCenter); // no alignment: the button's own centring

    // The button styles also work on a plain QPushButton, where the colour goes into the same
    // palette role.
    QPushButton plain;
    ButtonAddation::setShadowsTitleWithDisable(&plain, QStringLiteral("Off"));
    EXPECT_EQ(plain.text(), QStringLiteral("Off"));
    EXPECT_EQ(plain.palette().color(QPalette::ButtonText), grey(40));
}

TEST(TextMeasuring, WidthsAreTruncatedAndEmptyTextMeasuresZero)
{
    QLabel label;
    label.resize(100, 17);
    EXPECT_EQ(TextFieldAddation::getTextWidth(&label), 0);
    EXPECT_EQ(TextFieldAddation::getTextWidth(nullptr), 0);

    TextFieldAddation::setKernString(&label, QStringLiteral("Removing junk files"));
    // setKernString gives the label a spacing of 2, but the width is measured without it, so the
    // comparison font has its spacing set back to 0.
    QFont plain = label.font();
    plain.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    // The box is the label's width plus 300, here 400, and so tall that wrapping never runs out of
    // lines. The result is cut to a whole number: 118.9 would give 118.
    const qreal exact = QFontMetricsF(plain).boundingRect(QRectF(0, 0, 400, 1e7), Qt::TextWordWrap, label.text()).width();
    EXPECT_EQ(TextFieldAddation::getTextWidth(&label), int(exact));
    // Makes sure that the comparison above was not between two widths near zero.
    EXPECT_GT(exact, 40);

    // Longer than the field plus 300: measured within that box, so it wraps instead of growing.
    TextFieldAddation::setKernString(&label, QString(200, QLatin1Char('w')).replace(QStringLiteral("wwwww"), QStringLiteral("wwww ")));
    EXPECT_LE(TextFieldAddation::getTextWidth(&label), 400);

    QPushButton button(QStringLiteral("REMOVE"));
    ButtonAddation::setShadowsTitle(&button, QStringLiteral("REMOVE"));
    // Buttons are measured by the same rule, with 300 added to their own width.
    EXPECT_EQ(ButtonAddation::buttonTextSize(&button),
        int(QFontMetricsF(button.font())
                .boundingRect(QRectF(0, 0, button.width() + 300, 1e7), Qt::TextWordWrap, QStringLiteral("REMOVE"))
                .width()));
}

// The limit belongs to the single line: 141.0 still gives a height of 17, 141.5 gives 37. A width
// of 0, as for empty text, counts as one line. Left edge and width are kept in every case.
TEST(TextMeasuring, LayoutGivesOneLineUpTo141AndTwoAbove)
{
    const QRect frame(12, 9, 150, 20);
    EXPECT_EQ(TextFieldAddation::layoutFrame(frame, 141.0), QRect(12, 16, 150, 17));
    EXPECT_EQ(TextFieldAddation::layoutFrame(frame, 141.5), QRect(12, 4, 150, 37));
    EXPECT_EQ(TextFieldAddation::layoutFrame(frame, 0), QRect(12, 16, 150, 17));

    QLabel label;
    label.setGeometry(frame);
    label.setText(QStringLiteral("Short"));
    TextFieldAddation::setLayout(&label);
    EXPECT_EQ(label.geometry(), QRect(12, 16, 150, 17));
    label.setText(QStringLiteral("A rather long explanation that needs two lines"));
    // By now the label stands at y 16 with a height of 17, not in the original frame, and still
    // lands on y 4 and height 37. Laying out again therefore does not make the label drift.
    TextFieldAddation::setLayout(&label);
    EXPECT_EQ(label.geometry(), QRect(12, 4, 150, 37));
}

TEST(ColorAddation, GreysAndRgbaColours)
{
    EXPECT_EQ(ColorAddation::colorWithValue(255), QColor(Qt::white));
    EXPECT_EQ(ColorAddation::colorWithValue(0), QColor(Qt::black));
    EXPECT_EQ(ColorAddation::colorWithValue(120).red(), 120);
    const QColor halfRed = colorWithRGBA(255, 0, 0, 0.5f);
    EXPECT_EQ(halfRed.red(), 255);
    EXPECT_EQ(halfRed.green(), 0);
    // QColor stores alpha in 16 bits, so 0.5 comes back very slightly off. The tolerance allows
    // for that, but not for 8 bits, where 128 / 255 is about 0.502.
    EXPECT_NEAR(halfRed.alphaF(), 0.5f, 1e-4);
}

TEST(ColorAddation, TheApplicationAnswersTheFourSystemColours)
{
    // Changes the palette and style of the running application, and nothing here puts them back.
    ColorAddation::installSystemColors(*qApp);
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Highlight), QColor(120, 120, 120));
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Highlight), QColor(120, 120, 120));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::HighlightedText), QColor(Qt::white));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(105, 105, 105));
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), QColor(105, 105, 105));

    // A focus ring drawn by the application's style is white.
    QImage canvas(60, 30, QImage::Format_ARGB32);
    // Black, so that a ring in any darker colour could not pass for the white one.
    canvas.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter p(&canvas);
        QStyleOptionFocusRect option;
        option.rect = QRect(5, 5, 50, 20);
        qApp->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p);
    }
    // Point (30, 5) lies on the top edge of the ring's rectangle, which starts at y 5 and spans x
    // 5 to 54. A lightness of 255 is reached by pure white only.
    EXPECT_EQ(QColor(canvas.pixel(30, 5)).lightness(), 255);

    // Installing twice keeps one wrapper style.
    QStyle *style = qApp->style();
    ColorAddation::installSystemColors(*qApp);
    EXPECT_EQ(qApp->style(), style);

    // Selected text in a field draws white on grey 120.
    QLineEdit field(QStringLiteral("selected words"));
    field.resize(160, 24);
    field.selectAll();
    const QImage shot = field.grab().toImage();
    bool sawSelection = false;
    // Walks along the middle row until one pixel has exactly the selection's grey. Pixels on the
    // letters are blended with the text colour, so the match comes from the space around them.
    for (int x = 0; x < shot.width() && !sawSelection; ++x)
        sawSelection = QColor(shot.pixel(x, shot.height() / 2)) == QColor(120, 120, 120);
    EXPECT_TRUE(sawSelection);
}
