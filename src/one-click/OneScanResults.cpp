/*
 * Turns the engines' measures into the rows, totals and texts of the result page. The figures pass
 * through checked() and all(), which give 0 for a module that is switched off, so no other method
 * has to test the switch before adding up. Measures are asked for anew on each call, so two calls
 * can differ if an engine's results change in between. The engines are held by reference and must
 * outlive this object.
 */
#include "one-click/OneScanResults.h"

#include "one-click/OneScanEngines.h"
#include "public/CommonFunction.h"
#include "public/LanguageSetting.h"
#include "public/StringAddition.h"

namespace {

QString localized(const char *english)
{
    return LanguageSetting::localizedString(QString::fromUtf8(english));
}

// The number goes in after the lookup, so a translation has to keep "%ld"; other placeholders stay
// for the caller to fill.
QString withCount(const char *format, qint64 n)
{
    return localized(format).replace(QStringLiteral("%ld"), QString::number(n));
}

// Startup is left out because it counts items, not bytes. The order matters too:
// deeplyCleanModule() returns the first match.
constexpr int kByteModules[] = {OneScanModules::SystemJunk, OneScanModules::Adware, OneScanModules::Duplicates, OneScanModules::LargeOld};

} // namespace

OneScanResults::OneScanResults(const OneScanEngines &engines, const OneScanModules::Switches &on)
    : m_engines(engines)
    , m_on(on)
{ }

qint64 OneScanResults::checked(int module) const
{
    return isOn(module) ? m_engines.checkedMeasure(module) : 0;
}

qint64 OneScanResults::all(int module) const
{
    return isOn(module) ? m_engines.allMeasure(module) : 0;
}

qint64 OneScanResults::totalSelectSize() const
{
    qint64 total = 0;
    for (int module : kByteModules)
        total += checked(module);
    return total;
}

bool OneScanResults::canAutoClean() const
{
    if (checked(OneScanModules::Startup) > 0)
        return true;
    for (int module : {OneScanModules::SystemJunk, OneScanModules::Adware, OneScanModules::LargeOld, OneScanModules::Duplicates})
        if (checked(module) > 0)
            return true;
    return false;
}

QList<int> OneScanResults::rows() const
{
    QList<int> shown;
    // One checked result anywhere puts the whole list in checked mode. With checked junk and
    // unchecked duplicates just the junk row shows; once nothing is checked, both do.
    const bool checkedMode = canAutoClean();
    for (int module = 0; module < OneScanModules::count; ++module)
        if ((checkedMode ? checked(module) : all(module)) > 0)
            shown << module;
    if (!checkedMode && shown.isEmpty()) {
        // Junk and adware stand for a clean machine with "No Item".
        for (int module : {OneScanModules::SystemJunk, OneScanModules::Adware})
            if (isOn(module))
                shown << module;
    }
    return shown;
}

qint64 OneScanResults::allSize() const
{
    qint64 total = 0;
    for (int module : kByteModules)
        total += all(module);
    return total;
}

qint64 OneScanResults::startupChecked() const
{
    return checked(OneScanModules::Startup);
}

qint64 OneScanResults::startupCount() const
{
    return all(OneScanModules::Startup);
}

QString OneScanResults::itemsText(qint64 n)
{
    return withCount(n == 1 ? "%ld item" : "%ld items", n);
}

// The checked amount wins over the total: 3 checked of 8 startup items reads "3 items", none
// checked of 8 reads "8 items".
QString OneScanResults::rowSizeText(int module) const
{
    if (module == OneScanModules::Startup) {
        const qint64 c = startupChecked();
        if (c > 0)
            return itemsText(c);
        const qint64 n = startupCount();
        return n == 0 ? localized("No Item") : itemsText(n);
    }
    const qint64 c = checked(module);
    if (c > 0)
        return CommonFunction::getSizeString(c);
    const qint64 a = all(module);
    return a > 0 ? CommonFunction::getSizeString(a) : localized("No Item");
}

QString OneScanResults::checkedCountText() const
{
    const qint64 c = startupChecked();
    if (c < 1)
        return localized("can be cleaned");
    return withCount(c == 1 ? "can be cleaned, %ld item can be optimized" : "can be cleaned, %ld items can be optimized", c);
}

// In English, part1 and part2 repeat pieces of the text word for word: for n = 2, "2 items" stands
// in both. If neither bytes nor items were found, the message is returned as it was created.
OneScanResults::Message OneScanResults::uncheckedMessage() const
{
    const qint64 s = allSize();
    const qint64 n = startupCount();
    const QString size = CommonFunction::getSizeString(s);
    Message message;
    if (s > 0 && n > 0) {
        // withCount() fills in the count first and leaves "%@", which stringWithFormat() then
        // replaces with the size.
        message.text = StringAddition::stringWithFormat(
            withCount(n > 1 ? "There are %@ junk files needs to deeply clean %ld items optimize by manual"
                            : "There are %@ junk files needs to deeply clean %ld item optimize by manual",
                n),
            {size});
        message.part1 = size;
        message.part2 = itemsText(n);
    } else if (s > 0) {
        message.text = StringAddition::stringWithFormat(localized("There are %@ junk files needs to deeply clean by manual"), {size});
        message.part1 = size;
    } else if (n > 0) {
        message.text = withCount(n > 1 ? "There are %ld items optimize by manual" : "There is %ld item optimize by manual", n);
        message.part1 = itemsText(n);
    }
    return message;
}

// Picks by fixed order, not by size: a little junk comes before many gigabytes of large files.
// Junk is also the answer when startup alone has results.
int OneScanResults::deeplyCleanModule() const
{
    for (int module : kByteModules)
        if (all(module) > 0)
            return module;
    return OneScanModules::SystemJunk;
}

// Takes the engines as a parameter because createCleanData() changes them, while the constructor
// received them as const.
CleanDataList OneScanResults::cleanList(OneScanEngines &engines) const
{
    CleanDataList lines;
    for (int module : kByteModules)
        if (isOn(module))
            lines += engines.createCleanData(module);
    return lines;
}
