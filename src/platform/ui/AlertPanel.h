#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct AlertRequest
{
    QString messageText;
    QString informativeText;
    // Left to right as read; the first is the default button. Empty: one "OK".
    QStringList buttons;
    bool showsSuppressionButton = false;
    QString suppressionText;
    // Empty: the platform's warning icon.
    QPixmap icon;
    // The box's size; it still grows to fit its texts. Empty: the box's own
    // size. Either way it is centred on the parent's window, below its menu
    // bar.
    QSize windowSize;
    // The control the alert is about: the box goes beside it, never over it.
    const QWidget *about = nullptr;
    // The texts can be selected and copied (an address to write to).
    bool selectableText = false;
};

struct AlertResult
{
    // Index into the request's buttons.
    int buttonIndex = 0;
    // The "do not show again" box was ticked.
    bool suppressed = false;
};

// Alerts: a message box with an optional "do not show again" box, either
// modal (run) or as a sheet over a window that reports its answer later
// (runSheet). Escape answers the last button. Tests install a responder that
// answers in the user's place; no box shows then.
class AlertPanel
{
public:
    using Responder = std::function<AlertResult(const AlertRequest &)>;
    using Completion = std::function<void(const AlertResult &)>;

    static AlertResult run(QWidget *parent, const AlertRequest &request);
    // Returns at once; the completion runs on the main thread once the user
    // has answered, never before runSheet returns (with a responder too).
    static void runSheet(QWidget *parent, const AlertRequest &request, Completion completion);
    // A box run() shows now, found by its message text, told what changed
    // while it waits: its informative text replaced, or answered as if its
    // button `buttonIndex` was pressed. False when no such box is open.
    static bool reviseOpen(const QString &messageText, const QString &informativeText);
    static bool answerOpen(const QString &messageText, int buttonIndex);
    // nullptr restores the real alert.
    static void setResponder(Responder responder);
    // The size of the confirmation, ignore and notice sheets over the main
    // window (a request's windowSize).
    static QSize sheetSize();
};
