/*
 * Gives duplicate tests a temporary folder of their own, with helpers that put files and links in
 * it by relative path. Setting up makes the folder those paths resolve against, so it has to come
 * first. Groups go both ways: built from relative paths, and turned back into them for comparison.
 */
#include "DuplicateTestTree.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

#include "platform/FileRemover.h"
#include "platform/UserDefaults.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

void DuplicateTestTree::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>(TestEnvironment::home() + QStringLiteral("/dup-XXXXXX"));
    ASSERT_TRUE(m_dir->isValid());
}

void DuplicateTestTree::TearDown()
{
    // The reader, the remover and the settings belong to the process, so a value left here would
    // reach the next test.
    FileArray::setBirthTimeReader(nullptr);
    FileRemover::setInstance(nullptr);
    UserDefaults::standard().removeObjectForKey(QStringLiteral("DuplicateIgnoreList"));
    UserDefaults::standard().removeObjectForKey(QStringLiteral("REMOVE_IMMEDIATE2"));
}

QString DuplicateTestTree::path(const QString &relative) const
{
    return m_dir->path() + QLatin1Char('/') + relative;
}

// The same size and seed give the same bytes, and a shorter size gives the start of a longer one:
// pattern(200, 1) is the first 200 bytes of pattern(1000, 1). The multiplier is odd, so different
// seeds start from different states.
QByteArray DuplicateTestTree::pattern(qint64 size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = 2166136261u ^ quint32(seed) * 16777619u;
    for (qint64 i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = char(state & 0xff);
    }
    return bytes;
}

void DuplicateTestTree::write(const QString &relative, const QByteArray &content)
{
    TestFiles::write(path(relative), content);
}

void DuplicateTestTree::link(const QString &target, const QString &relative)
{
    ASSERT_TRUE(QFile::link(path(target), path(relative))) << relative.toStdString();
}

void DuplicateTestTree::hardLink(const QString &target, const QString &relative)
{
    // The leading :: reaches the system call; a bare link would find the member function.
    ASSERT_EQ(::link(QFile::encodeName(path(target)).constData(), QFile::encodeName(path(relative)).constData()), 0);
}

QList<QStringList> DuplicateTestTree::describe(const FileArrayList &groups, bool withKind) const
{
    QList<QStringList> described;
    // The trailing slash keeps a sibling folder whose name merely begins the same from matching;
    // paths outside the tree stay whole.
    const QString prefix = m_dir->path() + QLatin1Char('/');
    for (const FileArrayPtr &group : groups) {
        QStringList copies;
        for (const DupFileInfoPtr &copy : group->array())
            copies << (copy->path().startsWith(prefix) ? copy->path().mid(prefix.size()) : copy->path());
        if (withKind)
            copies << QStringLiteral("#%1").arg(group->kind());
        described << copies;
    }
    return described;
}

FileArrayPtr DuplicateTestTree::group(const QStringList &relatives, qint64 size) const
{
    const FileArrayPtr made = FileArray::create();
    for (const QString &relative : relatives) {
        const DupFileInfoPtr copy = DupFileInfo::create(relative.startsWith(QLatin1Char('/')) ? relative : path(relative), size);
        // As a scan would have seen it, where it exists.
        copy->recordFromDisk();
        made->addObject(copy);
    }
    return made;
}
