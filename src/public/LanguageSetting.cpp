#include "public/LanguageSetting.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>

#include "platform/ConsoleLog.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "public/QtTranslations.h"

namespace {

const QString languageKey = QStringLiteral("LanguageSetting");

QMutex hookLock;
LanguageSetting::Launcher launcherHook;
std::function<void()> terminatorHook;
std::function<void(bool)> handOverHook;
// Well inside the time a new start waits for the socket to come free.
constexpr int handOverPatienceMs = 3000;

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
    // Dialogs opened before the relaunch already speak the new language.
    QtTranslations::use(languageBundle()->code());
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
    Dispatch::after(qRound(delay * 1000.0f), [path] {
        Launcher launcher;
        std::function<void()> terminator;
        std::function<void(bool)> handOver;
        {
            QMutexLocker locker(&hookLock);
            launcher = launcherHook ? launcherHook : Launcher(startDetached);
            terminator = terminatorHook ? terminatorHook : std::function<void()>(requestQuit);
            handOver = handOverHook;
        }
        if (handOver)
            handOver(true);
        // The new instance starts plain: the requests this one was started
        // with (files from a file-manager action) were handled already.
        if (!launcher(path, {})) {
            ConsoleLog::log(QStringLiteral("cannot start %1 again").arg(path));
            if (handOver)
                handOver(false);
            return;
        }
        terminator();
        // Still running by then (the quit was refused): this stays the one
        // running instance, and the new one hands itself over to it.
        if (handOver)
            Dispatch::after(handOverPatienceMs, [handOver] { handOver(false); });
    });
}

void LanguageSetting::setRelaunchHandOver(std::function<void(bool handingOver)> handOver)
{
    QMutexLocker locker(&hookLock);
    handOverHook = std::move(handOver);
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
