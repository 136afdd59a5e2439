#include "public/LanguageSetting.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"

namespace {

const QString languageKey = QStringLiteral("LanguageSetting");

QMutex hookLock;
LanguageSetting::Launcher launcherHook;
std::function<void()> terminatorHook;

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

void requestQuit()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

QString LanguageSetting::localizedString(const QString &englishKey)
{
    return languageBundle()->localizedStringForKey(englishKey);
}

QString LanguageSetting::showLanguage()
{
    return UserDefaults::standard().stringForKey(languageKey);
}

void LanguageSetting::setShowLanguage(const QString &code)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setValue(languageKey, code);
    if (!defaults.synchronize())
        ConsoleLog::log(QStringLiteral("cannot write the interface language to %1").arg(defaults.filePath()));
    relaunchAfterDelay(1.0f, QCoreApplication::applicationFilePath());
}

std::shared_ptr<const LanguageBundle> LanguageSetting::languageBundle()
{
    const QString chosen = showLanguage();
    if (!chosen.isEmpty()) {
        if (auto bundle = LanguageBundle::forLanguage(chosen))
            return bundle;
    }
    if (auto bundle = platformBundle())
        return bundle;
    static const auto empty = std::make_shared<const LanguageBundle>(QStringLiteral("en"), LanguageBundle::Table());
    return empty;
}

// The first of the user's preferred languages that Moravel has tables for;
// simplified Chinese stands for every Chinese but the traditional script.
std::shared_ptr<const LanguageBundle> LanguageSetting::platformBundle()
{
    for (const QString &tag : QLocale().uiLanguages()) {
        const QString normal = QString(tag).replace(QLatin1Char('_'), QLatin1Char('-'));
        QString code = normal.section(QLatin1Char('-'), 0, 0).toLower();
        if (code == QLatin1String("zh")) {
            if (QLocale(normal).script() == QLocale::TraditionalChineseScript)
                continue;
            code = QStringLiteral("zh-Hans");
        }
        if (auto bundle = LanguageBundle::forLanguage(code))
            return bundle;
    }
    return LanguageBundle::forLanguage(QStringLiteral("en"));
}

void LanguageSetting::relaunchAfterDelay(float delay, const QString &path)
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    Dispatch::after(qRound(delay * 1000.0f), [path, arguments] {
        Launcher launcher;
        std::function<void()> terminator;
        {
            QMutexLocker locker(&hookLock);
            launcher = launcherHook ? launcherHook : Launcher(startDetached);
            terminator = terminatorHook ? terminatorHook : std::function<void()>(requestQuit);
        }
        if (!launcher(path, arguments)) {
            ConsoleLog::log(QStringLiteral("cannot start %1 again").arg(path));
            return;
        }
        terminator();
    });
}

void LanguageSetting::setLauncher(Launcher launcher)
{
    QMutexLocker locker(&hookLock);
    launcherHook = std::move(launcher);
}

void LanguageSetting::setTerminator(std::function<void()> terminator)
{
    QMutexLocker locker(&hookLock);
    terminatorHook = std::move(terminator);
}
