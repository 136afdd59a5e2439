#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The folder of a source or an included path: "public/ui" for
// "public/ui/CleanReportVC.h", "shell" for "shell/QuitPolicy.h".
QString areaOf(const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    if (parts.size() > 2 && parts[1] == QLatin1String("ui"))
        return parts[0] + QStringLiteral("/ui");
    return parts.size() > 1 ? parts[0] : QString();
}

// Layers only look down: the foundation and its toolkit never reach up into
// the shell or the screens, and no engine reaches into a widget folder.
bool mayInclude(const QString &from, const QString &to)
{
    const auto isWidgets = [](const QString &area) {
        return area.endsWith(QLatin1String("/ui")) || area == QLatin1String("vc") || area.startsWith(QLatin1String("vc/"));
    };
    const bool fromWidgets = isWidgets(from);
    const bool toWidgets = isWidgets(to);
    if (toWidgets && !fromWidgets)
        return false;
    if (from == QLatin1String("platform") || from == QLatin1String("platform/ui"))
        return to == QLatin1String("platform") || to == QLatin1String("platform/ui");
    if (from == QLatin1String("public/ui"))
        return to != QLatin1String("shell") && !to.startsWith(QLatin1String("vc"));
    if (from == QLatin1String("public"))
        return to != QLatin1String("shell");
    return true;
}

TEST(Layering, FoldersIncludeOnlyTheLayersBelowThem)
{
    const QString src = QStringLiteral(MORAVEL_SOURCE_DIR "/src/");
    const QRegularExpression include(QStringLiteral("^#include \"([^\"]+)\""), QRegularExpression::MultilineOption);
    QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString from = areaOf(path.mid(src.size()));
        if (from.isEmpty())
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString to = areaOf(match.next().captured(1));
            if (!to.isEmpty()) {
                EXPECT_TRUE(mayInclude(from, to)) << path.mid(src.size()).toStdString() << " includes " << to.toStdString();
            }
        }
    }
    EXPECT_GT(files, 100);
}

} // namespace
