/*
 * Counts user actions in a property list and posts the totals as one JSON object. Counting goes
 * through updateCounters(), which holds the file lock over the read, the change and the write. The
 * report runs on a worker: it takes the counters and deletes the file under the same lock, then
 * posts without it, so counting is not held up by the network.
 */
#include "shell/UserBehavior.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <functional>

#include "platform/AppPaths.h"
#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/HardwareSerial.h"
#include "platform/PlistCodec.h"
#include "public/CommonFunction.h"
#include "public/WebHost.h"

namespace {

// The report worker reads and deletes the file while the main thread counts;
// one lock keeps a count from being lost or half-written between them.
QMutex g_fileLock;

constexpr int postTimeoutMs = 30000;

QVariantMap readCounters(const QString &path, bool *readable)
{
    // A missing or damaged file and a root that is no dictionary all clear the flag; the map
    // returned is then empty and must not be written back.
    const QVariant root = PlistCodec::fromFile(path);
    *readable = root.typeId() == QMetaType::QVariantMap;
    return root.toMap();
}

void writeCounters(const QString &path, const QVariantMap &counters)
{
    if (!PlistCodec::writeFile(path, counters, false))
        ConsoleLog::log(QStringLiteral("userBehavior: cannot write %1").arg(path));
}

// Reads the counters (none yet when there is no file), lets `change` edit
// them and writes them back when it says so. A file that cannot be read is
// never overwritten.
void updateCounters(const std::function<bool(QVariantMap &)> &change)
{
    QMutexLocker locker(&g_fileLock);
    const QString path = UserBehavior::plistPath();
    QVariantMap counters;
    if (QFile::exists(path)) {
        bool readable = false;
        counters = readCounters(path, &readable);
        if (!readable)
            return;
    }
    if (change(counters))
        writeCounters(path, counters);
}

} // namespace

QString UserBehavior::plistPath()
{
    return AppPaths::documentsPath() + QStringLiteral("/userBehavior.plist");
}

void UserBehavior::VtqUserAddBehaviorCountByKey2(const QString &key)
{
    updateCounters([&key](QVariantMap &counters) {
        // A key not counted yet reads as 0 and is stored as 1.
        counters.insert(key, counters.value(key).toLongLong() + 1);
        return true;
    });
}

void UserBehavior::VtqUserCompareWhichModuleStatusByKey2(const QString &key)
{
    updateCounters([&key](QVariantMap &counters) {
        // False tells updateCounters() to skip the write; any other count, such as 3, is set back
        // to 1.
        if (counters.value(key).toLongLong() == 1)
            return false;
        counters.insert(key, qint64(1));
        return true;
    });
}

void UserBehavior::VtqUserPostUserBehaviorDataToServer()
{
    // postReport() blocks until the answer or the timeout, so it must not run on the calling
    // thread.
    Dispatch::async([] { postReport(); });
}

QString UserBehavior::getSerialNumber()
{
    return HardwareSerial::serialNumber();
}

QVariantMap UserBehavior::reportObject(const QVariantMap &counters)
{
    QVariantMap report = counters;
    // Inserted after the copy, so these four replace counters that have the same key.
    report.insert(QStringLiteral("App Name"), QStringLiteral("Moravel"));
    report.insert(QStringLiteral("Version"), QStringLiteral(MORAVEL_VERSION));
    report.insert(QStringLiteral("UUID"), getSerialNumber());
    report.insert(QStringLiteral("Time"), CommonFunction::dateStr(QDateTime::currentDateTime()));
    return report;
}

bool UserBehavior::postReport()
{
    QVariantMap counters;
    {
        // The lock ends with this block; held through the post, it could stall a count for up to
        // 30 seconds.
        QMutexLocker locker(&g_fileLock);
        const QString path = plistPath();
        if (!QFile::exists(path))
            return false;
        bool readable = false;
        counters = readCounters(path, &readable);
        if (!readable || counters.isEmpty())
            return false;
        // Counts made during the post start a new file and belong to the next report.
        QFile::remove(path);
    }
    const QByteArray body = QJsonDocument(QJsonObject::fromVariantMap(reportObject(counters))).toJson(QJsonDocument::Compact);

    QNetworkAccessManager manager;
    QNetworkRequest request(WebHost::url(QStringLiteral("/api/user/behavior/")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(postTimeoutMs);
    QNetworkReply *reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The wait runs in a local event loop. A reply that has finished already will not signal
    // again, and exec() would then not return.
    if (!reply->isFinished())
        loop.exec();
    // Without an HTTP answer the attribute is invalid and becomes 0, which counts as failed like
    // any status but 200.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    if (status == 200) {
        ConsoleLog::log(QStringLiteral("Connection Successful"));
        return true;
    }
    return false;
}
