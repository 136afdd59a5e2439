#include <QStringList>
#include <gtest/gtest.h>

#include "platform/CrossDeviceMove.h"
#include "platform/UserDefaults.h"
#include "public/LanguageSetting.h"
#include "public/ReasonText.h"
#include "public/StringAddition.h"

namespace {

QString filled(const char *key, const QString &argument)
{
    return StringAddition::stringWithFormat(LanguageSetting::localizedString(QString::fromLatin1(key)), {argument});
}

QStringList attributes(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("user.tag%1 (Operation not supported)").arg(i);
    return names;
}

} // namespace

// What another disk did not keep is built as the item goes; a page still
// says it in the interface language, the names it carries as they are.
TEST(ReasonText, ANoteBuiltAtRunTimeIsSaidInTheInterfaceLanguage)
{
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        SCOPED_TRACE(code);
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        const struct
        {
            QStringList notKept;
            QString list; // in the interface language
        } cases[] = {
            {{QStringLiteral("user.tag (Operation not supported)")}, QStringLiteral("user.tag (Operation not supported)")},
            {attributes(7), attributes(5).join(QStringLiteral(", ")) + QLatin1Char(' ') + filled("and %@ more", QStringLiteral("2"))},
            {{QStringLiteral("its extended attributes (Operation not supported)")},
                LanguageSetting::localizedString("its extended attributes") + QStringLiteral(" (Operation not supported)")},
        };
        for (const auto &c : cases) {
            const QString note = CrossDeviceMove::notKeptNote(c.notKept);
            const QString said = ReasonText::localized(note);
            EXPECT_EQ(said, filled("the other disk did not keep %@", c.list));
            if (QLatin1String(code) == QLatin1String("en")) {
                EXPECT_EQ(said, note) << "English says what the console says";
            } else {
                EXPECT_FALSE(said.contains(QStringLiteral("did not keep")) || said.contains(QStringLiteral("more"))) << said.toStdString();
            }
        }
    }
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}

TEST(ReasonText, AFixedReasonIsLookedUpAndAnyOtherTextStaysAsItIs)
{
    UserDefaults::standard().setValue("LanguageSetting", QStringLiteral("ja"));
    const QString stayed = QStringLiteral("it is on another disk");
    EXPECT_EQ(ReasonText::localized(stayed), LanguageSetting::localizedString(stayed));
    EXPECT_NE(ReasonText::localized(stayed), stayed);
    for (const QString &other : {QString(), QStringLiteral("Permission denied"), QStringLiteral("the other disk did not keep ")})
        EXPECT_EQ(ReasonText::localized(other), other) << other.toStdString();
    UserDefaults::standard().removeObjectForKey("LanguageSetting");
}
