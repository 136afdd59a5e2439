#pragma once

#include <QString>

// Qt's own texts (standard buttons, the file dialog's labels) in the interface
// language, from the translations Qt ships. Main thread only.
class QtTranslations
{
public:
    // Puts Qt's translation for the language code ("ja", "zh-Hans") in place
    // of the one in use; English or a language Qt has none for takes it away.
    // False when Qt's texts stay English.
    static bool use(const QString &code);
    // The code whose translation is in use, empty for none.
    static QString inUse();
};
