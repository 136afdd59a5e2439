#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include "platform/NotificationCenter.h"
#include "public/LatestPathNotice.h"

TEST(LatestPathNotice, OneNoticeWaitsAtATimeAndCarriesTheLatestPath)
{
    QObject owner;
    QStringList delivered;
    NotificationCenter::defaultCenter().addObserver(
        &owner, "pathNotice", [&delivered](const Notification &note) { delivered.append(note.object.toString()); });
    LatestPathNotice notice("pathNotice");

    // Offered from a worker while the main thread is busy: one notice, the last path.
    QThread *worker = QThread::create([&notice] {
        for (int i = 0; i < 10000; ++i)
            notice.offer(QStringLiteral("/walk/%1").arg(i));
    });
    worker->start();
    worker->wait();
    delete worker;
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, QStringList{"/walk/9999"});

    // Once delivered, the next offer queues the next notice; it comes after
    // the spacing, with the latest path.
    notice.offer("/walk/next");
    notice.offer("/walk/latest");
    for (int turn = 0; turn < 200 && delivered.size() < 2; ++turn) {
        QThread::msleep(5);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(delivered, (QStringList{"/walk/9999", "/walk/latest"}));
    QThread::msleep(2 * LatestPathNotice::spacing);
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered.size(), 2);
}
