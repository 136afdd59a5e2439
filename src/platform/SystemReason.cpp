/*
 * Turns an errno into English text: a disk condition wins, then the C library's untranslated
 * description, then a numbered fallback.
 */
#include "platform/SystemReason.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

QString SystemReason::words(int error)
{
    // strerror follows LC_MESSAGES; the description does not.
    if (const char *text = ::strerrordesc_np(error))
        return QString::fromUtf8(text);
    return QStringLiteral("Unknown error %1").arg(error);
}

QString SystemReason::diskState(int error)
{
    switch (error) {
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    default:
        return QString();
    }
}

QString SystemReason::of(int error)
{
    const QString state = diskState(error);
    return state.isEmpty() ? words(error) : state;
}

const QStringList &SystemReason::allWords()
{
    // Built on the first call, under the language's thread-safe initialisation of local statics;
    // later callers share it. Numbers without a description are skipped, so the "Unknown error"
    // fallback is never in it.
    static const QStringList all = [] {
        QStringList list;
        for (int error = 1; error < 200; ++error) {
            if (const char *text = ::strerrordesc_np(error))
                list.append(QString::fromUtf8(text));
        }
        // The sort below keeps equally long texts in errno order.
        list.removeDuplicates();
        // "No such device or address" before "No such device".
        std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return list;
    }();
    return all;
}
