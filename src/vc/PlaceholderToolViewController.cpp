/*
 * Keeps the tool's name as an untranslated key and looks up its translation when loadView() builds
 * the notice, so the text follows the language set at that moment.
 */
#include "vc/PlaceholderToolViewController.h"

#include "public/LanguageSetting.h"
#include "vc/PlaceholderNotice.h"

PlaceholderToolViewController::PlaceholderToolViewController(const QString &nameKey, const QString &iconName, QObject *parent)
    : ToolBaseViewController(parent)
    , m_nameKey(nameKey)
    , m_iconName(iconName)
{ }

QWidget *PlaceholderToolViewController::loadView()
{
    return new PlaceholderNotice(m_iconName, LanguageSetting::localizedString(m_nameKey),
        LanguageSetting::localizedString(QStringLiteral("This tool is not available yet in this version of Moravel.")));
}
