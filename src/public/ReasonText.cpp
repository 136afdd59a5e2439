#include "public/ReasonText.h"

#include "platform/CrossDeviceMove.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

QString ReasonText::localized(const QString &english)
{
    const std::optional<CrossDeviceMove::NotKept> notKept = CrossDeviceMove::readNotKept(english);
    if (!notKept)
        return LanguageSetting::localizedString(english);
    static const QString whole = QStringLiteral("its extended attributes");
    QString list = QString(notKept->list).replace(whole, LanguageSetting::localizedString(whole));
    if (notKept->more > 0)
        list += QLatin1Char(' ')
            + StringAddition::stringWithFormat(
                LanguageSetting::localizedString(QStringLiteral("and %@ more")), {QString::number(notKept->more)});
    return StringAddition::stringWithFormat(LanguageSetting::localizedString(QStringLiteral("the other disk did not keep %@")), {list});
}
