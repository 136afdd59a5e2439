/*
 * Looks up a delegate's method by name and argument type at run time, so delegates need no common
 * base class.
 */
#include "public/ui/DelegateCall.h"

#include <QByteArray>
#include <QObject>

namespace {

int methodIndex(const QObject *delegate, const char *method, const char *argumentType)
{
    if (!delegate)
        return -1;
    // For example enterCell(CustomTableCellView*), normalised because indexOfMethod compares the
    // exact text.
    const QByteArray signature = QByteArray(method) + '(' + argumentType + "*)";
    return delegate->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature.constData()).constData());
}

} // namespace

bool DelegateCall::answers(const QObject *delegate, const char *method, const char *argumentType)
{
    return methodIndex(delegate, method, argumentType) >= 0;
}

bool DelegateCall::invoke(QObject *delegate, const char *method, const char *argumentType, void *argument)
{
    const int index = methodIndex(delegate, method, argumentType);
    if (index < 0)
        return false;
    // The argument is a pointer to the sender pointer, as the meta-call expects.
    void *args[] = {nullptr, argument};
    // Runs directly in the caller's thread; the null first entry means a return value is dropped.
    QMetaObject::metacall(delegate, QMetaObject::InvokeMetaMethod, index, args);
    return true;
}
