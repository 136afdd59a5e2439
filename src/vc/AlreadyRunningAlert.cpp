/*
 * Writes a line to the console log, then runs an alert with a single OK button and no parent
 * window, and hands back the code the caller is to end with. The log line comes first, so it does
 * not depend on the alert.
 */
#include "vc/AlreadyRunningAlert.h"

#include "platform/ConsoleLog.h"
#include "platform/PrivateNames.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

} // namespace

int AlreadyRunningAlert::show()
{
    ConsoleLog::log(QStringLiteral("Another Moravel holds the lock of %1 and cannot be reached through the single-instance socket; "
                                   "this start touches nothing and ends")
                        .arg(PrivateNames::folder()));
    AlertRequest request;
    request.messageText = localized("Moravel is already running");
    request.informativeText = localized("Another Moravel of yours is running where this one cannot reach it, for example in another "
                                        "session, and it may be cleaning right now. This one ends without touching anything. Use the "
                                        "one that runs, or start Moravel again once it has quit.");
    request.buttons = QStringList{localized("OK")};
    // There is one button, so the answer is dropped and exitCode is returned whatever it was.
    AlertPanel::run(nullptr, request);
    return exitCode;
}
