/*
 * Reads the kept languages from the model and writes edits back to it, then stores the same list
 * in the user defaults. Both edits, remove and save, hold the model's lock from the first read to
 * the store, so that model and defaults receive their lists in the same order.
 */
#include "shell/KeepLanguageList.h"

#include <QMutexLocker>

#include "platform/ConsoleLog.h"
#include "platform/UserDefaults.h"
#include "public/SettingModel.h"

const QString KeepLanguageList::storeKey = QStringLiteral("Keep_Language");

KeepLanguageList::KeepLanguageList(SettingModel &model, UserDefaults &defaults)
    : m_model(model)
    , m_defaults(defaults)
{ }

KeepLanguageList::KeepLanguageList()
    : KeepLanguageList(SettingModel::shareSettingModel(), UserDefaults::standard())
{ }

QStringList KeepLanguageList::codes() const
{
    return m_model.keepLanuage();
}

bool KeepLanguageList::isProtected(const QString &code) const
{
    return code == QLatin1String("en") || (m_model.onlyOne() && code == m_model.localStr());
}

bool KeepLanguageList::isFixedInSheet(const QString &code) const
{
    return code == QLatin1String("en") || code == m_model.localStr();
}

QStringList KeepLanguageList::remove(const QStringList &codes)
{
    QMutexLocker locker(&m_model.lock());
    QStringList kept = m_model.keepLanuage();
    QStringList removed;
    for (const QString &code : codes) {
        // The protection test runs first, so a protected code never reaches removeAll. A count of
        // 0 skips codes not in the list and repeats: "fr" given twice is reported once.
        if (isProtected(code) || kept.removeAll(code) == 0)
            continue;
        removed.append(code);
    }
    m_model.setKeepLanguages(kept);
    store(kept);
    return removed;
}

QMap<QString, bool> KeepLanguageList::sheetState() const
{
    const QStringList kept = codes();
    QMap<QString, bool> state;
    const QVariantMap infos = m_model.languageInfos();
    for (auto it = infos.cbegin(); it != infos.cend(); ++it)
        state.insert(it.key(), kept.contains(it.key()));
    return state;
}

QStringList KeepLanguageList::save(const QMap<QString, bool> &state)
{
    QMutexLocker locker(&m_model.lock());
    const QVariantMap infos = m_model.languageInfos();
    QStringList kept;
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        // The map iterates by key, so the codes are stored sorted. A checked code missing from the
        // language table is dropped.
        if (it.value() && infos.contains(it.key()))
            kept.append(it.key());
    }
    m_model.addKeepLanuage(kept);
    store(kept);
    return kept;
}

void KeepLanguageList::store(const QStringList &codes)
{
    m_defaults.setValue(storeKey, codes);
    // A failed write is only logged; the model keeps the edit.
    if (!m_defaults.synchronize())
        ConsoleLog::log(QStringLiteral("cannot write the kept localisations to %1").arg(m_defaults.filePath()));
}
