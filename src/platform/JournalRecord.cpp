/*
 * Turns journal records to and from text, one field or group of numbers per line. Each record
 * begins with its type, the item's device and inode, then its folder, original name and private
 * name in hex, so that a line break or space in a name cannot upset the split. The folder's
 * identity and the lines special to a type follow. parse() takes those special lines off the end
 * until the common ones are left, and the line writers must keep the order the parsers read.
 */
#include "platform/JournalRecord.h"

#include <QList>
#include <cctype>
#include <sys/stat.h>

#include "platform/FileName.h"
#include "platform/PrivateNames.h"

namespace {

bool parseIdentity(const QByteArray &line, quint64 *device, quint64 *inode)
{
    // A doubled or trailing space makes an empty third part, so the line is refused.
    const QList<QByteArray> parts = line.split(' ');
    bool deviceOk = false;
    bool inodeOk = false;
    if (parts.size() != 2)
        return false;
    *device = parts[0].toULongLong(&deviceOk);
    *inode = parts[1].toULongLong(&inodeOk);
    return deviceOk && inodeOk;
}

bool parseStamp(const QByteArray &line, JournalRecord::Stamp *stamp)
{
    const QList<QByteArray> parts = line.split(' ');
    bool ok[3] = {};
    // The first two numbers are joined again for parseIdentity(). A line "8 42 100 5 7" gives
    // device 8, inode 42, size 100 and a time of 5 s and 7 ns.
    if (parts.size() != 5 || !parseIdentity(parts[0] + ' ' + parts[1], &stamp->device, &stamp->inode))
        return false;
    stamp->size = parts[2].toLongLong(&ok[0]);
    stamp->sec = parts[3].toLongLong(&ok[1]);
    stamp->nsec = parts[4].toLongLong(&ok[2]);
    return ok[0] && ok[1] && ok[2];
}

// Hex as the writer writes it: whole bytes, nothing else.
bool fromHex(const QByteArray &line, QByteArray *bytes)
{
    if (line.size() % 2 != 0)
        return false;
    // QByteArray::fromHex skips characters that are not hex, so a damaged line would otherwise
    // decode to another name. An empty line passes and gives empty bytes.
    for (const char c : line) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    *bytes = QByteArray::fromHex(line);
    return true;
}

// A moved original's lines after the usual ones: its copy's folder,
// private name, first name and identity.
bool parseMoved(const QList<QByteArray> &lines, JournalRecord *record)
{
    // Reads the four lines in the order they are stored. The copy's folder must be an absolute
    // path, and neither name may hold a slash, so both stay direct entries of that folder.
    return fromHex(lines[0], &record->copyFolder) && fromHex(lines[1], &record->copyHidden) && fromHex(lines[2], &record->copyName)
        && parseIdentity(lines[3], &record->copyDevice, &record->copyInode) && record->copyFolder.startsWith('/')
        && PrivateNames::isPrivate(record->copyHidden) && !record->copyHidden.contains('/') && !record->copyName.contains('/');
}

// A moved original's compare instant.
bool parseInstant(const QByteArray &line, timespec *instant)
{
    const QList<QByteArray> parts = line.split(' ');
    bool ok[2] = {};
    if (parts.size() != 2)
        return false;
    instant->tv_sec = time_t(parts[0].toLongLong(&ok[0]));
    instant->tv_nsec = long(parts[1].toLongLong(&ok[1]));
    // Nanoseconds must be a proper fraction of a second: 999999999 passes, 1000000000 does not.
    return ok[0] && ok[1] && instant->tv_nsec >= 0 && instant->tv_nsec < 1000000000;
}

} // namespace

QByteArray JournalRecord::instantLine(const timespec &instant)
{
    return QByteArray::number(qint64(instant.tv_sec)) + ' ' + QByteArray::number(qint64(instant.tv_nsec));
}

QByteArray JournalRecord::identityLine(const struct stat &st)
{
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino));
}

QByteArray JournalRecord::madeLine(const struct stat &st)
{
    // Five numbers in the order parseStamp() reads them: device, inode, size, then the
    // modification time in seconds and nanoseconds.
    return identityLine(st) + ' ' + QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + ' '
        + QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

bool JournalRecord::isAsStamped(const struct stat &st, const Stamp &stamp)
{
    // All five must match. The same inode with the same size but a later modification time is no
    // longer the stamped item.
    return quint64(st.st_dev) == stamp.device && quint64(st.st_ino) == stamp.inode && qint64(st.st_size) == stamp.size
        && qint64(st.st_mtim.tv_sec) == stamp.sec && qint64(st.st_mtim.tv_nsec) == stamp.nsec;
}

bool JournalRecord::parse(const QByteArray &text, JournalRecord *record)
{
    // Fields are filled in as lines are read, so after a false answer the record may be half
    // filled and must not be used.
    QList<QByteArray> lines = text.split('\n');
    // Whole records end with a line break.
    if (lines.size() < 6 || !lines.last().isEmpty())
        return false;
    // The final line break leaves an empty last part. A record of five lines thus splits into six,
    // the least accepted above, and is back to five here.
    lines.removeLast();
    if (lines[0] == "hidden")
        record->type = JournalRecord::Type::Hidden;
    else if (lines[0] == "copy")
        record->type = JournalRecord::Type::Copy;
    else if (lines[0] == "named")
        record->type = JournalRecord::Type::Named;
    else if (lines[0] == "rewrite")
        record->type = JournalRecord::Type::Rewrite;
    else if (lines[0] == "replaced")
        record->type = JournalRecord::Type::Replaced;
    else if (lines[0] == "moved")
        record->type = JournalRecord::Type::Moved;
    else
        return false;
    if (!parseIdentity(lines[1], &record->device, &record->inode))
        return false;
    if (!fromHex(lines[2], &record->folder) || !fromHex(lines[3], &record->original) || !fromHex(lines[4], &record->hidden))
        return false;
    // A rewrite's record of an older version has no attributes line, nor
    // (older still) a digest line.
    if (record->type == JournalRecord::Type::Rewrite && lines.size() == 9) {
        // The optional lines are taken from the end: nine lines lose the attributes and become
        // eight, eight lose the digest and become seven, the count the check further down wants.
        // This step must come before the digest's.
        if (!MadeFile::isAttributesLine(lines[8]))
            return false;
        record->madeAttributes = lines[8];
        lines.removeLast();
    }
    if (record->type == JournalRecord::Type::Rewrite && lines.size() == 8) {
        QByteArray digest;
        if (!fromHex(lines[7], &digest))
            return false;
        record->madeDigest = digest;
        lines.removeLast();
    }
    if (record->type == JournalRecord::Type::Moved) {
        // A record of an older version ends with the copy's identity.
        if (lines.size() == 12) {
            // Twelve lines carry the copy's mark and the compare instant last; both are read
            // before the cut to ten.
            timespec instant{};
            if (!CopyMark::parse(lines[10], &record->copyMark) || !parseInstant(lines[11], &instant))
                return false;
            record->comparedFrom = instant;
            lines.resize(10);
        }
        if (lines.size() != 10 || !parseMoved(lines.mid(6), record))
            return false;
        lines.resize(6);
    }
    // What is left must fit the type exactly: seven lines with one stamp for a rewrite, eight with
    // two stamps for a replaced item, and five or six for the others.
    if (record->type == JournalRecord::Type::Rewrite ? lines.size() != 7 || !parseStamp(lines[6], &record->made)
            : record->type == JournalRecord::Type::Replaced
            ? lines.size() != 8 || !parseStamp(lines[6], &record->made) || !parseStamp(lines[7], &record->old)
            : lines.size() > 6)
        return false;
    // The sixth line is optional for some types. With five lines the folder's identity stays
    // unknown, and the record can still be accepted.
    record->folderKnown = lines.size() >= 6;
    if (record->folderKnown && !parseIdentity(lines[5], &record->folderDevice, &record->folderInode))
        return false;
    // Only names Moravel gives are ever touched again, and only plain names.
    return record->folder.startsWith('/') && PrivateNames::isPrivate(record->hidden) && !record->original.isEmpty()
        && !record->original.contains('/') && !record->hidden.contains('/') && record->original != "." && record->original != "..";
}

QString JournalRecord::shown(const QByteArray &path)
{
    return FileName::display(FileName::decode(path));
}
