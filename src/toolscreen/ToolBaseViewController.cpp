#include "toolscreen/ToolBaseViewController.h"

#include <QWidget>

#include "platform/ui/AlertPanel.h"
#include "public/CleanFinishedNotice.h"
#include "public/ui/NamedImage.h"
#include "toolscreen/ToolScreenDelegate.h"

ToolBaseViewController::ToolBaseViewController(QObject *parent)
    : QObject(parent)
{ }

ToolBaseViewController::~ToolBaseViewController()
{
    // Views outlive their areas' parents only through us; the installed ones
    // may already be gone with the window.
    for (const QPointer<QWidget> &view : std::as_const(m_adopted))
        delete view.data();
    delete m_view.data();
}

void ToolBaseViewController::setIsDoing(bool doing, Work work)
{
    if (doing == m_isDoing)
        return;
    m_isDoing = doing;
    // The work that ends is the one that began.
    if (doing)
        m_work = work;
    if (m_delegate)
        m_delegate->workChanged(m_index, doing, m_work == Work::Clean);
}

void ToolBaseViewController::removalReturned(const QVariantMap &notice)
{
    setIsDoing(false);
    CleanFinishedNotice::post(notice);
}

QWidget *ToolBaseViewController::view()
{
    if (!m_view) {
        m_view = loadView();
        m_hasLoadView = true;
        viewDidLoad();
    }
    return m_view;
}

QWidget *ToolBaseViewController::loadView()
{
    return new QWidget;
}

QWidget *ToolBaseViewController::adoptView(QWidget *view)
{
    if (view)
        m_adopted.append(view);
    return view;
}

void ToolBaseViewController::showMemoryAlert()
{
    showAlert(QStringLiteral("Memeory is freeing, do other task will become every slow"), QStringLiteral("Notice"));
}

void ToolBaseViewController::showScanAlert()
{
    showAlert(QStringLiteral("File is scaning or cleaning, memory free will make app become every slow"), QStringLiteral("Notice"));
}

void ToolBaseViewController::showAlert(const QString &message, const QString &title)
{
    // Shown as they stand: these texts are not looked up in the interface language.
    AlertRequest request;
    request.messageText = title;
    request.informativeText = message;
    request.buttons = {QStringLiteral("Cancel")};
    request.icon = NamedImage::pixmap(QStringLiteral("iconWarning"));
    request.windowSize = AlertPanel::sheetSize();
    QWidget *window = m_view ? m_view->window() : nullptr;
    AlertPanel::runSheet(window, request, {});
}
