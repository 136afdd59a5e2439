/*
 * Fetches the help page and shows one of three layers: the page, a spinner or a warning with a
 * retry button. reload() starts a request, and finished() either fills the page view or hands over
 * to failed(). m_reply names the request that counts and is null when none is running. Once a page
 * has been shown, m_finish stops further loads, while a failure leaves it false so that the button
 * can try again. Clicked links go through openLink() and do not change the page shown.
 */
#include "vc/window/HelpWindowController.h"

#include <QImage>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/ConsoleLog.h"
#include "platform/ui/Workspace.h"
#include "public/LanguageSetting.h"
#include "public/WebHost.h"
#include "public/ui/ImageAnimiView.h"
#include "public/ui/MailLink.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "public/ui/WindowCloseKeys.h"
#include "toolscreen/SettingsStyle.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

// Shows the page's text and nothing it refers to: no images, style sheets
// or other resources are fetched, from the host or from this computer.
class HelpPageView : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;

    // QTextBrowser asks here for whatever the page refers to, so answering without looking at the
    // name keeps every such request from being carried out.
    QVariant loadResource(int type, const QUrl &name) override
    {
        Q_UNUSED(name);
        // An empty image rather than the broken-image mark.
        if (type == QTextDocument::ImageResource) {
            QImage blank(1, 1, QImage::Format_ARGB32);
            blank.fill(Qt::transparent);
            return blank;
        }
        // An invalid QVariant means that the resource is not available.
        return {};
    }
};

} // namespace

HelpWindowController::HelpWindowController(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(localized("Help"));
    setObjectName(QStringLiteral("settingsPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(SettingsStyle::styleSheet() + QStringLiteral("QTextBrowser { border: none; border-radius: 0px; padding: 12px; }"));
    resize(760, 560);
    WindowCloseKeys::install(this);

    auto *stack = new QStackedLayout(this);
    // All layers stay in place together, so showing and hiding them decides what is seen, not the
    // stack's current index.
    stack->setStackingMode(QStackedLayout::StackAll);

    m_webView = new HelpPageView(this);
    m_webView->setObjectName(QStringLiteral("webVIew"));
    // The browser must not follow links itself; anchorClicked passes them to openLink() instead.
    m_webView->setOpenLinks(false);
    m_webView->setFont(SettingsStyle::font(13));
    connect(m_webView, &QTextBrowser::anchorClicked, this, &HelpWindowController::openLink);
    m_webView->hide();
    stack->addWidget(m_webView);

    auto *waitLayer = new QWidget(this);
    auto *waitColumn = new QVBoxLayout(waitLayer);
    m_animiView = new ImageAnimiView(waitLayer);
    m_animiView->setObjectName(QStringLiteral("animiView"));
    m_animiView->setStep(4);
    m_animiView->setBusyImageName(QStringLiteral("wait－000"));
    m_animiView->setImageNamed(QStringLiteral("wait－000"));
    m_animiView->setFixedSize(32, 32);
    waitColumn->addWidget(m_animiView, 0, Qt::AlignCenter);
    // The spinner's layer spans the window, so without this it could take clicks meant for the
    // page or the warning's button.
    waitLayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(waitLayer);

    m_warningView = new QWidget(this);
    m_warningView->setObjectName(QStringLiteral("warningView"));
    auto *warningColumn = new QVBoxLayout(m_warningView);
    warningColumn->addStretch(1);
    auto *icon = new QLabel(m_warningView);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(NamedImage::pixmap(QStringLiteral("iconWarning")).scaled(QSize(96, 96), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    warningColumn->addWidget(icon);
    m_warningText = new QLabel(m_warningView);
    warningColumn->addWidget(m_warningText);
    m_warningButton = SettingsStyle::button(QString(), m_warningView);
    m_warningButton->setMinimumWidth(110);
    warningColumn->addSpacing(6);
    warningColumn->addWidget(m_warningButton, 0, Qt::AlignHCenter);
    warningColumn->addStretch(1);
    connect(m_warningButton, &QPushButton::clicked, this, &HelpWindowController::onReload);
    m_warningView->hide();
    stack->addWidget(m_warningView);

    m_network = new QNetworkAccessManager(this);
    // A help page that never answers is a failed one.
    m_network->setTransferTimeout(30000);
}

HelpWindowController::~HelpWindowController()
{
    // abort() makes the reply emit finished, so this belongs in the destructor's body, where the
    // child widgets that failed() touches still exist.
    if (m_reply)
        m_reply->abort();
}

bool HelpWindowController::isLoading() const
{
    return !m_reply.isNull();
}

QUrl HelpWindowController::helpUrl()
{
    return WebHost::url(QStringLiteral("/help.php"));
}

void HelpWindowController::reload()
{
    if (m_finish)
        return;
    // The warning's texts are set on each load rather than in the constructor, so they follow the
    // current language.
    StyleTable::apply(m_warningText, localized("Help page load failed"),
        StyleTable::label(LabelStyle::ShadowsTitleForLeft).withFont(SettingsStyle::font(15)).withColor(SettingsStyle::secondaryColor()));
    m_warningButton->setText(localized("reload"));
    if (m_reply) {
        // Disconnecting comes first because abort() emits finished. The old reply is still m_reply
        // at this point, so finished() would take it for a failed load and show the warning.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    QNetworkRequest request(helpUrl());
    // Redirects may go from HTTP to HTTPS but not back from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Moravel/%1").arg(QStringLiteral(MORAVEL_VERSION)));
    m_reply = m_network->get(request);
    // The lambdas hold this reply itself, because m_reply may name a later one by the time they
    // run.
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        // The limit is 4 * 1024 * 1024 = 4194304 bytes. A page of just that size passes; one byte
        // more aborts the reply, which then reaches finished() with an error and is shown as a
        // failed load.
        if (received > maximumPageSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    m_animiView->show();
    m_animiView->startAnimi();
    m_warningView->hide();
}

void HelpWindowController::onReload()
{
    reload();
}

void HelpWindowController::finished(QNetworkReply *reply)
{
    // Deleted later, not at once, since this runs inside the reply's own signal.
    reply->deleteLater();
    if (reply != m_reply)
        return;
    // Cleared before loadFinished is emitted, so isLoading() is already false for its listeners
    // and a reload() from there starts afresh.
    m_reply = nullptr;
    if (reply->error() != QNetworkReply::NoError) {
        ConsoleLog::log(QStringLiteral("help page %1: %2").arg(reply->url().toString(), reply->errorString()));
        failed();
        return;
    }
    const QByteArray page = reply->read(maximumPageSize);
    m_webView->setHtml(QString::fromUtf8(page));
    m_finish = true;
    m_webView->show();
    m_animiView->stopAnimi();
    m_animiView->hide();
    m_load = true;
    emit loadFinished(true);
}

void HelpWindowController::failed()
{
    m_webView->hide();
    m_animiView->stopAnimi();
    m_animiView->hide();
    m_warningView->show();
    // The layers overlap, so the warning is put on top, where its button can be clicked.
    m_warningView->raise();
    m_load = false;
    emit loadFinished(false);
}

void HelpWindowController::openLink(const QUrl &url)
{
    // Links leave for the desktop's browser or mail program, nothing else.
    const QUrl target = helpUrl().resolved(url);
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        MailLink::openOrAlert(target, window());
    else if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        Workspace::openUrl(target);
}
