#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "public/LanguageBundle.h"

// The interface language. The choice is the user default "LanguageSetting"
// ("en", "ja" or "zh-Hans"); every visible text goes through
// localizedString() with its English text as the key, and a missing
// translation shows the English text. The choice is read afresh on every
// lookup, so texts fetched after a change already come in the new language.
// The string tables and how an area adds its own are described in
// LanguageBundle.h.
class LanguageSetting
{
public:
    // The one lookup for visible texts.
    static QString localizedString(const QString &englishKey);

    // The stored code, or an empty string when none is stored.
    static QString showLanguage();
    // Stores the code, writes the defaults to disk and relaunches Moravel
    // after one second.
    static void setShowLanguage(const QString &code);

    // The tables of the stored language; when none is stored or it has no
    // tables, those of the system's preferred language among ours, else
    // English. Never null.
    static std::shared_ptr<const LanguageBundle> languageBundle();

    // After `delay` seconds starts the executable at `path` again without
    // arguments (no shell in between), then asks Moravel to quit.
    static void relaunchAfterDelay(float delay, const QString &path);
    // Told true just before the new process starts and false when it could
    // not start or this process is still running three seconds after its quit
    // request: the single-instance socket is held until this process ends.
    static void setRelaunchHandOver(std::function<void(bool handingOver)> handOver);

    // Starts a program detached; false when it could not be started.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    // Tests replace how the relaunch starts the program and how Moravel is
    // asked to quit; an empty function restores the real one.
    static void setLauncher(Launcher launcher);
    static void setTerminator(std::function<void()> terminator);

private:
    static std::shared_ptr<const LanguageBundle> platformBundle();
};
