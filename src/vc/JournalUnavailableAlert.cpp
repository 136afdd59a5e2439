/*
 * Turns an errno into one console line and one sheet with a single OK button. The same folder,
 * reason and system words feed both, so the log and the sheet tell the same story.
 */
#include "vc/JournalUnavailableAlert.h"

#include <cstring>

#include "platform/ConsoleLog.h"
#include "platform/JournalLock.h"
#include "platform/PrivateNames.h"
#include "platform/SystemReason.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/ReasonText.h"
#include "public/StringAddition.h"

void JournalUnavailableAlert::show(QWidget *parent, int error)
{
    const QString folder = PrivateNames::folder();
    // The reason and the system's words stay untranslated here. The log takes them as they are,
    // and only the sheet's text below translates them.
    const QString reason = JournalLock::reason(error);
    const QString system = SystemReason::words(error);
    // All three values go into one arg() call, which fills the places in a single pass. With
    // chained calls, a folder name containing "%2" would be filled in as if it were a place.
    ConsoleLog::log(QStringLiteral("Moravel cannot write down what it cleans in %1: %2 (%3); it scans, and every removal, move and "
                                   "rewrite fails until this is put right")
                        .arg(folder, reason, system));
    AlertRequest request;
    request.messageText = LanguageSetting::localizedString(QStringLiteral("Moravel cannot write down what it cleans"));
    request.informativeText
        = StringAddition::stringWithFormat(LanguageSetting::localizedString(QStringLiteral(
                                               "Before it removes or moves an item, Moravel writes it down in %@, so that nothing is "
                                               "lost if it is cut short. That folder cannot be used now: %@ (%@).")),
              {folder, LanguageSetting::localizedString(reason), ReasonText::localized(system)})
        + QStringLiteral("\n\n")
        + LanguageSetting::localizedString(
            QStringLiteral("Moravel scans as usual, but removals, moves and rewrites fail and say why until this is put right."));
    request.buttons = QStringList{LanguageSetting::localizedString(QStringLiteral("OK"))};
    request.windowSize = AlertPanel::sheetSize();
    // The sheet has only OK, so its answer is dropped.
    AlertPanel::runSheet(parent, request, [](const AlertResult &) {});
}
