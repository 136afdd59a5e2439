/*
 * Hands a mail URL to the desktop and, if that fails, builds a localized text and passes it to a
 * callback. The alert variant supplies a callback that shows the text as a sheet.
 */
#include "public/ui/MailLink.h"

#include <QUrl>

#include "platform/ui/AlertPanel.h"
#include "platform/ui/Workspace.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

bool MailLink::open(const QUrl &mail, const std::function<void(const QString &text)> &tell)
{
    if (Workspace::openUrl(mail))
        return true;
    // For a mailto URL the path is the address without scheme or query, so a subject does not show
    // up in the text.
    tell(noMailProgramText(mail.path()));
    return false;
}

bool MailLink::openOrAlert(const QUrl &mail, QWidget *window)
{
    return open(mail, [window](const QString &text) {
        AlertRequest request;
        request.messageText = text;
        request.buttons = {LanguageSetting::localizedString(QStringLiteral("OK"))};
        request.selectableText = true;
        AlertPanel::runSheet(window, request, {});
    });
}

QString MailLink::noMailProgramText(const QString &address)
{
    return StringAddition::stringWithFormat(
        LanguageSetting::localizedString(QStringLiteral("No mail program is set up. Write to %@")), {address});
}
