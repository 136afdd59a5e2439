// Times a Firefox history clean of every visited place of one heavy
// places.sqlite against the sqlite3 shell running the same deletes on a copy
// of the same store, prints the ratio engine / shell, and checks that both
// stores end with the same rows (the shell's dump of each). Installs the
// Debian package sqlite3 with apt-get when the shell is missing (and says so).
//
//   firefox_history_clean_bench [places] [every]
//
// Default: 100,000 places on 2,000 hosts in current Firefox's schema, one
// or two visits each, every 50th bookmarked (kept, unvisited), every 10th
// with typed input, every 5th with metadata that came from the next place
// (every 15th with one of 1,000 searches); built with the tests' fixture
// builder under a temporary home. `every`: only the places whose id it
// divides are checked (2: every other one; default 1, all). Only the clean
// is timed, not the scan before it.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "browser/HistoryManager.h"
#include "support/BenchHome.h"
#include "support/BenchProgram.h"
#include "support/BenchTimer.h"
#include "support/BrowserFixtures.h"

namespace fx = BrowserFixtures;

namespace {

// The rows of a heavy user's history, in one statement per table.
bool writeHeavyPlaces(const QString &path, int places)
{
    if (!fx::writeCurrentFirefoxPlaces({}))
        return false;
    const QString numbers = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ").arg(places);
    return fx::execute(path,
        {QStringLiteral("insert into moz_origins(id, prefix, host, frecency) with recursive n(i) as (select 1 union all select i + 1 "
                        "from n where i < 2000) select i, 'https://', 'host' || i || '.example', 100 from n"),
            numbers
                + QStringLiteral("insert into moz_places(id, url, title, rev_host, visit_count, frecency, last_visit_date, guid, "
                                 "foreign_count, url_hash, origin_id) select i, 'https://host' || (i % 2000 + 1) || "
                                 "'.example/articles/' || i || '/a-page-with-a-long-address-as-real-pages-have?ref=' || i, 'Page ' "
                                 "|| i, 'elpmaxe.' || (i % 2000 + 1) || 'tsoh.', 1 + i % 2, 100, 1700000000000000 + i * 1000, "
                                 "'guid' || i, i % 50 = 0, i, i % 2000 + 1 from n"),
            QStringLiteral("insert into moz_historyvisits(place_id, visit_date, visit_type, source) select id, last_visit_date, 1, 0 "
                           "from moz_places"),
            QStringLiteral("insert into moz_historyvisits(place_id, visit_date, visit_type, source) select id, last_visit_date - 500, "
                           "1, 0 from moz_places where visit_count = 2"),
            QStringLiteral("insert into moz_historyvisits_extra select id, 'x' from moz_historyvisits where id % 3 = 0"),
            QStringLiteral("insert into moz_places_extra select id, 'x' from moz_places where id % 4 = 0"),
            QStringLiteral("insert into moz_places_metadata_search_queries(id, terms) with recursive n(i) as (select 1 union all "
                           "select i + 1 from n where i < 1000) select i, 'search ' || i from n"),
            QStringLiteral("insert into moz_places_metadata(place_id, referrer_place_id, created_at, updated_at, search_query_id) "
                           "select id, id % %1 + 1, last_visit_date, last_visit_date, case when id % 15 = 0 then id % 1000 + 1 end "
                           "from moz_places where id % 5 = 0")
                .arg(places),
            QStringLiteral("insert into moz_inputhistory select id, 'p' || id, 1 from moz_places where id % 10 = 0"),
            QStringLiteral("insert into moz_bookmarks(type, fk, parent, position, title, guid) select 1, id, 2, id, title, 'b' || id "
                           "from moz_places where id % 50 = 0")});
}

// The clean's deletes as one script for the shell, of the places whose id `every` divides.
QString shellDeletes(int every)
{
    return QStringLiteral(
        "begin;"
        "create temp table gone(id integer primary key, kept integer not null default 0, origin integer);"
        "insert into gone(id) select distinct place_id from moz_historyvisits where place_id % %1 = 0;"
        "delete from moz_historyvisits_extra where visit_id in (select id from moz_historyvisits where place_id in (select id from "
        "gone));"
        "delete from moz_historyvisits where place_id in (select id from gone);"
        "delete from moz_inputhistory where place_id in (select id from gone);"
        "update gone set kept = 1 where exists (select 1 from moz_bookmarks where fk = gone.id) or exists (select 1 from moz_keywords "
        "where place_id = gone.id) or exists (select 1 from moz_annos where place_id = gone.id) or (select foreign_count from "
        "moz_places where id = gone.id) > 0;"
        "update moz_places set visit_count = 0, last_visit_date = null, frecency = -1, recalc_frecency = 1, alt_frecency = null, "
        "recalc_alt_frecency = 1 where id in (select id from gone where kept = 1);"
        "update gone set origin = (select origin_id from moz_places where id = gone.id) where kept = 0;"
        "delete from moz_places_metadata_search_queries where id in (select search_query_id from moz_places_metadata where place_id "
        "in (select id from gone) or referrer_place_id in (select id from gone where kept = 0)) and id not in (select search_query_id "
        "from moz_places_metadata where search_query_id is not null and coalesce((place_id in (select id from gone) or "
        "referrer_place_id in (select id from gone where kept = 0)), 0) = 0);"
        "delete from moz_places_metadata where place_id in (select id from gone) or referrer_place_id in (select id from gone where "
        "kept = 0);"
        "delete from moz_places_extra where place_id in (select id from gone where kept = 0);"
        "delete from moz_places where id in (select id from gone where kept = 0);"
        "delete from moz_origins where id in (select origin from gone where kept = 0) and not exists (select 1 from moz_places where "
        "origin_id = moz_origins.id);"
        "commit;")
        .arg(every);
}

QByteArray dumpOf(const QString &store)
{
    return BenchProgram::run(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), store, QStringLiteral(".dump")}).output;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int places = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int every = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const BenchHome home(QStringLiteral("moravel-firefox-clean-bench"));
    if (!home.isValid())
        return 2;
    if (!BenchProgram::ensure(QStringLiteral("sqlite3"), QStringLiteral("sqlite3"))) {
        std::printf("no sqlite3 shell\n");
        return 2;
    }
    const QString store = fx::firefoxProfile() + QStringLiteral("/places.sqlite");
    const BenchTimer build;
    if (!writeHeavyPlaces(store, places)) {
        std::printf("could not build the store\n");
        return 2;
    }
    std::printf("places.sqlite of %d places (%.0f MB) built in %.1f s\n", places, double(QFileInfo(store).size()) / 1e6, build.ms() / 1000);
    const QString copy = home.root() + QStringLiteral("/shell-places.sqlite");
    if (!QFile::copy(store, copy))
        return 2;

    const BenchProgram::Run shell = BenchProgram::run(QStringLiteral("sqlite3"), {copy, shellDeletes(every)});
    if (shell.exitCode != 0) {
        std::printf("the shell failed: %s\n", shell.errors.constData());
        return 2;
    }

    HistoryManager history;
    ScaneOuputObjectList days;
    history.getFirfoxHistory(days);
    qsizetype checked = 0;
    for (const ScaneOuputObjectPtr &day : std::as_const(days)) {
        for (const ScaneOuputObjectPtr &visit : day->subObjects()) {
            const bool check = visit->place_id() % every == 0;
            visit->setIsCheck(check);
            checked += check;
        }
    }
    const BenchTimer clean;
    const int removed = history.removeHistory(days);
    const double engineMs = clean.ms();

    const QByteArray engineRows = dumpOf(store);
    const bool agree = removed == checked && checked == places / every && !engineRows.isEmpty() && engineRows == dumpOf(copy);
    std::printf("sqlite3 shell, the same deletes: %.0f ms\nengine clean: %.0f ms\nratio engine / shell: %.2f\n", shell.ms, engineMs,
        engineMs / shell.ms);
    std::printf("%s (engine removed %d of %lld places)\n", agree ? "stores agree" : "STORES DIFFER", removed, qint64(checked));
    return agree ? 0 : 1;
}
