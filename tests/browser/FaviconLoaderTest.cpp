#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "browser/BrowserTestSupport.h"
#include "browser/FaviconLoader.h"
#include "support/TestFiles.h"

using namespace BrowserTestSupport;
namespace fx = BrowserFixtures;

TEST(FaviconLoaderTest, TheFirstLinkWhoseAddressHoldsTheTextDecides)
{
    ASSERT_TRUE(fx::writeSafariIcons({{"https://news.site.com/page", 1}, {"https://site.com/", 2}, {"https://bad.com/", 3}},
        {{1, fx::pngBytes()}, {2, fx::pngBytes()}, {3, fx::badImageBytes()}}));
    FaviconLoader loader;
    loader.loadData();
    const QString first = loader.getFavicon("site.com", FaviconLoader::Safari);
    EXPECT_TRUE(first.startsWith(FaviconData::cacheFolder())) << qPrintable(first);
    EXPECT_TRUE(first.endsWith(".png"));
    EXPECT_EQ(TestFiles::read(first), fx::pngBytes());
    // Case-sensitive, never an empty text, a bad blob gives the stock icon.
    EXPECT_EQ(loader.getFavicon("SITE.com", FaviconLoader::Safari), "language-icon");
    EXPECT_EQ(loader.getFavicon("", FaviconLoader::Safari), "language-icon");
    EXPECT_EQ(loader.getFavicon("bad.com", FaviconLoader::Safari), "language-icon");
    EXPECT_EQ(loader.getFavicon("site.com", 3), "language-icon");
    EXPECT_EQ(loader.getFavicon("site.com", FaviconLoader::Chrome), "language-icon");
    EXPECT_EQ(FaviconLoader::searchText("https://www.a.com/x?y"), "www.a.com");
    EXPECT_EQ(FaviconLoader::searchText("plain text"), "plain text");
}

TEST(FaviconLoaderTest, AnEarlierLinkHoldingTheTextAnywhereWinsOverALaterHostMatch)
{
    // Icon 1 is good, icon 2 bad: which link decided shows in the answer.
    ASSERT_TRUE(fx::writeSafariIcons({{"https://ba.com/", 1}, {"https://a.com/", 2}, {"https://x.org/?go=b.net", 1}, {"https://b.net/", 2},
                                         {"https://c.io/", 2}, {"https://C.IO/", 1}, {"https://d.io/", 1}},
        {{1, fx::pngBytes()}, {2, fx::badImageBytes()}}));
    FaviconLoader loader;
    loader.loadData();
    const struct
    {
        const char *text;
        bool goodIcon;
    } cases[] = {{"a.com", true}, {"b.net", true}, {"c.io", false}, {"d.io", true}, {"ba.com", true}, {"x.org", true}, {"e.io", false},
        {"https://", true}};
    for (const auto &test : cases)
        EXPECT_EQ(loader.getFavicon(test.text, FaviconLoader::Safari) != "language-icon", test.goodIcon) << test.text;
}

// Links that cannot hold a text are passed over without a search: every
// answer, in a batch or alone, must still be the icon of the first link whose
// address holds the text, wherever it holds it.
TEST(FaviconLoaderTest, EveryTextGetsTheIconOfTheFirstLinkHoldingItAmongManyLinks)
{
    QStringList addresses;
    for (int i = 0; i < 120; ++i)
        addresses.append(QStringLiteral("https://host%1.bench/page%2").arg(i % 40).arg(i));
    addresses.append({"https://x.org/?go=host7.bench", "https://host7.bench/", "https://ünï.côde/ä", "https://b/", "ftp://a.b-c.d:21/",
        "https://x.org/#host39.bench", "https://host39.bench/"});
    QList<fx::IconLink> links;
    QList<fx::IconBlob> blobs;
    // Each icon its own bytes, so the file answered tells which link decided.
    const auto bytesOf = [](int id) { return fx::pngBytes() + QByteArray::number(id); };
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        links.append({addresses.at(i), int(i + 1)});
        blobs.append({int(i + 1), bytesOf(int(i + 1))});
    }
    ASSERT_TRUE(fx::writeSafariIcons(links, blobs));
    FaviconLoader loader;
    loader.loadData();
    QStringList texts{"h", "ü", "ä", "/", "b", "go=host7", "host7.bench", "host39.bench", "host1.bench/page1", "page119", "page120",
        "ünï.côde", "a.b-c.d:21", "none.bench", "x.org", "host40.bench", "st3"};
    for (const QString &address : std::as_const(addresses))
        texts.append(FaviconLoader::searchText(address));
    texts.append("");
    const auto check = [&](const QString &text, const QString &answer) {
        qsizetype first = 0;
        while (!text.isEmpty() && first < addresses.size() && !addresses.at(first).contains(text))
            ++first;
        if (text.isEmpty() || first == addresses.size())
            EXPECT_EQ(answer, "language-icon") << qPrintable(text);
        else
            EXPECT_EQ(TestFiles::read(answer), bytesOf(int(first + 1))) << qPrintable(text);
    };
    // A batch first (every text new, many asked twice in it), then one by one from the remembered answers.
    const QStringList batch = loader.getFavicons(texts, FaviconLoader::Safari);
    ASSERT_EQ(batch.size(), texts.size());
    for (qsizetype at = 0; at < texts.size(); ++at)
        check(texts.at(at), batch.at(at));
    for (const QString &text : std::as_const(texts))
        check(text, loader.getFavicon(text, FaviconLoader::Safari));
    EXPECT_EQ(loader.getFavicons(texts, 3), QStringList(texts.size(), "language-icon"));
}

TEST(FaviconLoaderTest, TheSearchTextIsTheHostQUrlFindsOrTheWholeText)
{
    // Plain addresses take a short way; each answer must be QUrl's.
    const char *const addresses[] = {"https://www.a.com/x?y", "http://host7.bench/page3", "https://a.com", "https://a.com?q=1",
        "https://a.com#top", "https://a.com:8443/p", "https://a.com:99999/p", "https://a.com:/p", "https://a.com:8x/p",
        "ftp://files.example.org/", "chrome-extension://abcdef/page.html", "file:///home/me/page.html", "https://User@a.com/",
        "https://WWW.A.COM/", "https://xn--bcher-kva.example/", "https://a.xn--p1ai/", "https://127.0.0.1/", "https://10.1/",
        "https://0x7f.1/", "https://host1.example/", "https://[::1]:80/", "https://a..com/", "https://.a.com/", "https://a.com./",
        "https://-a.com/", "https://a-.com/", "https://a_b.com/", "https://a%41.com/", "https://a.com\\x", "https://a.com /",
        " https://a.com/", "https://", "https:///path", "about:blank", "plain text", "www.a.com", "1http://a.com/", "",
        "https://a.com/pa th?x=%zz#f", "HTTPS://a.com/", "https://bücher.example/", "https://a.com/ü", "https://a.com:65535/",
        "https://a.com:65536/", "https://a.com:0000080/"};
    // As text, and as a store's UTF-8 bytes: the same answer.
    for (const char *address : addresses) {
        const QString text = QString::fromUtf8(address);
        const QString host = QUrl(text).host();
        EXPECT_EQ(FaviconLoader::searchText(text), host.isEmpty() ? text : host) << address;
        EXPECT_EQ(FaviconLoader::searchTextOfUtf8(address), host.isEmpty() ? text : host) << address;
    }
    const QString longLabel = "https://" + QString(64, 'a') + ".com/";
    EXPECT_EQ(FaviconLoader::searchText(longLabel), QUrl(longLabel).host().isEmpty() ? longLabel : QUrl(longLabel).host());
    EXPECT_EQ(FaviconLoader::searchTextOfUtf8(longLabel.toUtf8()), FaviconLoader::searchText(longLabel));
}

TEST(FaviconLoaderTest, FirefoxIconsComeFromPlacesOrFromTheFaviconsStoreBesideIt)
{
    for (const bool olderLayout : {true, false}) {
        QFile::remove(fx::firefoxProfile() + "/places.sqlite");
        QFile::remove(fx::firefoxProfile() + "/favicons.sqlite");
        ASSERT_TRUE(
            fx::writeFirefoxPlaces({{1, "https://nullicon.com/", "N", 1, {1}, QVariant()}, {2, "https://withicon.com/", "W", 1, {1}, 9}},
                olderLayout, {{9, fx::pngBytes()}}));
        ConsoleCapture console;
        FaviconLoader loader;
        loader.loadData();
        EXPECT_EQ(loader.getFavicon("nullicon.com", FaviconLoader::Firefox), "language-icon") << olderLayout;
        const QString icon = loader.getFavicon("withicon.com", FaviconLoader::Firefox);
        EXPECT_NE(icon, "language-icon") << olderLayout;
        EXPECT_EQ(TestFiles::read(icon), fx::pngBytes()) << olderLayout;
        // Neither layout is taken for a damaged store.
        EXPECT_EQ(console.count(fx::firefoxProfile()), 0) << console.lines().join("\n").toStdString();
    }
}

TEST(FaviconLoaderTest, WithoutAnyStoreEveryLookupGivesTheStockIconAndNothingIsCreated)
{
    FaviconLoader loader;
    loader.loadData();
    for (int browser : {0, 1, 2})
        EXPECT_EQ(loader.getFavicon("a.com", browser), "language-icon");
    EXPECT_TRUE(loader.firefoxPath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fx::chromeFaviconsPath()));
    EXPECT_FALSE(QFileInfo::exists(fx::safariIconsPath()));
}

// Lookups from many threads at once, half of them after a reload of their
// own: a lookup meeting a reload gives the stock icon (the tables it needs
// are let go before the new ones are read), any other gives the one icon
// file, and once the reloads are done every lookup gives it.
TEST(FaviconLoaderTest, TheSameChromeIconFromManyThreadsAndAcrossAReload)
{
    ASSERT_TRUE(fx::writeChromeFavicons({{"https://c.com/", 5}}, {{5, fx::pngBytes()}}));
    FaviconLoader loader;
    loader.loadData();
    const QString icon = loader.getFavicon("c.com", FaviconLoader::Chrome);
    EXPECT_EQ(TestFiles::read(icon), fx::pngBytes());
    QStringList answers(8);
    QList<QThread *> threads;
    for (int i = 0; i < 8; ++i) {
        threads.append(QThread::create([&loader, &answers, i] {
            if (i % 2)
                loader.loadData();
            answers[i] = loader.getFavicon("c.com", FaviconLoader::Chrome);
        }));
        threads.last()->start();
    }
    for (QThread *thread : threads) {
        thread->wait();
        delete thread;
    }
    for (const QString &answer : answers)
        EXPECT_TRUE(answer == icon || answer == "language-icon") << qPrintable(answer);
    EXPECT_EQ(loader.getFavicon("c.com", FaviconLoader::Chrome), icon);
}

TEST(FaviconLoaderTest, ImageKindsAreToldByTheirBytes)
{
    EXPECT_EQ(FaviconData::imageExtension(fx::pngBytes()), "png");
    EXPECT_EQ(FaviconData::imageExtension(QByteArray("\xff\xd8\xff\xe0 jpeg body")), "jpg");
    EXPECT_EQ(FaviconData::imageExtension(QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00", 13)), "gif");
    QByteArray ico("\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00\x01\x00\x20\x00\x04\x00\x00\x00\x16\x00\x00\x00", 22);
    EXPECT_EQ(FaviconData::imageExtension(ico), "");
    ico.append("abcd");
    EXPECT_EQ(FaviconData::imageExtension(ico), "ico");
    EXPECT_EQ(FaviconData::imageExtension(QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>")), "svg");
    for (const QByteArray &bad : {QByteArray(), QByteArray("\x89PNG"), fx::badImageBytes(), QByteArray(30, '\0')})
        EXPECT_EQ(FaviconData::imageExtension(bad), "");
}

// Icon stores held by a running browser, damaged or of an unknown layout give
// every lookup the stock icon, say so once each, and stay as they were.
TEST(FaviconLoaderTest, LockedDamagedAndUnknownIconStoresGiveTheStockIconAndOneLine)
{
    struct Case
    {
        const char *name;
        int browser;
        QString path;
        std::function<bool()> write;
        bool lock;
    };
    const auto safari = [] { return fx::writeSafariIcons({{"https://s.com/", 1}}, {{1, fx::pngBytes()}}); };
    const auto chrome = [] { return fx::writeChromeFavicons({{"https://s.com/", 1}}, {{1, fx::pngBytes()}}); };
    const QList<Case> cases{
        {"safari locked", FaviconLoader::Safari, fx::safariIconsPath(), safari, true},
        {"safari damaged", FaviconLoader::Safari, fx::safariIconsPath(), [] { return fx::writeDamaged(fx::safariIconsPath()); }, false},
        {"safari unknown", FaviconLoader::Safari, fx::safariIconsPath(), [] { return fx::writeUnknown(fx::safariIconsPath()); }, false},
        {"chrome locked", FaviconLoader::Chrome, fx::chromeFaviconsPath(), chrome, true},
        {"chrome damaged", FaviconLoader::Chrome, fx::chromeFaviconsPath(), [] { return fx::writeDamaged(fx::chromeFaviconsPath()); },
            false},
        {"chrome unknown", FaviconLoader::Chrome, fx::chromeFaviconsPath(), [] { return fx::writeUnknown(fx::chromeFaviconsPath()); },
            false},
    };
    for (const Case &c : cases) {
        QFile::remove(c.path);
        ASSERT_TRUE(c.write()) << c.name;
        std::unique_ptr<fx::StoreLock> lock;
        if (c.lock) {
            lock = std::make_unique<fx::StoreLock>(c.path);
            ASSERT_TRUE(lock->isLocked()) << c.name;
        }
        const QByteArray before = TestFiles::read(c.path);
        ConsoleCapture console;
        FaviconLoader loader;
        loader.loadData();
        EXPECT_EQ(loader.getFavicon("s.com", c.browser), "language-icon") << c.name;
        EXPECT_EQ(console.count(c.path), 1) << c.name;
        EXPECT_EQ(TestFiles::read(c.path), before) << c.name;
    }
}

// A store whose tables would pass the bound, in long links, many short ones
// or its icons, is refused whole: every lookup of that browser gives the stock icon,
// even of a link read before the bound was reached, one line names the store,
// and the other browsers' icons still come. Under the loader's own bound the
// same stores give every icon.
TEST(FaviconLoaderTest, AStoreWhoseTablesWouldPassTheBoundIsRefusedWholeWithOneLine)
{
    // A store of one link and a small icon fits.
    constexpr qint64 kBound = 256 * 1024;
    struct Case
    {
        const char *name;
        int browser;
        QString path;
        // Links besides "https://s.com/", and their length; the padding of the icon.
        int links;
        int length;
        int iconPadding;
    };
    // About 2.8 MB of link texts; 0.5 MB of short ones; an icon of 400 KB.
    const QList<Case> cases{
        {"links", FaviconLoader::Chrome, fx::chromeFaviconsPath(), 4000, 300, 0},
        {"short links", FaviconLoader::Safari, fx::safariIconsPath(), 3000, 40, 0},
        {"icons", FaviconLoader::Firefox, fx::firefoxProfile() + "/favicons.sqlite", 0, 0, 400 * 1000},
    };
    const auto write = [](int browser, const QList<fx::IconLink> &links, const QByteArray &icon) {
        switch (browser) {
        case FaviconLoader::Safari:
            return fx::writeSafariIcons(links, {{1, icon}});
        case FaviconLoader::Chrome:
            return fx::writeChromeFavicons(links, {{1, icon}});
        default: {
            QList<fx::Place> places;
            for (const fx::IconLink &link : links)
                places.append({places.size() + 1, link.pageUrl, "T", 1, {1}, link.iconId});
            return fx::writeFirefoxPlaces(places, false, {{1, icon}});
        }
        }
    };
    for (const Case &c : cases) {
        for (const QString &store : {fx::safariIconsPath(), fx::chromeFaviconsPath(), fx::firefoxProfile() + "/places.sqlite",
                 fx::firefoxProfile() + "/favicons.sqlite"})
            QFile::remove(store);
        QByteArray icons[3];
        for (int browser : {0, 1, 2}) {
            QList<fx::IconLink> links{{"https://s.com/", 1}};
            icons[browser] = fx::pngBytes();
            if (browser == c.browser) {
                for (int i = 0; i < c.links; ++i) {
                    const QString address = QStringLiteral("https://p%1.s.com/").arg(i);
                    links.append({address + QString(c.length - address.size(), 'x'), 1});
                }
                icons[browser] += QByteArray(c.iconPadding, 'p');
            }
            ASSERT_TRUE(write(browser, links, icons[browser])) << c.name;
        }
        ConsoleCapture console;
        FaviconLoader bounded;
        bounded.setStoreBound(kBound);
        bounded.loadData();
        for (int browser : {0, 1, 2}) {
            const QString icon = bounded.getFavicon("s.com", browser);
            if (browser == c.browser) {
                EXPECT_EQ(icon, "language-icon") << c.name;
            } else {
                EXPECT_EQ(TestFiles::read(icon), icons[browser]) << c.name << " " << browser;
            }
        }
        EXPECT_EQ(bounded.getFavicons({"p1.s.com", "x"}, c.browser), QStringList({"language-icon", "language-icon"})) << c.name;
        EXPECT_EQ(console.count(c.path), 1) << c.name << "\n" << console.lines().join("\n").toStdString();
        EXPECT_EQ(console.count("store refused"), 1) << c.name;

        FaviconLoader whole;
        whole.loadData();
        EXPECT_EQ(TestFiles::read(whole.getFavicon("s.com", c.browser)), icons[c.browser]) << c.name;
        if (c.links > 0) {
            EXPECT_EQ(TestFiles::read(whole.getFavicon("p1.s.com", c.browser)), icons[c.browser]) << c.name;
        }
    }
}
