#pragma once

class QObject;

// Optional call-backs to a delegate: the call is made only when a delegate is
// set and has an invokable (slot or Q_INVOKABLE) of that name taking the
// sender's class; otherwise nothing happens. Main thread only.
class DelegateCall
{
public:
    // Calls delegate->method(sender); true when the delegate answered it.
    template <typename Sender> static bool send(QObject *delegate, const char *method, Sender *sender);
    static bool answers(const QObject *delegate, const char *method, const char *argumentType);

private:
    static bool invoke(QObject *delegate, const char *method, const char *argumentType, void *argument);
};

template <typename Sender> bool DelegateCall::send(QObject *delegate, const char *method, Sender *sender)
{
    return invoke(delegate, method, Sender::staticMetaObject.className(), &sender);
}
