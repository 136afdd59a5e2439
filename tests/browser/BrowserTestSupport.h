#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QThread>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/ConsoleLog.h"
#include "platform/SqliteDatabase.h"
#include "public/ScaneOuputObject.h"
#include "support/BrowserFixtures.h"
#include "support/TestEnvironment.h"

// Helpers of the privacy tests: the console log caught in a file, waiting
// with the event loop turning, and short views of item lists.
namespace BrowserTestSupport {

// Sends the console log to a file of the test's sandbox; lines() reads what
// was written since.
class ConsoleCapture
{
public:
    ConsoleCapture()
        : m_path(TestEnvironment::root() + QStringLiteral("/console.log"))
    {
        ConsoleLog::redirectTo(m_path);
        m_start = QFile(m_path).size();
    }
    QStringList lines() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        file.seek(m_start);
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The lines that name the text.
    int count(const QString &text) const
    {
        int n = 0;
        for (const QString &line : lines())
            n += line.contains(text) ? 1 : 0;
        return n;
    }

private:
    QString m_path;
    qint64 m_start = 0;
};

inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Runs `run` on a worker while this thread turns its event loop; its answer.
inline bool onWorker(const std::function<bool()> &run)
{
    bool result = false;
    QThread *worker = QThread::create([&] { result = run(); });
    worker->start();
    EXPECT_TRUE(waitFor([&] { return worker->isFinished(); }, 60000));
    delete worker;
    return result;
}

// Rows 1..count as a recursive CTE, for inserts that build a large store in
// one statement.
inline QString numbers(int count)
{
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ").arg(count);
}

// The rows of a store's table; -1 when it cannot be read.
inline qint64 countOf(const QString &path, const QString &table)
{
    SqliteDatabase db(path);
    if (!db.open())
        return -1;
    const auto rows = db.executeQuery(QStringLiteral("select count(*) as n from %1").arg(table));
    return rows && !rows->isEmpty() ? rows->first().value(QStringLiteral("n")).toLongLong() : -1;
}

// Whether another connection holds the store for writing (its transaction began).
inline bool heldForWriting(const QString &path)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return rc == SQLITE_BUSY;
}

inline void useUtc()
{
    qputenv("TZ", "UTC");
    tzset();
}

inline QStringList names(const ScaneOuputObjectList &items)
{
    QStringList out;
    for (const ScaneOuputObjectPtr &item : items)
        out.append(item->name());
    return out;
}

// Every leaf of the items (visits of days, or the items themselves).
inline ScaneOuputObjectList leaves(const ScaneOuputObjectList &items)
{
    ScaneOuputObjectList out;
    for (const ScaneOuputObjectPtr &item : items) {
        if (item->hasSubObjects())
            out += leaves(item->subObjects());
        else
            out.append(item);
    }
    return out;
}

inline bool iconsIn(const ScaneOuputObjectList &items)
{
    for (const ScaneOuputObjectPtr &item : leaves(items)) {
        if (item->loading())
            return false;
    }
    return true;
}

} // namespace BrowserTestSupport
