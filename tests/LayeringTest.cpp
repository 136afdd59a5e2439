/*
 * Checks the include structure and the file lengths of the source tree. A path is reduced to its
 * folder by areaOf, the folder to a number by floorOf, and mayInclude judges a pair of folders by
 * number, by widget use and by the tool edges. One test pins these rules on chosen pairs, the next
 * applies them to the quoted includes found under src, and the last shares only the directory
 * walk. A new folder needs an entry in tools() or in the table of floorOf, or the include walk
 * stops at its first file.
 */
#include "TestBuildPaths.h"
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The folder of a source or an included path: "public/ui" for
// "public/ui/CleanReportVC.h", "shell" for "shell/QuitPolicy.h", "main.cpp"
// for the entry point.
QString areaOf(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    // "ui" counts only as the second of at least three parts: "public/ui/A.h" gives "public/ui",
    // while "public/x/ui/A.h" gives "public". Anything under "vc" stays "vc", however deep.
    if (parts.size() > 2 && (parts[1] == QLatin1String("ui") || parts[0] == QLatin1String("vc")))
        return parts[0] == QLatin1String("vc") ? QStringLiteral("vc") : parts[0] + QStringLiteral("/ui");
    // A bare name comes back whole, so an include written as "A.h" gives the area "A.h", which has
    // no floor and is refused later.
    return parts.size() > 1 ? parts[0] : parts.value(0);
}

QString toolOf(const QString &area)
{
    // Dropping the three characters of "/ui" makes both halves of a tool compare equal:
    // "Adware/ui" and "Adware" both give "Adware".
    return area.endsWith(QLatin1String("/ui")) ? area.chopped(3) : area;
}

const QStringList &tools()
{
    static const QStringList names{QStringLiteral("Adware"), QStringLiteral("Itunes"), QStringLiteral("ScanCode"),
        QStringLiteral("alias-shredder"), QStringLiteral("browser"), QStringLiteral("duplicates"), QStringLiteral("large-old"),
        QStringLiteral("memory"), QStringLiteral("one-click"), QStringLiteral("photos"), QStringLiteral("security"),
        QStringLiteral("startup"), QStringLiteral("uninstaller")};
    return names;
}

// The floors, lowest first. A folder includes its own floor and those below.
int floorOf(const QString &area)
{
    // 6 and 7 are left free for the tools, engine below widgets. mayInclude tests for these two
    // numbers literally, so renumbering the floors means changing both places.
    static const QHash<QString, int> fixed{{QStringLiteral("platform"), 0}, {QStringLiteral("platform/ui"), 1},
        {QStringLiteral("public"), 2}, {QStringLiteral("public/ui"), 3}, {QStringLiteral("shell"), 4}, {QStringLiteral("toolscreen"), 5},
        {QStringLiteral("vc"), 8}, {QStringLiteral("main.cpp"), 9}};
    if (fixed.contains(area))
        return fixed.value(area);
    if (tools().contains(toolOf(area)))
        return area.endsWith(QLatin1String("/ui")) ? 7 : 6;
    // An unknown folder gets -1, which mayInclude refuses on either side of an include.
    return -1;
}

bool isWidgets(const QString &area)
{
    return area.endsWith(QLatin1String("/ui")) || area == QLatin1String("toolscreen") || area == QLatin1String("vc")
        || area == QLatin1String("main.cpp");
}

// The only places where one tool uses another: the one-click scan drives the
// junk, adware, large-and-old, startup and duplicates engines and waits for
// the privacy scan; adware reads the uninstaller's inventory and shows its
// report; the junk scan waits for the uninstaller's; the status popup
// estimates junk with the junk engine.
bool isToolEdge(const QString &from, const QString &to)
{
    static const QSet<QPair<QString, QString>> edges{
        {QStringLiteral("one-click"), QStringLiteral("ScanCode")},
        {QStringLiteral("one-click"), QStringLiteral("Adware")},
        {QStringLiteral("one-click"), QStringLiteral("large-old")},
        {QStringLiteral("one-click"), QStringLiteral("startup")},
        {QStringLiteral("one-click"), QStringLiteral("duplicates")},
        {QStringLiteral("one-click"), QStringLiteral("browser")},
        {QStringLiteral("Adware"), QStringLiteral("uninstaller")},
        {QStringLiteral("ScanCode"), QStringLiteral("uninstaller")},
        {QStringLiteral("memory"), QStringLiteral("ScanCode")},
    };
    // The pairs are ordered, so an edge holds in one direction only: "one-click" may use
    // "duplicates", but the reverse pair is not in the set.
    return edges.contains({from, to});
}

bool mayInclude(const QString &from, const QString &to)
{
    const int fromFloor = floorOf(from);
    const int toFloor = floorOf(to);
    // Equal floors pass this check, so a folder may include itself; two different tools on one
    // floor are left to the edge check below.
    if (fromFloor < 0 || toFloor < 0 || toFloor > fromFloor)
        return false;
    // The floor numbers alone do not keep widgets out of engines: "public" (2) to "platform/ui"
    // (1) goes downwards and is stopped only here.
    if (isWidgets(to) && !isWidgets(from))
        return false;
    const bool fromTool = fromFloor == 6 || fromFloor == 7;
    const bool toTool = toFloor == 6 || toFloor == 7;
    // Edges are looked up without "/ui", so one entry serves both halves: "Adware/ui" to
    // "uninstaller/ui" is found as "Adware" to "uninstaller".
    if (fromTool && toTool && toolOf(from) != toolOf(to))
        return isToolEdge(toolOf(from), toolOf(to));
    return true;
}

TEST(Layering, TheFloorsAreOrderedAndToolsMeetOnlyAlongTheirEdges)
{
    EXPECT_TRUE(mayInclude(QStringLiteral("public"), QStringLiteral("platform")));
    EXPECT_FALSE(mayInclude(QStringLiteral("public"), QStringLiteral("security")));
    EXPECT_FALSE(mayInclude(QStringLiteral("platform"), QStringLiteral("public")));
    EXPECT_FALSE(mayInclude(QStringLiteral("toolscreen"), QStringLiteral("ScanCode")));
    // Floor 6 lies above floor 5, so it is the widget rule that refuses this pair.
    EXPECT_FALSE(mayInclude(QStringLiteral("ScanCode"), QStringLiteral("toolscreen")));
    EXPECT_TRUE(mayInclude(QStringLiteral("ScanCode/ui"), QStringLiteral("toolscreen")));
    EXPECT_FALSE(mayInclude(QStringLiteral("ScanCode/ui"), QStringLiteral("vc")));
    EXPECT_TRUE(mayInclude(QStringLiteral("vc"), QStringLiteral("ScanCode/ui")));
    EXPECT_TRUE(mayInclude(QStringLiteral("one-click"), QStringLiteral("duplicates")));
    EXPECT_FALSE(mayInclude(QStringLiteral("duplicates"), QStringLiteral("one-click")));
    EXPECT_FALSE(mayInclude(QStringLiteral("uninstaller"), QStringLiteral("browser")));
    EXPECT_FALSE(mayInclude(QStringLiteral("Adware/ui"), QStringLiteral("security/ui")));
    EXPECT_TRUE(mayInclude(QStringLiteral("Adware/ui"), QStringLiteral("uninstaller/ui")));
}

TEST(Layering, FoldersIncludeOnlyTheFloorsBelowThem)
{
    const QString src = QStringLiteral(MORAVEL_SOURCE_DIR "/src/");
    // MultilineOption lets ^ match at the start of each line rather than only at the start of the
    // text. Includes in angle brackets do not match and are not judged.
    const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\""), QRegularExpression::MultilineOption);
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        // src ends in a slash, so the rest begins with the folder name that areaOf expects.
        const QString relative = path.mid(src.size());
        const QString from = areaOf(relative);
        // Without this check a file in an unlisted folder would pass unnoticed as long as it had
        // no quoted include.
        ASSERT_GE(floorOf(from), 0) << relative.toStdString() << " lies in no known floor";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString to = areaOf(match.next().captured(1));
            // EXPECT rather than ASSERT lets one run list the forbidden includes of the whole
            // tree.
            EXPECT_TRUE(mayInclude(from, to)) << relative.toStdString() << " includes " << to.toStdString();
        }
    }
    // A wrong source path would give an empty walk, and the loop would then pass without having
    // checked a file.
    EXPECT_GT(files, 100);
}

TEST(Layering, NoSourceFileOutgrowsAThousandLines)
{
    const QString src = QStringLiteral(MORAVEL_SOURCE_DIR "/src/");
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // Newlines are counted, so a file with 1000 of them passes and one with 1001 fails.
        const qsizetype lines = file.readAll().count('\n');
        EXPECT_LE(lines, 1000) << path.mid(src.size()).toStdString() << " has " << lines << " lines";
    }
}

} // namespace
