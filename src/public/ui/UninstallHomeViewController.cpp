#include "public/ui/UninstallHomeViewController.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

#include "platform/ui/OpenPanel.h"
#include "public/CommonFunction.h"
#include "public/FileManagerAddation.h"
#include "public/HomeFolderGrant.h"
#include "public/LanguageSetting.h"
#include "public/ui/FontMapping.h"
#include "public/ui/ImageButton.h"
#include "public/ui/NamedImage.h"
#include "public/ui/StyleTable.h"
#include "public/ui/TextFieldAddation.h"
#include "public/ui/UninstallHomeDelegate.h"

namespace {

std::function<void(const QString &)> &urlStrHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

} // namespace

UninstallHomeViewController::UninstallHomeViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("UninstallHomeViewController"));
    resize(660, 420);

    m_homeImage = new QLabel(this);
    m_homeImage->setPixmap(NamedImage::pixmap(QStringLiteral("home-icon")));
    m_homeImage->setAlignment(Qt::AlignCenter);

    m_desText = new QLabel(this);
    m_desText->setObjectName(QStringLiteral("desText"));
    m_desText->setWordWrap(true);
    const QString description = localized("Click \"Proceed\" to grant access to Home folder. Then click \"Confirm\" in the next window.");
    // The panel sits on the dark main window, so its text is light.
    const QColor descriptionColor(206, 206, 210);
    if (CommonFunction::isJa())
        StyleTable::apply(m_desText, description,
            StyleTable::label(LabelStyle::KernStringWithCenter)
                .withFont(FontMapping::font(QStringLiteral("Helvetica Neue Thin"), 14))
                .withColor(descriptionColor));
    else
        TextFieldAddation::setKernStringWithCenter(m_desText, description, descriptionColor);

    m_proceedButton = new ImageButton(this);
    m_proceedButton->setObjectName(QStringLiteral("proceedButton"));
    m_proceedButton->setImage(NamedImage::pixmap(QStringLiteral("home-proceed")));
    m_proceedButton->setAlternateImage(NamedImage::pixmap(QStringLiteral("home-proceed-click")));
    m_proceedButton->setCursor(Qt::PointingHandCursor);
    connect(m_proceedButton, &QAbstractButton::clicked, this, &UninstallHomeViewController::onHome);
    m_buttonText = new QLabel(m_proceedButton);
    m_buttonText->setObjectName(QStringLiteral("buttonText"));
    m_buttonText->setAttribute(Qt::WA_TransparentForMouseEvents);
    TextFieldAddation::setKernStringWithCenter2(m_buttonText, localized("Proceed"), 2);

    m_warningText = new QLabel(this);
    m_warningText->setObjectName(QStringLiteral("warningText"));
    TextFieldAddation::setShadowsTitleWithColor(m_warningText, localized("Selection is not Home folder"), QColor(240, 138, 36));
    m_warningText->setGraphicsEffect(new QGraphicsOpacityEffect(m_warningText));
    m_warningText->hide();
}

void UninstallHomeViewController::resizeEvent(QResizeEvent *)
{
    const int cx = width() / 2;
    const int cy = height() / 2 + 30;
    m_homeImage->setGeometry(cx - 40, cy - 150, 80, 80);
    m_desText->setGeometry(cx - 230, cy - 56, 460, 48);
    m_proceedButton->setGeometry(cx - 80, cy + 10, 160, 36);
    m_buttonText->setGeometry(m_proceedButton->rect());
    m_warningText->setGeometry(cx - 230, cy + 62, 460, 22);
}

bool UninstallHomeViewController::shouldEnableURL(const QString &path) const
{
    return HomeFolderGrant::accepts(path, FileManagerAddation::homePath());
}

void UninstallHomeViewController::setUrlStrHandler(std::function<void(const QString &)> handler)
{
    urlStrHandler() = std::move(handler);
}

void UninstallHomeViewController::tellUrlStr(const QString &url)
{
    if (urlStrHandler())
        urlStrHandler()(url);
}

void UninstallHomeViewController::onHome()
{
    openPanel();
}

void UninstallHomeViewController::openPanel()
{
    m_warningText->hide();
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = FileManagerAddation::homePath();
    options.prompt = localized("Confirm");
    options.shouldEnable = [this](const QString &path) { return shouldEnableURL(path); };
    const QStringList chosen = OpenPanel::run(window(), options);
    if (!chosen.isEmpty())
        answer(chosen);
}

void UninstallHomeViewController::answer(const QStringList &chosen)
{
    const QString path = chosen.first();
    if (!shouldEnableURL(path)) {
        if (m_delegate)
            m_delegate->selectFileFailed();
        showWarning();
        return;
    }
    const QString url = HomeFolderGrant::storeBookmark(path);
    if (!url.isEmpty() && urlStrHandler())
        urlStrHandler()(url);
    // A bookmark that could not be made still counts as a grant for this run.
    m_warningText->hide();
    // The host may take this screen down from either call-back.
    UninstallHomeDelegate *delegate = m_delegate;
    if (!delegate)
        return;
    delegate->selectFileFinish();
    delegate->selectFileSuccess();
}

void UninstallHomeViewController::showWarning()
{
    auto *effect = static_cast<QGraphicsOpacityEffect *>(m_warningText->graphicsEffect());
    effect->setOpacity(0);
    m_warningText->show();
    auto *fade = new QPropertyAnimation(effect, "opacity", m_warningText);
    fade->setDuration(250);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
