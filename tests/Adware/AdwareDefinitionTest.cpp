/*
 * Checks how the encrypted definition list becomes records and what a scan makes of a list it
 * cannot read. A list goes through two steps: recordsFromFile decrypts the file and gives its
 * dictionaries, then fromRecord turns one dictionary into named string lists. Both steps answer
 * bad input with empty results, not with an error, so the tests look for emptiness. The scanner
 * reads from the same definitionPath() the tests write to.
 */
#include "Adware/AdwareDefinition.h"
#include "AdwareTestHome.h"
#include "platform/AppPaths.h"

using namespace AdwareTestHome;

class AdwareDefinitions : public Fixture
{
};

TEST_F(AdwareDefinitions, ARecordBuiltAtTestTimeGivesItsListsInOrder)
{
    useDefinitions({record("Nimbus",
                        {{"extensions", QVariantList{"nimbus", "nim"}}, {"app", QVariantList{"NimbusApp"}},
                            {"preferences", QVariantList{"nimbuspref"}}, {"launch", QVariantList{"com\\.nimbus.*"}},
                            {"path", QVariantList{"~/Library/Nimbus"}}, {"launchContent", QVariantList{"com.nimbus"}}}),
        record("Second", {})});

    const QVariantList records = AdwareDefinition::recordsFromFile(definitionPath());
    ASSERT_EQ(records.size(), 2);
    const AdwareDefinition first = AdwareDefinition::fromRecord(records.at(0).toMap());
    EXPECT_EQ(first.name, "Nimbus");
    EXPECT_EQ(first.extensions, QStringList({"nimbus", "nim"}));
    EXPECT_EQ(first.app, QStringList({"NimbusApp"}));
    EXPECT_EQ(first.preferences, QStringList({"nimbuspref"}));
    EXPECT_EQ(first.launch, QStringList({"com\\.nimbus.*"}));
    EXPECT_EQ(first.path, QStringList({"~/Library/Nimbus"}));
    EXPECT_EQ(first.launchContent, QStringList({"com.nimbus"}));
    EXPECT_EQ(AdwareDefinition::fromRecord(records.at(1).toMap()).name, "Second");
}

TEST_F(AdwareDefinitions, IllTypedKeysAndElementsArePassedOver)
{
    // Four keys, each with a different fault. A number as the name gives an empty name. Of the
    // four extensions only "ok" is a string, so it alone is kept. A bare string or a dictionary
    // where a list belongs gives an empty list, not a list of one.
    const AdwareDefinition definition = AdwareDefinition::fromRecord(
        QVariantMap{{"name", qint64(7)}, {"extensions", QVariantList{"ok", qint64(3), QVariantMap{{"a", "b"}}, QVariantList{"x"}}},
            {"app", "NotAList"}, {"launch", QVariantMap{{"k", "v"}}}});
    EXPECT_TRUE(definition.name.isEmpty());
    EXPECT_EQ(definition.extensions, QStringList({"ok"}));
    EXPECT_TRUE(definition.app.isEmpty());
    EXPECT_TRUE(definition.launch.isEmpty());

    // Elements of the list that are no dictionaries are no records.
    useDefinitions({"text", qint64(1), record("Kept", {})});
    EXPECT_EQ(AdwareDefinition::recordsFromFile(definitionPath()).size(), 1);
}

TEST_F(AdwareDefinitions, AnUnreadableListGivesNoRecordsAndAnEmptyScan)
{
    // A trace the definition would find if the list were read.
    TestFiles::write(home() + "/Library/Nimbus/x");
    const QVariantList good{record("Nimbus", {{"path", QVariantList{"~/Library/Nimbus"}}})};
    const QByteArray archive = KeyedArchive::encode(QVariantMap{{"Adware", good}});
    // The reader takes pair 2. Cases encrypted with it get past decryption and fail at a later
    // step, while pair 1 fails at the key itself.
    const CipherKeys::Pair pair1 = CipherKeys::pair(1);
    const CipherKeys::Pair pair2 = CipherKeys::pair(2);
    QByteArray badPadding = DataAES::AES128Operation(archive, DataAES::Encrypt, pair2.key, pair2.iv);
    // AES works on blocks of 16 bytes, so a length cut by 3 leaves the last block incomplete.
    badPadding.chop(3);

    const struct
    {
        const char *what;
        QByteArray bytes;
        bool write;
    } cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"corrupt", QByteArray(64, '\x5a'), true},
        {"bad padding", badPadding, true},
        {"wrong key pair", DataAES::AES128Operation(archive, DataAES::Encrypt, pair1.key, pair1.iv), true},
        {"not an archive", DataAES::AES128Operation("plain text", DataAES::Encrypt, pair2.key, pair2.iv), true},
        {"no Adware key",
            DataAES::AES128Operation(KeyedArchive::encode(QVariantMap{{"Other", good}}), DataAES::Encrypt, pair2.key, pair2.iv), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the file of the previous case would still be there for a case that writes
        // none.
        QFile::remove(definitionPath());
        if (c.write)
            TestFiles::write(definitionPath(), c.bytes);
        EXPECT_TRUE(AdwareDefinition::recordsFromFile(definitionPath()).isEmpty());
        // A leftover group from before: the empty result below shows that the scan drops old
        // results even when it reads no definitions.
        scanner.setAdwares({Adware::create()});
        scanner.startScan();
        EXPECT_TRUE(scanner.adwares().isEmpty());
    }

    // The same trace is found once the list reads: each scan reads it afresh.
    useDefinitions(good);
    scanner.startScan();
    EXPECT_EQ(scanner.adwares().size(), 1);
}

TEST_F(AdwareDefinitions, TheBundledListReads)
{
    const QVariantList records = AdwareDefinition::recordsFromFile(AppPaths::resourcePath("adware.plist"));
    // Fatal, because the loop below would pass without checking anything on an empty list.
    ASSERT_FALSE(records.isEmpty());
    for (const QVariant &entry : records)
        EXPECT_FALSE(AdwareDefinition::fromRecord(entry.toMap()).name.isEmpty());
    EXPECT_EQ(AdwareScanner().definitionPath(), AppPaths::resourcePath("adware.plist"));
}
