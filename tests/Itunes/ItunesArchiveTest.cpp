/*
 * Builds small zip archives in a temporary home and checks which icon picture the scanner caches
 * for each, and what the zip reader accepts or refuses. The fixture's tests either run a whole
 * scan and wait for LoadingImageFinish, or call the extraction directly on the test thread; both
 * end in one cached file per archive path. The later groups use ZipArchiveReader alone, with
 * archives written byte by byte where the end records matter. The scanner is one shared instance,
 * so its background work must end before the next test begins.
 */
#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Itunes/ItunesScanner.h"
#include "ItunesTestHome.h"
#include "ScanCode/JunkTestHome.h"
#include "platform/ZipArchiveReader.h"
#include "public/StringAddition.h"
#include "support/HostileInputs.h"
#include "support/TestFiles.h"

using namespace ItunesTestHome;
using JunkTestHome::Recorder;

namespace {

class ItunesArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override
    {
        // The scanner outlives the fixture, so a loader still running here would go on into the
        // next test, with its paths and its notification.
        waitFor([] { return !ItunesScanner::shareInstance()->loading(); });
    }

    static ItunesScanner &engine() { return *ItunesScanner::shareInstance(); }

    // Puts the archive in the folder that startScan lists and returns its full path. That path is
    // also the key for cachedIcon and appItem, so tests pass it on unchanged.
    static QString archive(const QString &name, const QList<ZipEntry> &entries)
    {
        const QString path = home(kApps + "/" + name);
        writeZip(path, entries);
        return path;
    }

    // Runs the extraction for one archive on this thread, as the scan's worker does.
    static ScaneOuputObjectPtr extract(const QString &path)
    {
        ScaneOuputObjectPtr item = ScaneOuputObject::create();
        item->setPath(path);
        // The starting icon serves as a marker: getOutImage replaces it when the archive gave a
        // picture, so finding it unchanged afterwards means that no icon of the archive's own was
        // used.
        item->setIcon("iosnormal_icon");
        engine().getOutImage(item, ItunesScanner::iconCacheFolder());
        return item;
    }

    // Finds the listed item by exact path. The result is null when the scan did not list the
    // archive, and most callers use it without a check, so they must have scanned first.
    static ScaneOuputObjectPtr appItem(const QString &path)
    {
        for (const ScaneOuputObjectPtr &item : engine().dataWithModule(ItunesScanner::Applications)) {
            if (item->path() == path)
                return item;
        }
        return nullptr;
    }
};

TEST_F(ItunesArchiveTest, ScanListsArchivesAndExtractsTheirIconsInTheBackground)
{
    // Holds both a declared Icon.png and an AppIcon file, with different bytes, so the cached
    // content tells which rule won: the name from Info.plist goes before the AppIcon fallback.
    const QString good = archive("Good App.ipa",
        {
            {"Payload/", {}, 040755},
            {"Payload/Good.app/", {}, 040755},
            {"Payload/Good.app/Info.plist", infoPlist({{"CFBundleIconFiles", QVariantList{"Icon"}}})},
            {"Payload/Good.app/Icon.png", png("declared")},
            {"Payload/Good.app/AppIcon60x60.png", png("fallback")},
            {"Payload/Good.app/Big.bin", QByteArray(20000, 'z')},
        });
    // Neither an archive nor listed: the count of two below is Good App.ipa and Upper.IPA, which
    // also shows that the extension is matched without regard to case.
    file(kApps + "/readme.txt");
    const QString upper = archive("Upper.IPA", {{"Payload/U.app/AppIcon.png", png("upper")}});

    // Created before the scan so that no notification is missed. Two archives give a count of one,
    // because the notification marks the end of the whole batch.
    Recorder finished({"LoadingImageFinish"});
    engine().startScan();
    const ScaneOuputObjectList apps = engine().dataWithModule(ItunesScanner::Applications);
    ASSERT_EQ(apps.size(), 2);
    // This pointer is kept across the extraction: the checks after the wait read the same object,
    // so the icon has to be set on the item already listed.
    const ScaneOuputObjectPtr item = appItem(good);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name(), "Good App");
    EXPECT_EQ(item->fileSize(), QFileInfo(good).size());
    EXPECT_FALSE(item->isCheck());
    EXPECT_FALSE(item->hasSubObjects());

    ASSERT_TRUE(waitFor([&] { return finished.count() == 1 && !engine().loading(); }));
    EXPECT_EQ(item->icon(), cachedIcon(good));
    EXPECT_FALSE(item->loading());
    EXPECT_EQ(TestFiles::read(cachedIcon(good)), png("declared"));
    EXPECT_EQ(appItem(upper)->icon(), cachedIcon(upper));
    EXPECT_EQ(TestFiles::read(cachedIcon(upper)), png("upper"));
    // Nothing but the two icons was written: no unpacked folder, no leftovers.
    QStringList expected{QFileInfo(cachedIcon(good)).fileName(), QFileInfo(cachedIcon(upper)).fileName()};
    // Cache names are hashes and the listing order is not under test, so both lists are sorted
    // before they are compared.
    expected.sort();
    QStringList listing = cacheListing();
    listing.sort();
    EXPECT_EQ(listing, expected);
    EXPECT_TRUE(cachedIcon(good).endsWith(StringAddition::MD5(good) + ".png"));

    // A second scan takes the cached icons at once and starts no extraction.
    engine().startScan();
    EXPECT_FALSE(engine().loading());
    EXPECT_EQ(appItem(good)->icon(), cachedIcon(good));
    EXPECT_FALSE(appItem(good)->loading());
    // A notification posted by the second scan would still be in the queue; running the queue
    // first lets the count of one prove that none was sent.
    JunkTestHome::drainMainQueue();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(ItunesArchiveTest, IconChoiceFollowsInfoPlistThenAppIconNames)
{
    const struct
    {
        const char *label;
        QList<ZipEntry> entries;
        QByteArray expected;
    } cases[] = {
        {"declared name gets png extension",
            {{"Payload/A.app/Info.plist", infoPlist({{"CFBundleIconFiles", QVariantList{"Icon.jpg"}}})},
                {"Payload/A.app/Icon.png", png("a")}},
            png("a")},
        {"ipad dictionary form",
            {{"Payload/A.app/Info.plist",
                 infoPlist({{"CFBundleIcons~ipad",
                     QVariantMap{{"CFBundlePrimaryIcon", QVariantMap{{"CFBundleIconFiles", QVariantList{42, "Pad"}}}}}}})},
                {"Payload/A.app/Pad.png", png("pad")}},
            png("pad")},
        {"declared name matched as part of a name",
            {{"Payload/A.app/Info.plist", infoPlist({{"CFBundleIconFiles", QVariantList{"Logo"}}})},
                {"Payload/A.app/Logo@2x.png", png("logo")}},
            png("logo")},
        {"AppIcon fallback skips what is not an image",
            {{"Payload/A.app/AppIcon.txt", "plain text, not a picture"}, {"Payload/A.app/appicon76.png", png("fallback")}},
            png("fallback")},
        {"nested files are not looked at", {{"Payload/A.app/Sub/AppIcon.png", png("nested")}, {"Payload/A.app/AppIcon.png", png("direct")}},
            png("direct")},
        {"a folder without app extension is passed over",
            {{"Payload/Notes/AppIcon.png", png("no")}, {"Payload/B.app/AppIcon.png", png("b")}}, png("b")},
        {"no icon at all gives the generic icon", {{"Payload/A.app/Info.plist", infoPlist({{"CFBundleName", "A"}})}}, genericIcon()},
        {"no Payload gives the generic icon", {{"Other/A.app/AppIcon.png", png("x")}}, genericIcon()},
    };
    // Gives each case its own file name and so its own cached icon. With one shared name, the icon
    // cached by the first case would be kept for all that follow.
    int n = 0;
    for (const auto &c : cases) {
        const QString path = archive(QString("case%1.ipa").arg(n++), c.entries);
        const ScaneOuputObjectPtr item = extract(path);
        EXPECT_EQ(TestFiles::read(cachedIcon(path)), c.expected) << c.label;
        if (c.expected == genericIcon())
            EXPECT_EQ(item->icon(), "iosnormal_icon") << c.label; // the generic icon shows from the next scan on
        else
            EXPECT_EQ(item->icon(), cachedIcon(path)) << c.label;
    }
    // The cases above compare against this picture, so it must be real: an empty one would make
    // those comparisons prove little. In the literal, the hex escape ends at "P", which is not a
    // hex digit.
    EXPECT_FALSE(genericIcon().isEmpty());
    EXPECT_TRUE(genericIcon().startsWith("\x89PNG"));
}

TEST_F(ItunesArchiveTest, SearchIconWithPlistReadsAFolder)
{
    // The same folder goes through four states: no plist, a list of names, a string where the list
    // belongs, and a list where the primary icon dictionary belongs. Only the second yields a
    // name, returned as declared without an extension; the others give a null string.
    const QString app = folder("outside/My.app");
    EXPECT_TRUE(engine().searchIconWithPlist(app).isNull());
    TestFiles::write(app + "/Info.plist", infoPlist({{"CFBundleIconFiles", QVariantList{"Icon-60"}}}));
    EXPECT_EQ(engine().searchIconWithPlist(app), "Icon-60");
    TestFiles::write(app + "/Info.plist", infoPlist({{"CFBundleIconFiles", "not an array"}}));
    EXPECT_TRUE(engine().searchIconWithPlist(app).isNull());
    TestFiles::write(app + "/Info.plist", infoPlist({{"CFBundleIcons~ipad", QVariantMap{{"CFBundlePrimaryIcon", QVariantList{"x"}}}}}));
    EXPECT_TRUE(engine().searchIconWithPlist(app).isNull());
}

TEST_F(ItunesArchiveTest, HostileArchivesWriteAndReadNothingOutsideTheCache)
{
    const QString outside = home("outside");
    // The secret is a proper picture, so following a link or a path to it would put its bytes in
    // the cache and fail the comparison with the generic icon.
    const QString secret = file("outside/secret.png", png("secret"));
    // Begins as a picture and runs past the entry cap, so it is the size that has to get it turned
    // down, not its content.
    const QByteArray bigIcon = png("big") + QByteArray(ZipArchiveReader::kEntryCap + 10, '\0');
    // Every case ends the same way, with the generic icon cached. Mode 0120777 marks a symbolic
    // link, whose entry data is the target path. The last two cases have ordinary entry names and
    // put the path into the icon name that Info.plist declares.
    const struct
    {
        const char *label;
        QList<ZipEntry> entries;
    } cases[] = {
        {"absolute entry", {{QFile::encodeName(outside + "/abs/AppIcon.png"), png("abs")}, {"/Payload/A.app/AppIcon.png", png("abs2")}}},
        {"dot-dot entry",
            {{"Payload/A.app/../../../../../outside/dotdot/AppIcon.png", png("dd")}, {"Payload/../A.app/AppIcon.png", png("dd2")},
                {"Payload/A.app/..", png("dd3")}}},
        {"backslash entry", {{"Payload\\A.app\\AppIcon.png", png("bs")}}},
        {"link entry", {{"Payload/A.app/AppIcon.png", QFile::encodeName(secret), 0120777}}},
        {"link then write through it",
            {{"Payload/A.app/Link", QFile::encodeName(outside), 0120777}, {"Payload/A.app/Link/AppIcon.png", png("through")}}},
        {"entry above the cap", {{"Payload/A.app/AppIcon.png", bigIcon}}},
        {"icon name outside the folder",
            {{"Payload/A.app/Info.plist", infoPlist({{"CFBundleIconFiles", QVariantList{"../../../../outside/secret"}}})},
                {"Payload/A.app/Readme.txt", "x"}}},
        {"icon name with a folder",
            {{"Payload/A.app/Info.plist", infoPlist({{"CFBundleIconFiles", QVariantList{"Sub/Icon"}}})},
                {"Payload/A.app/Sub/Icon.png", png("sub")}}},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString path = archive(QString("hostile%1.ipa").arg(n++), c.entries);
        const ScaneOuputObjectPtr item = extract(path);
        EXPECT_EQ(TestFiles::read(cachedIcon(path)), genericIcon()) << c.label;
        EXPECT_EQ(item->icon(), "iosnormal_icon") << c.label;
    }
    // Only the cached icons exist; the home's outside folder holds only the secret.
    EXPECT_EQ(cacheListing().size(), n);
    // Hidden files are included in the listing, so a file written under a dot name would be
    // noticed too.
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"secret.png"});
    EXPECT_EQ(TestFiles::read(secret), png("secret"));
    EXPECT_FALSE(QFileInfo::exists("/Payload"));
}

TEST_F(ItunesArchiveTest, ReaderRefusesUnsafeNamesAndLinks)
{
    const QString path = home("outside/reader.zip");
    writeZip(path,
        {{"ok/file.txt", "fine"}, {"/abs", "a"}, {"a/../b", "b"}, {"c\\d", "c"}, {"link", "target", 0120777}, {"a//b", "e"},
            {"ok/", {}, 040755}, {"ok/file.txt", "second copy"}});
    ZipArchiveReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    // Of the eight records, five are rejected: "/abs", "a/../b", "c\d", the link and "a//b". The
    // second "ok/file.txt" is dropped without being counted as rejected, which leaves the two
    // entries checked next.
    EXPECT_EQ(reader.rejectedCount(), 5);
    ASSERT_EQ(reader.entries().size(), 2);
    EXPECT_EQ(reader.entries()[0].name, "ok/file.txt");
    EXPECT_TRUE(reader.entries()[1].isFolder);
    EXPECT_EQ(reader.read("ok/file.txt"), QByteArray("fine")); // the first of two equal names
    // read returns an optional: folders, rejected names and unknown names all give no value, which
    // differs from the empty bytes of an empty file.
    EXPECT_FALSE(reader.read("ok/"));
    EXPECT_FALSE(reader.read("link"));
    EXPECT_FALSE(reader.read("/abs"));
    EXPECT_FALSE(reader.read("missing"));
    // The cap is inclusive: "fine" has four bytes, so a cap of 3 refuses it and a cap of 4 lets it
    // through.
    EXPECT_FALSE(reader.read("ok/file.txt", 3)); // above a smaller cap
    EXPECT_EQ(reader.read("ok/file.txt", 4), QByteArray("fine"));

    // A name is judged part by part. A part that is empty, "." or ".." makes it unsafe, even in
    // "x/..", which would resolve to a harmless place; one trailing slash is allowed, and dots
    // within a longer part, as in "..a", are fine.
    for (const char *bad : {"", ".", "..", "./a", "a/./b", "x/.."})
        EXPECT_FALSE(ZipArchiveReader::isSafeName(QString::fromLatin1(bad))) << bad;
    for (const char *good : {"a", "a/b", "a/b/", "..a", "a..b/c"})
        EXPECT_TRUE(ZipArchiveReader::isSafeName(QString::fromLatin1(good))) << good;
}

TEST_F(ItunesArchiveTest, DamagedArchivesLogALineAndGetTheGenericIcon)
{
    const QString good = archive("source.ipa", {{"Payload/A.app/AppIcon.png", png("good")}});
    const QByteArray whole = TestFiles::read(good);
    // Only its bytes are needed. Left in place, it would be listed as a fifth application beside
    // the four damaged ones.
    QFile::remove(good);
    const QString notZip = file(kApps + "/notzip.ipa", "this is not an archive at all");
    // A zip's end record stands at the end of the file, so half the file has none and the archive
    // cannot be opened at all.
    const QString truncated = file(kApps + "/truncated.ipa", whole.left(whole.size() / 2));
    QByteArray flipped = whole;
    // Damage the stored data of the one entry: its checksum no longer matches.
    const qsizetype at = flipped.indexOf("AppIcon.png") + 11 + 5;
    // The search meets the name in the local header first; 11 is the length of "AppIcon.png" and 5
    // leads into the data behind it. The directory stays whole, so this archive opens and fails
    // only when the entry is read, hence its different log line below.
    flipped[at] = char(flipped[at] ^ 0x5a);
    const QString damaged = file(kApps + "/damaged.ipa", flipped);
    const QString pipe = home(kApps + "/pipe.ipa");
    // Opening a pipe for reading normally blocks until someone writes to it, and nobody does here.
    // A loader that opened it like a plain file would hang and the wait below would run out.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    Recorder finished({"LoadingImageFinish"});
    ConsoleCapture console;
    engine().startScan();
    EXPECT_EQ(engine().dataWithModule(ItunesScanner::Applications).size(), 4);
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1 && !engine().loading(); }));
    // Read only after the loader has finished, since the lines are logged while it works through
    // the archives.
    const QString log = console.text();
    for (const QString &path : {notZip, truncated, damaged, pipe}) {
        EXPECT_EQ(TestFiles::read(cachedIcon(path)), genericIcon()) << path.toStdString();
        EXPECT_EQ(appItem(path)->icon(), "iosnormal_icon");
    }
    EXPECT_TRUE(log.contains("Cannot read the application archive " + notZip)) << log.toStdString();
    EXPECT_TRUE(log.contains("Cannot read the application archive " + truncated)) << log.toStdString();
    EXPECT_TRUE(log.contains("Cannot read the application archive " + pipe)) << log.toStdString();
    EXPECT_TRUE(log.contains("Cannot read Payload/A.app/AppIcon.png in the application archive " + damaged)) << log.toStdString();
    // Still listed like any other, and the next scan shows the generic icon.
    engine().startScan();
    EXPECT_EQ(appItem(notZip)->icon(), cachedIcon(notZip));
}

TEST_F(ItunesArchiveTest, AnExistingCachedIconIsNeverReplaced)
{
    const QString path = archive("kept.ipa", {{"Payload/A.app/AppIcon.png", png("new")}});
    // Stands in the cache before the extraction, with bytes other than the archive's. The item
    // must still be given the cached icon, and the listing of one shows that no second file was
    // left beside it.
    TestFiles::write(cachedIcon(path), png("old"));
    const ScaneOuputObjectPtr item = extract(path);
    EXPECT_EQ(TestFiles::read(cachedIcon(path)), png("old"));
    EXPECT_EQ(item->icon(), cachedIcon(path));
    EXPECT_EQ(cacheListing().size(), 1);
}

TEST_F(ItunesArchiveTest, AStoppedExtractionLeavesTheCacheAlone)
{
    const QString path = archive("stopped.ipa", {{"Payload/A.app/AppIcon.png", png("later")}});
    // The stop stays in force for the direct call that follows. Not even the generic icon may be
    // cached then: cached icons are never replaced, so the archive would keep it for good.
    engine().stopScan();
    const ScaneOuputObjectPtr item = extract(path);
    EXPECT_FALSE(QFileInfo::exists(cachedIcon(path)));
    EXPECT_EQ(item->icon(), "iosnormal_icon");
    // The next scan extracts it.
    Recorder finished({"LoadingImageFinish"});
    engine().askScan();
    engine().startScan();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1 && !engine().loading(); }));
    EXPECT_EQ(TestFiles::read(cachedIcon(path)), png("later"));
}

// 200 "AppIcon" records all naming one entry that inflates past the cap: tried
// one by one that was minutes of work (hours with 65,000), holding the loader
// so later scans showed no icons. Refused when opened, it costs nothing.
TEST_F(ItunesArchiveTest, AnArchiveWhoseRecordsShareOneEntryIsRefusedAndHoldsNoOtherIcon)
{
    QList<QByteArray> names;
    for (int i = 0; i < 200; ++i)
        names << QByteArray("Payload/B.app/AppIcon") + QByteArray::number(1000 + i) + ".png";
    const QString bomb = file(kApps + "/Bomb.ipa", HostileInputs::sharedEntryZip(names, QByteArray(9 * 1024 * 1024, '\0')));
    {
        // The reader is checked in a scope of its own, so it is gone before the scan opens the
        // same file.
        const ZipArchiveReader reader(bomb);
        // Refused when opened; the loader below never meets it otherwise.
        ASSERT_FALSE(reader.isOpen());
        EXPECT_EQ(reader.error(), "entries that share their data");
    }
    const QString good = archive("Good.ipa", {{"Payload/G.app/AppIcon.png", png("good")}});

    Recorder finished({"LoadingImageFinish"});
    ConsoleCapture console;
    engine().startScan();
    // Waits longer than the other tests. One notification must still come for both archives, with
    // the good one's icon extracted and the refused one given the generic icon.
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1 && !engine().loading(); }, 20000));
    EXPECT_EQ(TestFiles::read(cachedIcon(good)), png("good"));
    EXPECT_EQ(appItem(good)->icon(), cachedIcon(good));
    EXPECT_EQ(TestFiles::read(cachedIcon(bomb)), genericIcon());
    EXPECT_TRUE(console.text().contains("Cannot read the application archive " + bomb + ": entries that share their data"))
        << console.text().toStdString();
}

} // namespace

namespace {

// Entries that each stay under the entry cap still stop once the archive as a
// whole inflated its share, and a stop ends a read midway.
TEST(ZipArchiveReaderLimits, AReaderInflatesABoundedTotalAndStopsWhenAsked)
{
    const QString path = home("outside/heavy.ipa");
    QList<ZipEntry> entries;
    // One MiB under the entry cap, so no single read is refused for its own size and only the
    // running total can stop them.
    const int each = int(ZipArchiveReader::kEntryCap) - 1024 * 1024;
    for (int i = 0; i < 6; ++i)
        entries.append({QByteArray("Payload/A.app/part") + QByteArray::number(i), QByteArray(each, char('a' + i))});
    writeZip(path, entries);
    ZipArchiveReader reader(path);
    ASSERT_TRUE(reader.isOpen()) << reader.error().toStdString();
    int read = 0;
    for (const ZipArchiveReader::Entry &entry : reader.entries())
        read += reader.read(entry.name).has_value() ? 1 : 0;
    // The division rounds down, because an entry that fits only in part gives no value. The six
    // entries must outnumber this quotient for the limit to be reached, so raising
    // kMaxInflatedBytes may call for more entries.
    EXPECT_EQ(read, int(ZipArchiveReader::kMaxInflatedBytes / each));

    std::atomic<bool> stop{false};
    ZipArchiveReader stopped(path, &stop);
    ASSERT_TRUE(stopped.isOpen());
    // Set after opening, so that the read is what stops. The reader holds a pointer to the flag,
    // which is why the flag is declared first and outlives it.
    stop = true;
    EXPECT_FALSE(stopped.read("Payload/A.app/part0").has_value());
}
} // namespace

namespace {

// Chooses what the written archive says about its number of entries. With SixteenBitOnly, 70,000
// and 200,000 entries both read as 0xFFFF, so the true count shows only in the directory itself.
enum class EndRecord {
    Zip64, // a zip64 end record states the count
    SixteenBitOnly, // only the 16-bit count, 0xFFFF past 65,534: what minizip 1.1 writes below 4 GiB
};

// Appends the value lowest byte first, as zip fields are stored: 0x04034b50 in four bytes becomes
// 50 4b 03 04. Widths above eight are used to write several zero fields at once; the test on i
// also avoids shifting a 64-bit value by 64 or more, which is undefined.
void putLittle(QByteArray &out, quint64 value, int bytes)
{
    // Past eight bytes the value has no more bits: a wide run of zeros.
    for (int i = 0; i < bytes; ++i)
        out.append(i < 8 ? char((value >> (8 * i)) & 0xFF) : '\0');
}

// `count` empty stored entries "Payload/A.app/e<i>", written here byte by byte so
// that the end records are exactly as chosen. With `damagedRecord` >= 0 that
// entry's directory record loses its signature.
void writeEmptyEntries(const QString &path, int count, EndRecord end = EndRecord::Zip64, int damagedRecord = -1)
{
    // Headers and directory grow side by side and are joined at the end, because each directory
    // record needs the offset of its local header.
    QByteArray local;
    QByteArray directory;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = QByteArray("Payload/A.app/e") + QByteArray::number(i);
        // Taken before the header is appended. A header is 30 bytes plus the name, so e0, with a
        // name of 16 bytes, lies at 0 and e1 at 46.
        const quint64 offset = quint64(local.size());
        putLittle(local, 0x04034b50, 4);
        putLittle(local, 20, 2); // version needed
        // Twenty zero bytes. They are valid as they stand: method 0 is stored, and empty data has
        // a CRC and sizes of zero.
        putLittle(local, 0, 2 + 2 + 2 + 2 + 4 + 4 + 4); // flags, stored, time, date, crc, sizes
        putLittle(local, quint64(name.size()), 2);
        putLittle(local, 0, 2); // extra
        local.append(name);
        // Only the signature changes. The record keeps its length, so the sizes, offsets and
        // counts in the end records still agree and the damage shows only when the walk gets
        // there.
        putLittle(directory, i == damagedRecord ? 0x0badf00d : 0x02014b50, 4);
        putLittle(directory, 0x031e, 2); // made by Unix
        putLittle(directory, 20, 2);
        putLittle(directory, 0, 2 + 2 + 2 + 2 + 4 + 4 + 4);
        putLittle(directory, quint64(name.size()), 2);
        putLittle(directory, 0, 2 + 2 + 2 + 2); // extra, comment, disk, internal attributes
        // The Unix mode sits in the upper 16 bits of the external attributes, and is read as such
        // because the record says it was made on Unix. 0100644 is a regular file.
        putLittle(directory, quint64(0100644) << 16, 4);
        putLittle(directory, offset, 4);
        directory.append(name);
    }
    QByteArray bytes = local + directory;
    const quint64 directoryOffset = quint64(local.size());
    const quint64 directorySize = quint64(directory.size());
    if (end == EndRecord::Zip64) {
        // Remembered before the record is written, since the locator that follows it has to point
        // back to this place.
        const quint64 recordOffset = quint64(bytes.size());
        putLittle(bytes, 0x06064b50, 4);
        // The size of the rest of the record, without the signature and this field: 2 + 2 + 4 + 4
        // + 8 + 8 + 8 + 8 = 44. Adding a field means changing it.
        putLittle(bytes, 44, 8);
        putLittle(bytes, 45, 2);
        putLittle(bytes, 45, 2);
        putLittle(bytes, 0, 4 + 4);
        putLittle(bytes, quint64(count), 8);
        putLittle(bytes, quint64(count), 8);
        putLittle(bytes, directorySize, 8);
        putLittle(bytes, directoryOffset, 8);
        putLittle(bytes, 0x07064b50, 4);
        putLittle(bytes, 0, 4);
        putLittle(bytes, recordOffset, 8);
        putLittle(bytes, 1, 4);
    }
    // In the Zip64 form 0xFFFF is the marker that sends a reader to the zip64 record, whatever the
    // count. In the other form it is simply where the count stops: 70,000 is written as 65,535.
    const quint64 shortCount = end == EndRecord::Zip64 ? 0xFFFF : quint64(std::min(count, 0xFFFF));
    putLittle(bytes, 0x06054b50, 4);
    putLittle(bytes, 0, 2 + 2);
    putLittle(bytes, shortCount, 2);
    putLittle(bytes, shortCount, 2);
    putLittle(bytes, directorySize, 4);
    putLittle(bytes, directoryOffset, 4);
    putLittle(bytes, 0, 2);
    // Everything before the last slash, so the folder exists before the file is written.
    QDir().mkpath(path.section('/', 0, -2));
    TestFiles::write(path, bytes);
}

TEST(ZipArchiveReaderLimits, AnArchiveOfTooManyEntriesIsRefusedBeforeItsDirectoryIsWalked)
{
    // The directory is damaged from its first record on: a walk would call it damaged.
    const QString path = home("outside/many.ipa");
    writeEmptyEntries(path, 200000, EndRecord::Zip64, 0);
    const ZipArchiveReader reader(path);
    EXPECT_FALSE(reader.isOpen());
    // The message must name the count from the zip64 record. Since record 0 is damaged, it can
    // only come from a check made ahead of the walk.
    EXPECT_TRUE(reader.error().contains("200000 entries")) << reader.error().toStdString();
    EXPECT_TRUE(reader.entries().isEmpty());
}

// Where the end record says only "65,535 or more", the directory is counted as
// it is walked: refused past the limit, read whole below it, damage still damage.
TEST(ZipArchiveReaderLimits, ADirectoryOfUnsaidCountIsCountedAsItIsWalked)
{
    struct Case
    {
        const char *label;
        int count;
        int damagedRecord;
        bool opens;
        const char *error;
    };
    // The damaged records lie on both sides of 65,535: a reader that trusted the 16-bit count and
    // stopped there would miss the one at 69,000. The count of 70,000 is above what 16 bits hold
    // and below the limit of 100,000.
    const Case cases[] = {
        {"too many", 200000, -1, false, "more than the 100000 entries read at most"},
        {"more than 16 bits hold", 70000, -1, true, ""},
        {"a damaged record past 65,535", 70000, 69000, false, "damaged central directory"},
        {"a damaged record before 65,535", 70000, 40000, false, "damaged central directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = home("outside/unsaid.ipa");
        writeEmptyEntries(path, c.count, EndRecord::SixteenBitOnly, c.damagedRecord);
        ZipArchiveReader reader(path);
        EXPECT_EQ(reader.isOpen(), c.opens) << reader.error().toStdString();
        EXPECT_EQ(reader.error(), QString::fromLatin1(c.error));
        if (c.opens) {
            EXPECT_EQ(reader.entries().size(), c.count);
            // Entries are numbered from 0, so the last of 70,000 is e69999. The name is fixed for
            // the one case that opens and has to follow its count.
            EXPECT_EQ(reader.entries().last().name, "Payload/A.app/e69999");
            // An empty entry reads as a value holding no bytes; a failed read would have no value
            // and would not compare equal.
            EXPECT_EQ(reader.read("Payload/A.app/e69999"), QByteArray());
        } else {
            EXPECT_TRUE(reader.entries().isEmpty());
        }
    }
}

TEST(ZipArchiveReaderLimits, EntriesAreIndexedByFolderAndAStopEndsTheWalk)
{
    const QString path = home("outside/some.ipa");
    writeZip(path,
        {{"Payload/A.app/Info.plist", "i"}, {"Payload/B.app/x/AppIcon.png", "p"}, {"Payload/A.app/AppIcon.png", "a"},
            {"Payload/A.app/sub/", {}, 040755}, {"top.txt", "t"}});
    const ZipArchiveReader reader(path);
    ASSERT_TRUE(reader.isOpen());
    // B.app has no entry of its own and still counts as a folder.
    EXPECT_EQ(reader.folderNamesIn("Payload/"), (QStringList{"A.app", "B.app"}));
    QStringList inA;
    for (const ZipArchiveReader::Entry &entry : reader.entriesIn("Payload/A.app/"))
        inA.append(entry.name);
    // Only direct children, in archive order, with the folder entry "sub/" among them. For the top
    // level that leaves just top.txt, as Payload has no entry of its own.
    EXPECT_EQ(inA, (QStringList{"Payload/A.app/Info.plist", "Payload/A.app/AppIcon.png", "Payload/A.app/sub/"}));
    EXPECT_EQ(reader.entriesIn("").size(), 1);

    const QString larger = home("outside/larger.ipa");
    writeEmptyEntries(larger, 3000);
    // Already set when the reader is built, so here the opening itself is cut short.
    const std::atomic<bool> stop{true};
    const ZipArchiveReader stopped(larger, &stop);
    EXPECT_FALSE(stopped.isOpen());
    EXPECT_EQ(stopped.error(), "stopped");
    // The same file opens fully without the flag, which shows that the stop, not the archive,
    // ended the walk above.
    EXPECT_EQ(ZipArchiveReader(larger).entries().size(), 3000);
}

} // namespace
