#include "public/ReasonText.h"

#include "platform/CrossDeviceMove.h"
#include "platform/SystemReason.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

namespace {

// The system's words in `text`, in the interface language; the text around
// them as `around` says it (%@ standing for them), or as it is when the
// tables do not know it. Without them, a reason "head: tail" whose parts the
// tables know both.
QString withSystemWords(const QString &text, const LanguageBundle &bundle)
{
    for (const QString &words : SystemReason::allWords()) {
        const qsizetype at = text.indexOf(words);
        if (at < 0)
            continue;
        const QString said = bundle.localizedStringForKey(words);
        const QString around = QString(text).replace(at, words.size(), QStringLiteral("%@"));
        if (bundle.contains(around))
            return StringAddition::stringWithFormat(bundle.localizedStringForKey(around), {said});
        return QString(text).replace(at, words.size(), said);
    }
    // "it could not be read: a named pipe": both parts where the tables know them.
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    if (colon > 0) {
        const QString around = text.left(colon) + QStringLiteral(": %@");
        const QString tail = text.mid(colon + 2);
        if (bundle.contains(around) && bundle.contains(tail))
            return StringAddition::stringWithFormat(bundle.localizedStringForKey(around), {bundle.localizedStringForKey(tail)});
    }
    return text;
}

} // namespace

QString ReasonText::localized(const QString &english)
{
    const auto bundle = LanguageSetting::languageBundle();
    const std::optional<CrossDeviceMove::NotKept> notKept = CrossDeviceMove::readNotKept(english);
    if (!notKept)
        return bundle->contains(english) ? bundle->localizedStringForKey(english) : withSystemWords(english, *bundle);
    static const QString whole = QStringLiteral("its extended attributes");
    QStringList names = notKept->list.split(QStringLiteral(", "));
    for (QString &name : names)
        name = withSystemWords(name.replace(whole, bundle->localizedStringForKey(whole)), *bundle);
    QString list = names.join(QStringLiteral(", "));
    if (notKept->more > 0)
        list += QLatin1Char(' ')
            + StringAddition::stringWithFormat(
                bundle->localizedStringForKey(QStringLiteral("and %@ more")), {QString::number(notKept->more)});
    return StringAddition::stringWithFormat(bundle->localizedStringForKey(QStringLiteral("the other disk did not keep %@")), {list});
}
