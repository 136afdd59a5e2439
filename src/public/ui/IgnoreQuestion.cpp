/*
 * Asks for confirmation before an item is ignored, unless the user has switched the question off.
 * The stored setting decides the path: either the callbacks run at once, or a sheet is shown and
 * its answer runs them later.
 */
#include "public/ui/IgnoreQuestion.h"

#include <QPointer>

#include "platform/UserDefaults.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ui/NamedImage.h"

namespace {

const QString kIgnoreWarningKey = QStringLiteral("IgnoreWarningHidden");

QString localized(const char *key)
{
    return LanguageSetting::localizedString(QString::fromLatin1(key));
}

} // namespace

void IgnoreQuestion::ask(QWidget *window, QObject *owner, std::function<void()> yes, std::function<void()> answered)
{
    // On this path both callbacks run before ask returns, and the owner is not checked. `yes` is
    // called untested, so it must not be empty; `answered` may be.
    if (UserDefaults::standard().boolForKey(kIgnoreWarningKey)) {
        yes();
        if (answered)
            answered();
        return;
    }
    AlertRequest request;
    request.messageText = localized("A project is added to the ignore list");
    request.informativeText = localized(
        "The results of scan will not show this project. If to manage ignored projects, please navigate to the Preferences panel.");
    request.buttons = {localized("YES"), localized("NO")};
    request.showsSuppressionButton = true;
    request.suppressionText = localized("Do not show this warning again");
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.windowSize = AlertPanel::sheetSize();
    // Becomes null when the owner is destroyed, so a late answer does not reach callbacks that may
    // use it.
    QPointer<QObject> guard(owner);
    AlertPanel::runSheet(window, request, [guard, yes, answered](const AlertResult &result) {
        if (!guard)
            return;
        // The box counts with either button.
        if (result.suppressed) {
            UserDefaults::standard().setBool(kIgnoreWarningKey, true);
            UserDefaults::standard().synchronize();
        }
        // Index 0 means YES because YES comes first in the button list above.
        if (result.buttonIndex == 0)
            yes();
        if (answered)
            answered();
    });
}
