#include "security/VirtualScan.h"

#include <QDateTime>
#include <QFile>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/FileName.h"
#include "platform/FileRemover.h"
#include "platform/LongPath.h"
#include "platform/NotificationCenter.h"
#include "platform/ScannedIdentity.h"
#include "platform/SharedInstance.h"
#include "public/EncryptManager.h"
#include "public/ItemSort.h"
#include "public/LanguageSetting.h"
#include "public/QueueAddition.h"
#include "public/RemovalRemainder.h"

namespace {

void logException(const QString &what)
{
    ConsoleLog::log(QStringLiteral("Exception happened in virus scan %1").arg(what));
}

// Closes the descriptor with its owner.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// A regular file opened for reading without following a link (at any level) or waiting on a
// special file; -1 for anything else. The size comes from the same descriptor.
int openRegularFile(const QString &path, qint64 *size)
{
    const int fd = LongPath::open(FileName::encode(path), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    *size = info.st_size;
    return fd;
}

// Up to `length` bytes at `offset`; a null array on a read error.
QByteArray readSlice(int fd, qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0)
        return QByteArray();
    QByteArray slice(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, slice.data() + done, size_t(length - done), off_t(offset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return QByteArray();
        }
        if (got == 0)
            break;
        done += got;
    }
    slice.truncate(done);
    return slice;
}

} // namespace

VirtualScan::VirtualScan()
    : m_signaturePath(AppPaths::resourcePath(QStringLiteral("CV.data")))
{ }

VirtualScan &VirtualScan::shareVirtualScan()
{
    static SharedInstance<VirtualScan> shared([] { return new VirtualScan; });
    return *shared.get();
}

QString VirtualScan::typeNameWithName(const QString &name)
{
    return ScaneOuputObject::threatKindOfName(name);
}

QString VirtualScan::typeName(int type)
{
    if (type == 0)
        return LanguageSetting::localizedString(QStringLiteral("Home Scan"));
    if (type == 1)
        return LanguageSetting::localizedString(QStringLiteral("Custom Scan"));
    return QString();
}

QString VirtualScan::typeDes(int type)
{
    if (type == 0)
        return LanguageSetting::localizedString(QStringLiteral("Scan your movies,downloads,musics..."));
    if (type == 1)
        return LanguageSetting::localizedString(QStringLiteral("Scan specific files and folders"));
    return QString();
}

QString VirtualScan::typeImage(int type)
{
    // The hyphens are full-width (U+FF0D), as the images are named.
    if (type == 0)
        return QStringLiteral("home\uFF0Dscan\uFF0Dicon");
    if (type == 1)
        return QStringLiteral("custom\uFF0Dscan\uFF0Dicon");
    return QString();
}

bool VirtualScan::isOutsideDiskPath(const QString &path)
{
    for (const char *root : {"/proc", "/sys", "/dev"}) {
        const QLatin1String prefix(root);
        if (path == prefix || (path.startsWith(prefix) && path.size() > prefix.size() && path.at(prefix.size()) == u'/'))
            return true;
    }
    return false;
}

void VirtualScan::loadVir()
{
    if (m_loaded)
        return;
    m_loaded = true;
    m_virusCodes.clear();
    m_md5Codes.clear();
    m_firstNameOfDigest.clear();

    QFile file(m_signaturePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ConsoleLog::log(QStringLiteral("Virus signatures cannot be read: %1").arg(m_signaturePath));
        return;
    }
    const QVariantMap record = EncryptManager::decryptDataWithDic(file.readAll());
    if (record.isEmpty()) {
        ConsoleLog::log(QStringLiteral("Virus signatures cannot be deciphered: %1").arg(m_signaturePath));
        return;
    }
    for (const QVariant &entry : record.value(QStringLiteral("code")).toList()) {
        const QVariantMap fields = entry.toMap();
        VirusCodeObj code;
        code.setStart(fields.value(QStringLiteral("start_index")).toLongLong());
        code.setVirus_code(fields.value(QStringLiteral("virus_code")).toByteArray());
        code.setVirus_name(fields.value(QStringLiteral("virus_name")).toString());
        code.setLength(fields.value(QStringLiteral("bytes")).toLongLong());
        m_virusCodes.append(code);
    }
    for (const QVariant &entry : record.value(QStringLiteral("md5")).toList()) {
        const QVariantMap fields = entry.toMap();
        VirusMD5Obj digest;
        digest.setVirus_code(fields.value(QStringLiteral("md5_code")).toString());
        digest.setVirus_name(fields.value(QStringLiteral("information")).toString());
        m_md5Codes.append(digest);
        if (!m_firstNameOfDigest.contains(digest.virus_code()))
            m_firstNameOfDigest.insert(digest.virus_code(), digest.virus_name());
    }
}

QStringList VirtualScan::getFilterFileSubs()
{
    if (m_subFiles.isEmpty()) {
        m_subFiles = {"chm", "pdf", "doc", "docx", "xmind", "pages", "rtf", "epub", "numbers", "key", "ppt", "ts", "3gp", "mov", "mp4",
            "avi", "mpeg", "mpg", "ps", "vro", "ogm", "mkv", "asf", "wmv", "flv", "rm", "rmvb", "aac", "m4a", "wma", "jpg", "jpeg", "png",
            "bmp", "gif", "mpo", "jps", "pns", "psd", "psb", "dcm", "eps", "iff", "pcx", "raw", "pxr", "pbm", "sct", "tga", "tif", "pvm",
            "Bootcamp", "vmdk", "vmwarevm", "vblx", "svn"};
    }
    return m_subFiles;
}

bool VirtualScan::isSkippedName(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return false;
    return getFilterFileSubs().contains(name.mid(dot + 1));
}

void VirtualScan::startSearchVirus(const QStringList &roots)
{
    loadVir();
    getFilterFileSubs();
    m_scanCount = 0;
    m_scanTime = 0;
    m_virs = ScaneOuputObjectList();
    const qint64 startMs = QDateTime::currentMSecsSinceEpoch();

    try {
        QStringList stack;
        for (const QString &root : roots)
            QueueAddition::queuePush(stack, root);
        while (!stack.isEmpty() && !m_stop) {
            const std::optional<QString> folder = QueueAddition::queuePop(stack);
            walkFolder(*folder, stack);
        }
    } catch (const std::exception &error) {
        logException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        logException(QStringLiteral("unknown exception"));
    }

    ItemSort::sort(m_virs, &ScaneOuputObject::compareWithVirSort2);
    m_scanTime = (QDateTime::currentMSecsSinceEpoch() - startMs) / 1000.0;
    NotificationCenter::defaultCenter().postOnMain(QStringLiteral("VirScanFInish"));
}

void VirtualScan::walkFolder(const QString &folder, QStringList &stack)
{
    // No folder on the way is followed: one swapped for a link meanwhile is not entered.
    const int folderFd = LongPath::openFolder(FileName::encode(folder));
    DIR *dir = folderFd >= 0 ? ::fdopendir(folderFd) : nullptr;
    if (!dir) {
        if (folderFd >= 0)
            ::close(folderFd);
        return;
    }
    const int dirFd = ::dirfd(dir);
    const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
    while (!m_stop) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry)
            break;
        if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
            continue;
        // The name's bytes are kept: a name that is not text is tested too.
        const QString path = base + FileName::decode(entry->d_name, qsizetype(qstrlen(entry->d_name)));
        ++m_scanCount;
        NotificationCenter::defaultCenter().postOnMain(QStringLiteral("VirPathUpdate"), path);
        if (path.startsWith(QLatin1String("/Volumes")) || isOutsideDiskPath(path))
            continue;
        struct stat info;
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            QueueAddition::queuePush(stack, path);
        } else if (S_ISREG(info.st_mode)) {
            // Links and special files are counted but never opened: a link may
            // lead out of the chosen folders, a FIFO would block the read.
            checkVirus(path, m_virs);
        }
    }
    ::closedir(dir);
}

void VirtualScan::checkVirus(const QString &path, ScaneOuputObjectList &result)
{
    try {
        if (isSkippedName(path))
            return;
        qint64 size = 0;
        const FileDescriptor fd(openRegularFile(path, &size));
        if (fd.get() < 0 || size == 0 || size > maxTestedSize)
            return;
        const QString name = verdictForFile(fd.get(), size);
        if (name.isEmpty())
            return;
        struct stat info;
        if (::fstat(fd.get(), &info) != 0)
            return;
        const ScaneOuputObjectPtr finding = ScaneOuputObject::create();
        finding->setPath(path);
        finding->setScanned(ScannedIdentity::fromStat(info));
        finding->setName(name);
        finding->setFileSize(size);
        finding->setIsCheck(true);
        // Screens ask the workspace for the icon of the path.
        finding->setIcon(path);
        result.append(finding);
    } catch (const std::exception &error) {
        logException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        logException(QStringLiteral("unknown exception"));
    }
}

QString VirtualScan::getVirusFromFilePath(const QString &path, qint64 fileSize)
{
    qint64 size = 0;
    const FileDescriptor fd(openRegularFile(path, &size));
    if (fd.get() < 0)
        return QString();
    return verdictForFile(fd.get(), fileSize);
}

QString VirtualScan::checkVirus(const QString &path, qint64 fileSize)
{
    qint64 size = 0;
    const FileDescriptor fd(openRegularFile(path, &size));
    if (fd.get() < 0)
        return QString();
    return patternVerdict(fd.get(), fileSize);
}

QByteArray VirtualScan::getPartDataFromFile(const QString &path, qint64 offset, qint64 length)
{
    qint64 size = 0;
    const FileDescriptor fd(openRegularFile(path, &size));
    if (fd.get() < 0 || size == 0)
        return QByteArray();
    return readSlice(fd.get(), offset, length);
}

QString VirtualScan::checkVirusByHas256Code(const QString &path)
{
    qint64 size = 0;
    const FileDescriptor fd(openRegularFile(path, &size));
    if (fd.get() < 0)
        return QString();
    return digestVerdict(fd.get());
}

QString VirtualScan::getInformationWhenMD5Matched(const QString &digest) const
{
    if (digest.isEmpty())
        return QString();
    return m_firstNameOfDigest.value(digest);
}

QString VirtualScan::verdictForFile(int fd, qint64 fileSize)
{
    try {
        const QString byPattern = patternVerdict(fd, fileSize);
        if (!byPattern.isEmpty() || fileSize > maxDigestSize)
            return byPattern;
        return digestVerdict(fd);
    } catch (...) {
        return QString();
    }
}

QString VirtualScan::patternVerdict(int fd, qint64 fileSize) const
{
    if (fileSize <= 0)
        return QString();
    for (const VirusCodeObj &code : m_virusCodes) {
        const QByteArray pattern = code.virus_code();
        const qint64 length = pattern.size();
        const qint64 start = code.start();
        // A pattern longer than the file is skipped alone; an empty one would
        // match every file, so it never counts.
        if (length == 0 || length > fileSize)
            continue;
        // Strict on purpose: a pattern ending at the file's last byte is not tried.
        if (start < 0 || start >= fileSize || fileSize - start <= length)
            continue;
        if (readSlice(fd, start, length) == pattern)
            return code.virus_name();
    }
    return QString();
}

QString VirtualScan::digestVerdict(int fd) const
{
    if (m_firstNameOfDigest.isEmpty())
        return QString();
    EVP_MD_CTX *context = EVP_MD_CTX_new();
    if (!context)
        return QString();
    bool ok = EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    off_t offset = 0;
    while (ok) {
        const ssize_t got = ::pread(fd, buffer.data(), size_t(buffer.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        ok = EVP_DigestUpdate(context, buffer.constData(), size_t(got)) == 1;
        offset += got;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (ok)
        ok = EVP_DigestFinal_ex(context, digest, &digestLength) == 1;
    EVP_MD_CTX_free(context);
    if (!ok)
        return QString();
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(digest), int(digestLength)).toHex());
    return getInformationWhenMD5Matched(hex);
}

qint64 VirtualScan::selectCount() const
{
    qint64 count = 0;
    for (const ScaneOuputObjectPtr &finding : m_virs) {
        if (finding->isCheck())
            ++count;
    }
    return count;
}

void VirtualScan::loadReport()
{
    m_exploitCount = 0;
    m_virusesCount = 0;
    m_malwareCount = 0;
    for (const ScaneOuputObjectPtr &finding : m_virs) {
        if (!finding->isCheck())
            continue;
        const QString kind = typeNameWithName(finding->name());
        if (kind == QLatin1String("Malware"))
            ++m_malwareCount;
        else if (kind == QLatin1String("Spyware"))
            ++m_exploitCount;
        else
            ++m_virusesCount;
    }
}

qint64 VirtualScan::cleanVir()
{
    const FileRemover::StopScope stopScope(&m_stopClean);
    qint64 count = 0;
    ScaneOuputObjectList kept;
    for (qsizetype i = 0; i < m_virs.size(); ++i) {
        const ScaneOuputObjectPtr &finding = m_virs.at(i);
        if (m_stopClean) {
            kept.append(m_virs.mid(i));
            break;
        }
        if (!finding->isCheck()) {
            kept.append(finding);
            continue;
        }
        // For good, never to the Trash, and only the file that was tested:
        // whatever took its place (a folder, a link, an edited file) stays.
        QString why;
        if (!FileRemover::instance().removeScanned(finding->path(), finding->scanned(), &why)) {
            finding->setCanotRemove(true);
            finding->setCanotRemoveWhy(RemovalRemainder::reason(finding->path(), why, m_stopClean));
            kept.append(finding);
            continue;
        }
        ++count;
    }
    m_virs = kept;
    NotificationCenter::defaultCenter().postOnMain(QStringLiteral("VirClearFInish"));
    return count;
}
