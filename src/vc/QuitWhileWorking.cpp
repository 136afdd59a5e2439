#include "vc/QuitWhileWorking.h"

#include "platform/PrivateNames.h"
#include "platform/ui/AlertPanel.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"
#include "shell/ToolCatalog.h"
#include "shell/UnfinishedWork.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

QString localizedTools(const QStringList &tools)
{
    QStringList names;
    for (const QString &tool : tools)
        names << LanguageSetting::localizedString(tool);
    return names.join(QStringLiteral(", "));
}

} // namespace

QuitWhileWorking::QuitWhileWorking(BusyTools busy)
    : m_busy(std::move(busy))
{ }

bool QuitWhileWorking::mayQuitNow(QWidget *parent)
{
    const QStringList busy = busyTools();
    if (busy.isEmpty())
        return true;
    if (m_pending)
        return false;
    AlertRequest request;
    request.messageText = localized("Quit Moravel while it is still working?");
    request.informativeText = StringAddition::stringWithFormat(
        localized("%@ has not finished yet. Moravel can close its window now, let the work finish and quit then."), {localizedTools(busy)});
    // Escape keeps working: nothing is lost by answering it.
    request.buttons = QStringList{localized("Quit When Done"), localized("Keep Working")};
    request.windowSize = AlertPanel::sheetSize();
    m_pending = AlertPanel::run(parent, request).buttonIndex == 0;
    // The work may have ended while the question was shown.
    if (m_pending && busyTools().isEmpty()) {
        m_pending = false;
        return true;
    }
    return false;
}

QStringList QuitWhileWorking::busyTools() const
{
    return m_busy ? m_busy() : QStringList();
}

bool QuitWhileWorking::workChanged(int screenNumber, bool doing)
{
    const QString tool = ToolCatalog::screenTitleKey(screenNumber);
    if (doing)
        UnfinishedWork::began(tool);
    else
        UnfinishedWork::ended(tool);
    return m_pending && !doing && busyTools().isEmpty();
}

void QuitWhileWorking::tellCutShort(QWidget *parent)
{
    // Before any work: items an ended clean left under a private name get
    // their names back, so the next scan sees them (each in the console log).
    const QStringList putBack = PrivateNames::recover();
    const QStringList tools = UnfinishedWork::takeCutShort();
    if (tools.isEmpty() && putBack.isEmpty())
        return;
    AlertRequest request;
    request.messageText = tools.isEmpty()
        ? localized("Moravel ended before a clean had finished")
        : StringAddition::stringWithFormat(localized("Moravel ended before %@ had finished"), {localizedTools(tools)});
    request.informativeText = putBack.isEmpty()
        ? localized("A scan or clean was cut short, so some items may be left as they were. Scan again to see what is left.")
        : localized(
            "A scan or clean was cut short; the items it was working on are back under their names. Scan again to see what is left.");
    request.buttons = QStringList{localized("OK")};
    request.windowSize = AlertPanel::sheetSize();
    AlertPanel::runSheet(parent, request, [](const AlertResult &) {});
}
