/*
 * Checks how the one-click scan turns per-module totals into the rows, texts and clean list of its
 * result page, and how the module switches are stored. The recording engines hold two numbers per
 * module, what is checked and what was found, in the order junk, adware, duplicates, large and
 * old, startup; the first four are bytes and the last is a count of items. A result object is
 * built from those engines and a set of switches. If something is checked, it shows the checked
 * modules; otherwise it falls back on everything found, with a message about manual work.
 */
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include "RecordingEngines.h"
#include "one-click/OneScanModules.h"
#include "one-click/OneScanResults.h"
#include "platform/UserDefaults.h"
#include "public/CommonFunction.h"

namespace {

// One switch per module, by position in module order.
const OneScanModules::Switches allOn = {true, true, true, true, true};

} // namespace

TEST(OneScanModules, SwitchesAreOnUnlessStoredOff)
{
    // The position in this list is the module's index, which the switches and the engine totals
    // share, so the order matters as much as the names.
    EXPECT_EQ(OneScanModules::keys(),
        QStringList(
            {"OneScanSystemJunk", "OneScanAdwareCleanup", "OneScanDuplicatesFinder", "OneScanLargeOldFiles", "OneScanStartupOptimizer"}));
    // An index outside 0 to 4 gives an empty key, and further down such a module counts as not to
    // be scanned, although a missing stored value normally means on.
    EXPECT_EQ(OneScanModules::keyWithIndex(5), QString());
    EXPECT_EQ(OneScanModules::keyWithIndex(-1), QString());
    UserDefaults::standard().setBool("OneScanDuplicatesFinder", false);
    UserDefaults::standard().setBool("OneScanStartupOptimizer", true);
    EXPECT_TRUE(OneScanModules::needScan(OneScanModules::SystemJunk));
    EXPECT_FALSE(OneScanModules::needScan(OneScanModules::Duplicates));
    EXPECT_TRUE(OneScanModules::needScan(OneScanModules::Startup));
    EXPECT_FALSE(OneScanModules::needScan(7));
    // Tool ids and screen indexes are numberings of their own: the duplicates module has index 2
    // but its screen has 4.
    EXPECT_EQ(OneScanModules::toolId(OneScanModules::Adware), 100);
    EXPECT_EQ(OneScanModules::screenIndex(OneScanModules::Duplicates), 4);
}

// The switch keys go through the language lookup: a table holding one would
// move the switch to another key in that language.
TEST(OneScanModules, NoStringTableHoldsASwitchKey)
{
    QDirIterator tables(":/lang", {"*.strings"}, QDir::Files, QDirIterator::Subdirectories);
    int seen = 0;
    while (tables.hasNext()) {
        QFile table(tables.next());
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        // The search includes the quotation marks, so a longer text that merely contains a key's
        // name does not match, while the key is caught on either side of an entry.
        const QString text = QString::fromUtf8(table.readAll());
        ++seen;
        for (const QString &key : OneScanModules::keys())
            EXPECT_FALSE(text.contains("\"" + key + "\"")) << table.fileName().toStdString() << " holds " << key.toStdString();
    }
    // Without this the test would also pass if the resource folder were empty and the loop never
    // ran.
    EXPECT_GT(seen, 3);
    for (const char *code : {"en", "ja", "zh-Hans"}) {
        UserDefaults::standard().setValue("LanguageSetting", QString::fromLatin1(code));
        EXPECT_EQ(OneScanModules::keyWithIndex(OneScanModules::LargeOld), "OneScanLargeOldFiles") << code;
    }
}

TEST(OneScanResults, CheckedModeShowsTheModulesWithCheckedResults)
{
    RecordingEngines engines;
    engines.checked = {0, 0, 5000, 0, 0};
    // Four modules found something but only duplicates have a checked part, so only that row may
    // appear.
    engines.all = {9000, 0, 7000, 300, 2};
    const OneScanResults results(engines, allOn);
    ASSERT_TRUE(results.canAutoClean());
    // A duplicates row may stand first: its Detail opens the duplicate tool.
    EXPECT_EQ(results.rows(), QList<int>({OneScanModules::Duplicates}));
    EXPECT_EQ(results.totalSelectSize(), 5000);
    EXPECT_EQ(results.checkedCountText(), "can be cleaned");
    // With something checked, the row shows the checked 5000 and not the 7000 found. Startup has
    // nothing checked, so its text falls back on the 2 items found.
    EXPECT_EQ(results.rowSizeText(OneScanModules::Duplicates), CommonFunction::getSizeString(5000));
    EXPECT_EQ(results.rowSizeText(OneScanModules::Startup), "2 items");
}

TEST(OneScanResults, StartupItemsCountAsItems)
{
    RecordingEngines engines;
    engines.checked = {0, 0, 0, 0, 1};
    // Three items were found and one is checked. The row says "1 item" because the checked count
    // goes first, and the byte total stays 0 because items are not bytes.
    engines.all = {0, 0, 0, 0, 3};
    const OneScanResults one(engines, allOn);
    ASSERT_TRUE(one.canAutoClean());
    EXPECT_EQ(one.rows(), QList<int>({OneScanModules::Startup}));
    EXPECT_EQ(one.totalSelectSize(), 0);
    EXPECT_EQ(one.checkedCountText(), "can be cleaned, 1 item can be optimized");
    EXPECT_EQ(one.rowSizeText(OneScanModules::Startup), "1 item");

    engines.checked = {0, 0, 0, 0, 2};
    EXPECT_EQ(OneScanResults(engines, allOn).checkedCountText(), "can be cleaned, 2 items can be optimized");

    // Three items, none checked: unchecked mode with a row and the manual message.
    engines.checked = {};
    const OneScanResults none(engines, allOn);
    ASSERT_FALSE(none.canAutoClean());
    EXPECT_EQ(none.rows(), QList<int>({OneScanModules::Startup}));
    EXPECT_EQ(none.rowSizeText(OneScanModules::Startup), "3 items");
    EXPECT_EQ(none.uncheckedMessage().text, "There are 3 items optimize by manual");
    // part1 is the piece of the message that holds the amount, repeated word for word from the
    // full text.
    EXPECT_EQ(none.uncheckedMessage().part1, "3 items");
}

TEST(OneScanResults, UncheckedMessages)
{
    struct Case
    {
        qint64 bytes;
        qint64 items;
        QString text;
    };
    // Formatted by the same function the message uses, so the cases test the wording and not how a
    // size is written.
    const QString size = CommonFunction::getSizeString(4096);
    const QList<Case> cases = {
        {4096, 2, "There are " + size + " junk files needs to deeply clean 2 items optimize by manual"},
        {4096, 1, "There are " + size + " junk files needs to deeply clean 1 item optimize by manual"},
        {4096, 0, "There are " + size + " junk files needs to deeply clean by manual"},
        {0, 1, "There is 1 item optimize by manual"},
        {0, 0, ""},
    };
    for (const Case &c : cases) {
        RecordingEngines engines;
        // The bytes go in as adware and the items as startup entries, with nothing checked, so
        // every case ends in the manual message. Zero for both gives an empty text.
        engines.all = {0, c.bytes, 0, 0, c.items};
        const OneScanResults results(engines, allOn);
        EXPECT_EQ(results.uncheckedMessage().text, c.text) << c.bytes << " " << c.items;
    }
}

TEST(OneScanResults, NothingFoundShowsJunkAndAdwareWhenTheyAreOn)
{
    RecordingEngines engines;
    // With nothing found the page still lists junk and adware, so it is not blank. The other three
    // modules do not fill in for them when those two are off.
    EXPECT_EQ(OneScanResults(engines, allOn).rows(), QList<int>({0, 1}));
    EXPECT_EQ(OneScanResults(engines, allOn).rowSizeText(0), "No Item");
    EXPECT_EQ(OneScanResults(engines, {false, false, true, true, true}).rows(), QList<int>());
    EXPECT_EQ(OneScanResults(engines, {false, true, true, true, true}).rows(), QList<int>({1}));
}

TEST(OneScanResults, ASwitchedOffModuleCountsNowhere)
{
    RecordingEngines engines;
    // What the duplicate and startup screens left checked.
    engines.checked = {0, 0, 8000, 0, 2};
    // Duplicates and startup are off, so of these totals only the 100 bytes of junk count. The
    // checked 8000 must not turn on the automatic clean either.
    engines.all = {100, 0, 9000, 0, 2};
    const OneScanResults results(engines, {true, true, false, true, false});
    EXPECT_FALSE(results.canAutoClean());
    EXPECT_EQ(results.totalSelectSize(), 0);
    EXPECT_EQ(results.allSize(), 100);
    EXPECT_EQ(results.rows(), QList<int>({0}));
    EXPECT_EQ(results.deeplyCleanModule(), OneScanModules::SystemJunk);
    EXPECT_TRUE(results.cleanList(engines).isEmpty());
    // An empty list is not enough: the engine of a switched-off module must not even be asked for
    // its data.
    EXPECT_FALSE(engines.calls().contains("cleanData 2"));
}

TEST(OneScanResults, CleanListAndDeeplyCleanFollowTheModuleOrder)
{
    RecordingEngines engines;
    engines.checked = {10, 20, 30, 40, 1};
    // Junk and adware have checked bytes but nothing in the found totals. That shows which numbers
    // each result uses: the clean list follows the checked ones, while the deep clean goes to the
    // first module with a found total, here duplicates.
    engines.all = {0, 0, 30, 40, 1};
    const OneScanResults results(engines, allOn);
    // 10 + 20 + 30 + 40 = 100; the checked startup item adds no bytes and also gets no line in the
    // clean list.
    EXPECT_EQ(results.totalSelectSize(), 100);
    const CleanDataList lines = results.cleanList(engines);
    QStringList names;
    for (const CleanDataPtr &line : lines)
        names << line->moduleName();
    EXPECT_EQ(names, QStringList({"module 0", "module 1", "module 2", "module 3"}));
    EXPECT_EQ(engines.calls(), QStringList({"cleanData 0", "cleanData 1", "cleanData 2", "cleanData 3"}));
    EXPECT_EQ(results.deeplyCleanModule(), OneScanModules::Duplicates);
}
