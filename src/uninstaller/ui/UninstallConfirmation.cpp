/*
 * Asks for consent on a sheet before a removal and runs the given callback on yes, or straight
 * away once the stored setting has silenced the question.
 */
#include "uninstaller/ui/UninstallConfirmation.h"

#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"

namespace {

const QString warningHiddenKey = QStringLiteral("UninstallWarningHidden");

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromUtf8(key));
}

} // namespace

void UninstallConfirmation::ask(QWidget *window, qint64 rows, bool immediate, std::function<void()> confirmed)
{
    UserDefaults &defaults = UserDefaults::standard();
    if (defaults.boolForKey(warningHiddenKey)) {
        confirmed();
        return;
    }
    AlertRequest request;
    // The number goes in after translation, so a translated text has to keep its %ld. Three rows
    // give "these 3 items", one row the singular text.
    request.messageText
        = localized(rows > 1 ? "Are you sure to delete these %ld items permanently?" : "Are you sure to delete this %ld item permanently?")
              .replace(QStringLiteral("%ld"), QString::number(rows));
    if (immediate)
        request.informativeText = localized("The operation cannot be undone");
    request.buttons = {localized("YES"), localized("NO")};
    request.showsSuppressionButton = true;
    request.suppressionText = localized("Do not show this warning again");
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.windowSize = AlertPanel::sheetSize();
    AlertPanel::runSheet(window, request, [confirmed = std::move(confirmed)](const AlertResult &answer) {
        // The tick is stored whichever button was pressed, and later calls then confirm without a
        // sheet.
        if (answer.suppressed) {
            UserDefaults::standard().setBool(warningHiddenKey, true);
            UserDefaults::standard().synchronize();
        }
        // Index 0 is YES because it comes first in the request's buttons; their order must not
        // change alone.
        if (answer.buttonIndex == 0)
            confirmed();
    });
}
