/*
 * Checks NamedImage against the names the program asks for. A hand-kept list, the literals scraped
 * from the source tree and the flags of a property list each go through NamedImage::exists, and
 * the misses are gathered so that one failure message lists them together. Further tests fix the
 * scale of a pixmap, the exact spelling of names and the handling of an unknown name, and the last
 * one draws the images into a single PNG. The source and plist paths come from MORAVEL_SOURCE_DIR,
 * so the tests need the source tree in place when they run.
 */
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "TestBuildPaths.h"
#include "platform/PlistCodec.h"
#include "public/ui/NamedImage.h"
#include "support/TestEnvironment.h"

namespace {

// Every image name the foundation, the application shell and the system junk
// screens ask for, spelled exactly (two use the full-width hyphen U+FF0D).
const char *const kFoundationAndShellImages[] = {
    "check-ok",
    "check-problem",
    "chek",
    "complete-icon",
    "interrupt-icon",
    "iconWarning",
    "home-icon",
    "select",
    "unselect",
    "select-unselect",
    "select-click",
    "filter－check",
    "progress-blue",
    "progress-bar－left",
    "progress-bar－mid",
    "progress-bar－right",
    "progress-bar－texture",
    "cheking－000",
    "searchhing-icon",
    "wait－000",
    "list-waitting000",
    "list-waitting001",
    "list-waitting002",
    "list-waitting003",
    "listline",
    "list-right",
    "list-right-select",
    "selectlist-mid",
    "list-control-date",
    "list2-white-left",
    "list2-white-mid",
    "list2-white-right",
    "list2-black-left",
    "list2-black-mid",
    "list2-black-right",
    "list-select-left",
    "list-select-mid",
    "list-select-right",
    "list-select-left-nokey1",
    "list-select-mid-nokey1",
    "list-select-right-nokey1",
    "removinglist-mask",
    "main-leftpanel",
    "main-panel－mid",
    "background－mid",
    "searchlist-navigation2",
    "_control-panel－mid",
    "hepl-panel",
    "list-control－2-mid",
    "set_title",
    "split",
    "dup-drag-icon",
    "onoff-normal",
    "slider-button",
    "zoom-slider",
    "sort-nomal",
    "sort-click",
    "sort-by-up",
    "sort-by-down",
    "sortby-normal",
    "sortby-click",
    "number-panel-left",
    "number-panel-mid",
    "number-panel-right",
    "number-panel-left-click",
    "number-panel-mid-click",
    "number-panel-right-click",
    "helptips-icon",
    "helptips-icon-click",
    "notice-icon-1",
    "notice-icon-2",
    "set－cookie－del－nomal",
    "set－cookie－del－click",
    "out-circle",
    "line-drag-2",
    "folder-drag-black",
    "exit-normal_10",
    "exit-activenokey_10",
    "exit-click_10",
    "exit-light_10",
    "min-normal_10",
    "min-activenokey_10",
    "min-click_10",
    "min-light_10",
    "max-normal_10",
    "max-activenokey_10",
    "max-click_10",
    "max-light_10",
    "s-icon",
    "s-icon-click",
    "leftbutton-sys-normal",
    "leftbutton-sys-click",
    "leftbutton-broswer-normal",
    "leftbutton-broswer-click",
    "leftbutton-duplicate-normal",
    "leftbutton-duplicate-click",
    "leftbutton-old-normal",
    "leftbutton-old-click",
    "leftbutton-startup-normal",
    "leftbutton-startup-click",
    "leftbutton-uninstall-normal",
    "leftbutton-uninstall-click",
    "leftbutton-adware-normal",
    "leftbutton-adware-click",
    "leftbutton-eraser-normal",
    "leftbutton-eraser-click",
    "leftbutton-home-normal",
    "similarclean_normal",
    "similarclean_click",
    "extensionclean_normal",
    "extensionclean_click",
    "itunesclean_normal",
    "itunesclean_click",
    "set－system－nomal",
    "set－system－click",
    "set－itunes－nomal",
    "set－itunes－click",
    "set－duplicate－nomal",
    "set－duplicate－click",
    "set－old－nomal",
    "set－old－click",
    "set－uninstaller－nomal",
    "set－uninstaller－click",
    "set－sweeper－nomal",
    "set－sweeper－click",
    "set－adware－nomal",
    "set－adware－click",
    "user-cache-icon",
    "user-log-icon",
    "trash-icon",
    "mail-icon",
    "iphoto-icon",
    "ios-software-update-icon",
    "iosphoto-cache-icon",
    "broken-login-icon",
    "binary-icon",
    "system-log-icon",
    "system-cache-icon",
    "broken-preference-icon",
    "language1-icon",
    "app-image-icon",
    "Bad Alias",
    "User Downloads",
    "Cookie",
    "History",
    "Session",
    "Internet Cache",
};

// Literal image names handed to the image lookups anywhere in the sources:
// NamedImage, ImageView::setImageNamed and the ImageDrawing helpers. Literals
// joined to other text with '+' are composed at run time and left to the
// list above; so are patterns with '%'.
QStringList namesUsedInSources()
{
    // The pattern ends with the opening parenthesis, so a match stops just inside the argument
    // list; the scan below counts on that. setImageNamed is matched without a class name because
    // it is called on an object. A new lookup function has to be added here, or its names go
    // unseen.
    static const QRegularExpression call(
        QStringLiteral("(NamedImage::(pixmap|icon|exists)|setImageNamed|ImageDrawing::(stretch|tile|threeSlice))\\s*\\("));
    // Matches a whole string literal and takes a backslash together with the character after it,
    // so an escaped quote does not end the literal. Group 1 is the text between the quotes as
    // written in the source, with no escapes decoded.
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList names;
    // Only src is walked, so names used by the tests, such as the deliberately unknown one below,
    // are not collected.
    QDirIterator it(QStringLiteral(MORAVEL_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Decoding as UTF-8 keeps a full-width hyphen as one character, so the names found here
        // compare equal to those NamedImage is asked for.
        const QString text = QString::fromUtf8(file.readAll());
        auto calls = call.globalMatch(text);
        while (calls.hasNext()) {
            const auto match = calls.next();
            // The call's arguments: up to the closing parenthesis that balances the opening one.
            qsizetype pos = match.capturedEnd();
            // Starts at 1 because the match has already taken the opening parenthesis.
            int depth = 1;
            bool inString = false;
            const qsizetype begin = pos;
            for (; pos < text.size() && depth > 0; ++pos) {
                const QChar ch = text.at(pos);
                // Parentheses inside a string literal must not change the depth, so quotes switch
                // the counting off and on. Reading pos - 1 is in range, as pos starts behind the
                // matched call.
                if (ch == u'"' && text.at(pos - 1) != u'\\')
                    inString = !inString;
                else if (!inString && ch == u'(')
                    ++depth;
                else if (!inString && ch == u')')
                    --depth;
            }
            // The loop steps once more after the depth falls to 0, so pos is one past the closing
            // parenthesis. For exists("a") the scan covers four characters and the argument text
            // is the first three, "a" with its quotes.
            const QString arguments = text.mid(begin, pos - begin - 1);
            if (arguments.contains(QStringLiteral("const QString &")))
                continue; // a declaration, not a call
            // An argument list can hold several names: in a conditional such as on ? "a" : "b"
            // both literals are collected and both must resolve.
            auto literals = literal.globalMatch(arguments);
            while (literals.hasNext()) {
                const auto found = literals.next();
                const QString name = found.captured(1);
                qsizetype after = found.capturedEnd();
                // Steps over the end of a wrapper such as QStringLiteral("a") to reach the next
                // character that matters, which may be a plus sign.
                while (after < arguments.size() && (arguments.at(after) == u')' || arguments.at(after).isSpace()))
                    ++after;
                // The same search backwards, starting in front of the opening quote. In prefix +
                // QStringLiteral("mid") it passes the parenthesis, then the letters of the
                // wrapper, then the space, and stops at the plus sign.
                qsizetype before = found.capturedStart() - 1;
                while (before >= 0 && (arguments.at(before).isSpace() || arguments.at(before) == u'('))
                    --before;
                while (before >= 0 && arguments.at(before).isLetterOrNumber())
                    --before; // QStringLiteral / QString
                while (before >= 0 && arguments.at(before).isSpace())
                    --before;
                // Both indices may have run off the text when the literal stands at an edge of the
                // arguments, so each is checked before it is used.
                const bool joined
                    = (after < arguments.size() && arguments.at(after) == u'+') || (before >= 0 && arguments.at(before) == u'+');
                if (name.isEmpty() || joined || name.contains(u'%'))
                    continue;
                // The two spaces and the parenthesis separate the name from the file it was found
                // in. The resolving test cuts the entry at that same separator, so the two places
                // must change together. A name used twice gives two entries.
                names << name + QStringLiteral("  (") + QFileInfo(file.fileName()).fileName() + QLatin1Char(')');
            }
        }
    }
    return names;
}

} // namespace

TEST(NamedImage, EveryImageOfTheFoundationShellAndJunkScreensExists)
{
    // Misses are collected instead of asserted one by one, so a single run shows the full list.
    QStringList missing;
    for (const char *name : kFoundationAndShellImages) {
        if (!NamedImage::exists(QString::fromUtf8(name)))
            missing << QString::fromUtf8(name);
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing images: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(NamedImage, EveryNameHandedToNamedImageInTheSourcesResolves)
{
    // The five names checked next guard the scraper itself: if its patterns stopped matching, the
    // list would be empty and the search for missing images would pass without having tested
    // anything.
    const QStringList used = namesUsedInSources();
    // The toolkit's own views ask for these by literal name.
    for (const char *name : {"progress-blue", "listline", "onoff-normal", "cheking－000", "searchhing-icon"})
        EXPECT_TRUE(used.join(QLatin1Char('\n')).contains(QString::fromUtf8(name))) << name;
    QStringList missing;
    for (const QString &entry : used) {
        // Turns "listline  (SomeView.cpp)" back into "listline" for the lookup, while the message
        // keeps the whole entry and so tells where the name is used.
        const QString name = entry.left(entry.indexOf(QStringLiteral("  (")));
        if (!NamedImage::exists(name))
            missing << entry;
    }
    EXPECT_TRUE(missing.isEmpty()) << "names with no image: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(NamedImage, EveryFlagOfTheLanguageTableExists)
{
    const QVariantMap languages = PlistCodec::fromFile(QStringLiteral(MORAVEL_SOURCE_DIR "/resources/plists/Language.plist")).toMap();
    // A plist that could not be read gives an empty map, and the loop below would then pass
    // without checking a flag.
    ASSERT_FALSE(languages.isEmpty());
    QStringList missing;
    for (const QVariant &entry : languages) {
        // An entry with no country yields an empty string and is skipped, since it names no image.
        const QString flag = entry.toMap().value(QStringLiteral("country")).toString();
        if (!flag.isEmpty() && !NamedImage::exists(flag))
            missing << flag;
    }
    EXPECT_TRUE(missing.isEmpty()) << "flags with no image: " << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(NamedImage, PixmapsComeAtTwiceTheirPointSize)
{
    const QPixmap ok = NamedImage::pixmap(QStringLiteral("check-ok"));
    ASSERT_FALSE(ok.isNull());
    // With a ratio of 2, the 32 by 32 pixels stand for 16 by 16 points. The three checks belong
    // together: a pixmap with the right pixels but a ratio of 1 would be laid out at double size.
    EXPECT_EQ(ok.devicePixelRatio(), 2.0);
    EXPECT_EQ(ok.deviceIndependentSize().toSize(), QSize(16, 16));
    EXPECT_EQ(ok.size(), QSize(32, 32));

    // The full-width hyphen is part of the name; the ASCII one is another name.
    EXPECT_TRUE(NamedImage::exists(QStringLiteral("progress-bar－left")));
    EXPECT_FALSE(NamedImage::exists(QStringLiteral("progress-bar-left")));
    // A name may contain a space, and it is looked up as it stands.
    EXPECT_FALSE(NamedImage::icon(QStringLiteral("Bad Alias")).isNull());
}

TEST(NamedImage, AnUnknownNameIsLoggedAndRemembered)
{
    EXPECT_FALSE(NamedImage::exists(QStringLiteral("no-such-image")));
    EXPECT_TRUE(NamedImage::pixmap(QStringLiteral("no-such-image")).isNull());
    EXPECT_TRUE(NamedImage::icon(QStringLiteral("no-such-image")).isNull());
    // The name has been asked for in three ways by now, so the test does not settle which of the
    // calls records it.
    EXPECT_TRUE(NamedImage::missingNames().contains(QStringLiteral("no-such-image")));
    EXPECT_FALSE(NamedImage::missingNames().contains(QStringLiteral("check-ok")));
}

// A contact sheet of every image on a light and a dark ground, for a person to look at.
TEST(NamedImage, ContactSheet)
{
    const QStringList names = NamedImage::allNames();
    ASSERT_GE(names.size(), int(std::size(kFoundationAndShellImages)));
    const int columns = 6, cellW = 190, cellH = 84;
    // Rounds up so that a partly filled last row gets its space: 13 names give (13 + 5) / 6 = 3
    // rows.
    const int rows = (int(names.size()) + columns - 1) / columns;
    // The sheet has two pixels to a point, like the images. The ratio is set before the painter is
    // opened, so the drawing below can work in points.
    QImage sheet(columns * cellW * 2, rows * cellH * 2, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(2.0);
    sheet.fill(QColor(250, 250, 252));
    QPainter p(&sheet);
    QFont font = p.font();
    font.setPixelSize(10);
    p.setFont(font);
    for (int i = 0; i < names.size(); ++i) {
        // Cells fill row by row: number 8 lands in column 2 of row 1, at (380, 84).
        const QRect cell((i % columns) * cellW, (i / columns) * cellH, cellW, cellH);
        // The left half of the cell is light and the right half dark; the lowest 20 points are
        // left free for the name.
        p.fillRect(cell.adjusted(4, 4, -cellW / 2, -20), QColor(255, 255, 255));
        p.fillRect(cell.adjusted(cellW / 2, 4, -4, -20), QColor(53, 53, 59));
        const QPixmap image = NamedImage::pixmap(names.at(i));
        QSizeF size = image.deviceIndependentSize();
        // Only an image larger than 83 by 54 points is shrunk, keeping its proportions; smaller
        // ones are drawn at their own size.
        if (size.width() > cellW / 2 - 12 || size.height() > cellH - 30)
            size.scale(cellW / 2 - 12, cellH - 30, Qt::KeepAspectRatio);
        for (int side = 0; side < 2; ++side) {
            // Gives the middle of each ground: 47 points from the cell's left edge for the light
            // one, 138 for the dark one, and 34 points down for both.
            const QPointF centre(cell.left() + cellW / 4 + side * (cellW / 2 - 4), cell.top() + (cellH - 20) / 2 + 2);
            p.drawPixmap(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), image, image.rect());
        }
        p.setPen(QColor(60, 60, 68));
        p.drawText(cell.adjusted(4, cellH - 18, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, names.at(i));
    }
    // Painting is finished before the image is written out.
    p.end();
    EXPECT_TRUE(sheet.save(TestEnvironment::artifactDir() + QStringLiteral("/images-contact-sheet.png")));
}
