#include "support/ChangeSinceScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TestFiles.h"

namespace {
bool lexists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}
} // namespace

const char *ChangeSinceScan::name(Kind kind)
{
    switch (kind) {
    case Edited:
        return "edited";
    case ReplacedByFolder:
        return "replaced by a folder";
    case ReplacedByLink:
        return "replaced by a link";
    case ParentBecameLink:
        return "parent became a link";
    }
    return "?";
}

ChangeSinceScan::ChangeSinceScan(Kind kind, const QString &item, const QString &spare)
    : m_kind(kind)
    , m_item(item)
{
    const QByteArray at = QFile::encodeName(item);
    QDir().mkpath(spare);
    switch (kind) {
    case Edited: {
        QFile file(item);
        EXPECT_TRUE(file.open(QIODevice::Append));
        file.write("edited after the scan");
        file.close();
        m_kept = item;
        break;
    }
    case ReplacedByFolder:
        EXPECT_EQ(::unlink(at.constData()), 0);
        EXPECT_EQ(::mkdir(at.constData(), 0755), 0);
        m_kept = item + QStringLiteral("/document.txt");
        TestFiles::write(m_kept, "a document the user never saw listed");
        break;
    case ReplacedByLink:
        m_kept = spare + QStringLiteral("/victim.txt");
        TestFiles::write(m_kept, "what the link points at");
        EXPECT_EQ(::unlink(at.constData()), 0);
        EXPECT_EQ(::symlink(QFile::encodeName(m_kept).constData(), at.constData()), 0);
        break;
    case ParentBecameLink: {
        // The item is still reachable, as the very same file, through the link.
        const QString parent = QFileInfo(item).path();
        m_movedParent = spare + QStringLiteral("/moved-parent");
        EXPECT_EQ(::rename(QFile::encodeName(parent).constData(), QFile::encodeName(m_movedParent).constData()), 0);
        EXPECT_EQ(::symlink(QFile::encodeName(m_movedParent).constData(), QFile::encodeName(parent).constData()), 0);
        m_kept = m_movedParent + QLatin1Char('/') + QFileInfo(item).fileName();
        break;
    }
    }
}

ChangeSinceScan::~ChangeSinceScan()
{
    if (m_movedParent.isEmpty())
        return;
    const QString parent = QFileInfo(m_item).path();
    ::unlink(QFile::encodeName(parent).constData());
    ::rename(QFile::encodeName(m_movedParent).constData(), QFile::encodeName(parent).constData());
}

bool ChangeSinceScan::untouched() const
{
    if (!lexists(m_kept))
        return false;
    if (m_kind == ReplacedByLink || m_kind == ReplacedByFolder)
        return lexists(m_item);
    return true;
}
