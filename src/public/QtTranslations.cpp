/*
 * Swaps the translator that gives Qt's own texts, keeping the one in use and its code in a single
 * function-local record. The old one is removed before the new one is loaded, so a failed load
 * leaves Qt's texts in English and the record empty.
 */
#include "public/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "platform/ConsoleLog.h"

namespace {

struct Installed
{
    QString code;
    std::unique_ptr<QTranslator> translator;
};

Installed &installed()
{
    static Installed current;
    return current;
}

// Qt's file for each interface language that has one.
QString qtFileFor(const QString &code)
{
    if (code == QLatin1String("ja"))
        return QStringLiteral("qtbase_ja");
    if (code == QLatin1String("zh-Hans"))
        return QStringLiteral("qtbase_zh_CN");
    return QString();
}

} // namespace

bool QtTranslations::use(const QString &code)
{
    Installed &current = installed();
    const QString file = qtFileFor(code);
    // Nothing to swap: no file wanted and none installed, or the same code again. A language
    // without a file goes on when a translator is installed, to remove it.
    if (file.isEmpty() ? !current.translator : current.code == code)
        return current.translator != nullptr;
    if (current.translator)
        QCoreApplication::removeTranslator(current.translator.get());
    current.translator.reset();
    current.code.clear();
    if (file.isEmpty())
        return false;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, folder)) {
        ConsoleLog::log(QStringLiteral("Qt's own texts stay English: no %1.qm in %2").arg(file, folder));
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    current.translator = std::move(translator);
    current.code = code;
    return true;
}

QString QtTranslations::inUse()
{
    return installed().code;
}
