#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class SettingModel;
class UserDefaults;

// The app localisations the user keeps ("Keep_Language"), as the general
// settings page and its sheet edit them. English always stays; the system
// language stays while the model had to add it itself (onlyOne). Edits hold
// the model's lock and are written to the defaults at once.
class KeepLanguageList
{
public:
    KeepLanguageList(SettingModel &model, UserDefaults &defaults);
    // The shared model and the standard defaults.
    KeepLanguageList();

    QStringList codes() const;
    // The row cannot be removed with the minus button.
    bool isProtected(const QString &code) const;
    // The sheet's check box is fixed: English and the system language.
    bool isFixedInSheet(const QString &code) const;
    // Removes the codes that are not protected. Returns those removed.
    QStringList remove(const QStringList &codes);

    // Every language the system knows (the "Language" table) -> kept now.
    QMap<QString, bool> sheetState() const;
    // Keeps exactly the checked codes of the table, in its order.
    QStringList save(const QMap<QString, bool> &state);

    static const QString storeKey; // "Keep_Language"

private:
    void store(const QStringList &codes);

    SettingModel &m_model;
    UserDefaults &m_defaults;
};
