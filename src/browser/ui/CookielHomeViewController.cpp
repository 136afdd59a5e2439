/*
 * Shows a prompt for access to the home folder and checks the folder the user picks. A click on
 * the button goes to the delegate if one is set, otherwise straight to the folder panel. A chosen
 * path must equal the home folder before a bookmark is stored and the delegate hears of it; any
 * other path only brings up the warning label.
 */
#include "browser/ui/CookielHomeViewController.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

#include "browser/ui/BrowserScreenText.h"
#include "browser/ui/CookiesViewController.h"
#include "platform/ui/OpenPanel.h"
#include "public/FileManagerAddation.h"
#include "public/HomeFolderGrant.h"
#include "public/ui/ImageButton.h"
#include "public/ui/UninstallHomeViewController.h"
#include "toolscreen/ToolScreenStyle.h"

CookielHomeViewController::CookielHomeViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cookieHomePrompt"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 20);
    // This stretch and the one at the end share the spare height, which keeps the prompt
    // vertically centred.
    layout->addStretch();
    m_desText = ToolScreenStyle::makeLabel(this);
    m_desText->setWordWrap(true);
    ToolScreenStyle::label(m_desText,
        BrowserScreenText::localized(
            "For Moravel to function correctly, you need to allow access to your home folder. you will be prompted "
            "with your home folder open by default."),
        LabelStyle::KernStringWithCenter, BrowserScreenText::face("Helvetica Neue", 13), ToolScreenStyle::listTextColor());
    layout->addWidget(m_desText);
    m_homeButton = ToolScreenStyle::makePrimaryButton(this);
    m_homeButton->setObjectName(QStringLiteral("cookieHomeButton"));
    StyleTable::apply(m_homeButton, BrowserScreenText::localized("Add Home Folder"),
        StyleTable::label(LabelStyle::ButtonTitle).withFont(BrowserScreenText::face("Helvetica Neue", 13)));
    m_homeButton->setMinimumWidth(m_homeButton->sizeHint().width() + 24);
    connect(m_homeButton, &QAbstractButton::clicked, this, &CookielHomeViewController::onHome);
    layout->addWidget(m_homeButton, 0, Qt::AlignCenter);
    m_warningText = ToolScreenStyle::makeLabel(this);
    ToolScreenStyle::label(m_warningText, BrowserScreenText::localized("Selection is not your home folder"),
        LabelStyle::KernStringWithCenter, BrowserScreenText::face("Helvetica Neue", 12), QColor(240, 138, 36));
    // The layout gives a hidden label no room, so the text and button shift only once the warning
    // appears.
    m_warningText->hide();
    layout->addWidget(m_warningText);
    layout->addStretch();
}

void CookielHomeViewController::onHome()
{
    if (m_delegate)
        m_delegate->onFileSelect();
    else
        openPanel();
}

void CookielHomeViewController::openPanel()
{
    // Clears the warning of an earlier wrong choice before the panel opens again.
    m_warningText->hide();
    OpenPanelOptions options;
    options.canChooseFiles = false;
    options.canChooseDirectories = true;
    options.allowsMultipleSelection = false;
    options.directory = QDir::homePath();
    // An empty list skips the loop, so nothing is stored and the delegate is not called.
    const QStringList chosen = OpenPanel::run(window(), options);
    // Both sides are cleaned so that spelling does not matter: "/Users/me/" and "/Users/me/." both
    // become "/Users/me". Symbolic links are not resolved by this.
    const QString home = QDir::cleanPath(FileManagerAddation::homePath());
    for (const QString &path : chosen) {
        // Only the exact folder passes; a parent or a subfolder of it is refused like any other
        // path.
        if (QDir::cleanPath(path) != home) {
            m_warningText->show();
            continue;
        }
        const QString url = HomeFolderGrant::storeBookmark(path);
        if (!url.isEmpty())
            UninstallHomeViewController::tellUrlStr(url);
        if (m_delegate) {
            m_delegate->selectFileFinish();
            m_delegate->selectFileSuccess();
        }
    }
}
