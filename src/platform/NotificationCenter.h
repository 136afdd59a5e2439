#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

struct Notification
{
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

// Named notifications. post() calls the observers on the posting thread;
// postOnMain() queues the post onto the main thread. An observer goes away
// with its owner.
class NotificationCenter
{
public:
    using Handler = std::function<void(const Notification &)>;

    static NotificationCenter &defaultCenter();

    void addObserver(QObject *owner, const QString &name, Handler handler);
    // An empty name removes every observation of the owner.
    void removeObserver(QObject *owner, const QString &name = QString());

    void post(const QString &name, const QVariant &object = QVariant(), const QVariantMap &userInfo = QVariantMap());
    void postOnMain(const QString &name, const QVariant &object = QVariant(), const QVariantMap &userInfo = QVariantMap());

    int observerCount(const QString &name) const;

private:
    struct Entry
    {
        quint64 id;
        QObject *owner;
        QPointer<QObject> guard;
        QString name;
        Handler handler;
    };

    mutable QMutex m_lock;
    QList<Entry> m_entries;
    quint64 m_nextId = 1;
    QHash<QObject *, QMetaObject::Connection> m_ownerWatches;
};
