/*
 * Turns a request into a call on the tool's screen. handle picks the service by the message's
 * verb; each service passes through prepare, which opens the main window on its detail view, and
 * then hands the paths to the screen found through m_shell. When prepare refuses or there is no
 * screen, the paths are dropped.
 */
#include "vc/ServiceRequests.h"

#include "public/SettingModel.h"
#include "shell/InstanceMessage.h"
#include "shell/ToolCatalog.h"
#include "toolscreen/ToolBaseViewController.h"
#include "vc/AppDelegate.h"
#include "vc/StartRecovery.h"

bool ServiceRequests::prepare()
{
    // Busy with a one-click scan, or no home-folder access: nothing happens.
    if (m_shell.m_noCanEnter || !SettingModel::shareSettingModel().selectFile())
        return false;
    m_shell.openMainWindow();
    m_shell.toDetailView();
    return true;
}

ToolBaseViewController *ServiceRequests::tool(int id)
{
    if (!prepare())
        return nullptr;
    // A tool that is already selected is not selected again; it just receives the new paths.
    if (m_shell.selected() != id)
        m_shell.tableViewSelectionDidChange(id);
    return m_shell.getVC(id);
}

void ServiceRequests::shred(const QStringList &paths)
{
    if (!prepare())
        return;
    m_shell.showToolWithoutRow(ToolCatalog::Shredder);
    if (ToolBaseViewController *s = m_shell.getVC(ToolCatalog::Shredder))
        s->addFiles(paths);
}

void ServiceRequests::largeAndOld(const QStringList &paths)
{
    if (ToolBaseViewController *s = tool(ToolCatalog::LargeAndOld))
        s->addFiles(paths);
}

void ServiceRequests::duplicates(const QStringList &paths)
{
    if (ToolBaseViewController *s = tool(ToolCatalog::Duplicates))
        s->addFiles(paths);
}

void ServiceRequests::uninstall(const QStringList &paths)
{
    if (ToolBaseViewController *s = tool(ToolCatalog::Uninstaller))
        s->uninstallAppWithOut(paths);
}

void ServiceRequests::handle(const InstanceMessage &message)
{
    const QString verb = message.verb();
    // Paths for a tool wait for the start's recovery; "come forward" does not.
    if (verb != InstanceMessage::openVerb && m_shell.startRecovery()->running()) {
        // The message is captured by value because the block may run after this call has returned.
        // It then starts handle afresh, with running() false by that time.
        m_shell.startRecovery()->whenDone([this, message] { handle(message); });
        return;
    }
    // The last branch takes openVerb and also any verb not listed here.
    if (verb == InstanceMessage::duplicatesVerb)
        duplicates(message.paths());
    else if (verb == InstanceMessage::largeAndOldVerb)
        largeAndOld(message.paths());
    else if (verb == InstanceMessage::shredderVerb)
        shred(message.paths());
    else if (verb == InstanceMessage::uninstallerVerb)
        uninstall(message.paths());
    else
        m_shell.applicationShouldHandleReopen();
}
