/*
 * Turns byte counts into two-colour text, picks a font size by language, translates menu titles in
 * place and leaves icon lookup to Workspace.
 */
#include "public/ui/CommonFunctionUi.h"

#include <QAction>
#include <QWidget>

#include "platform/ui/Workspace.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

AttributedText CommonFunctionUi::sizeToAttriString(qint64 n, const QString &text)
{
    QString number;
    QString unit;
    // Units are decimal and the limits strict: 1500000000 gives 1.5 GB, but exactly 1000000000
    // gives 1000.0 MB.
    if (n > 1000000000LL) {
        number = QString::asprintf("%.1f", static_cast<double>(n) / 1e9);
        unit = QStringLiteral(" GB");
    } else if (n > 1000000LL) {
        number = QString::asprintf("%.1f", static_cast<double>(n) / 1e6);
        unit = QStringLiteral(" MB");
    } else {
        // From 1001 bytes up the decimals are dropped, so 2600 gives 3 KB while 500 gives 0.5 KB.
        number = QString::asprintf(n >= 1001 ? "%.0f" : "%.1f", static_cast<double>(n) / 1000.0);
        unit = QStringLiteral(" KB");
    }

    AttributedText::Attributes common;
    common.font = AttributedText::Font{QStringLiteral("Helvetica Neue"), 37, 100};
    common.kern = 2;
    common.alignment = AttributedText::Alignment::Left;
    AttributedText::Attributes figure = common;
    figure.color = AttributedText::Color{0, 156 / 255.0, 1.0, 1};
    AttributedText::Attributes rest = common;
    rest.color = AttributedText::Color{190 / 255.0, 190 / 255.0, 190 / 255.0, 1};

    AttributedText out(number, figure);
    // The pattern is itself translated, so a language can change how unit and text are joined; the
    // unit brings its own leading blank.
    out.append(StringAddition::stringWithFormat(LanguageSetting::localizedString(QStringLiteral("%@ %@")), {unit, text}), rest);
    return out;
}

QFont CommonFunctionUi::sizeFont()
{
    // The translation of the key "lag" serves as the language code.
    const QString lag = LanguageSetting::localizedString(QStringLiteral("lag"));
    QFont font(QStringLiteral("Helvetica Neue"));
    font.setWeight(QFont::Thin);
    font.setPointSize(lag == QLatin1String("ch") || lag == QLatin1String("ja") ? 11 : 17);
    return font;
}

void CommonFunctionUi::localMenu(QWidget *menu)
{
    if (!menu)
        return;
    // Each title is its own lookup key, so this expects titles that are not yet translated.
    for (QAction *item : menu->actions())
        item->setText(LanguageSetting::localizedString(item->text()));
}

QIcon CommonFunctionUi::imageForPath(const QString &path)
{
    return Workspace::iconForPath(path);
}
