// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "code/authors.h"
#include "code/blame_explorer.h"
#include "code/history_list.h"
#include "code/search_page.h"
#include "support/page_shots.h"

namespace {

// The search page in `mode` with `query` typed and, in an engine mode, sent.
std::function<void(Page&, Store&)> searched(SearchMode mode, const QString& query) {
  return [mode, query](Page& page, Store& s) {
    auto& search = static_cast<Search&>(page);
    search.setMode(mode);
    s.setQuery(query);
    search.submit();
  };
}

}  // namespace

const QList<ShotRow> rows = {
    {PageId::Contributors, u"default"_qs, [](Page&, Store& s) { s.setAuthorFilter(QString()); }},
    {PageId::Contributors, u"open"_qs,
     [](Page& page, Store& s) {
       s.setAuthorFilter(QString());
       auto& authors = static_cast<Authors&>(page);
       if (!QTest::qWaitFor([&] { return page.isSettled() && authors.model()->rowCount() == 3; })) return;
       authors.list()->expand(authors.model()->index(2, 0));
     }},
    {PageId::Contributors, u"filtered"_qs,
     [](Page&, Store& s) { s.setAuthorFilter(u"Mara Lind <dev0@duzez.example>"_qs); }},
    {PageId::CommitHistory, u"tip-open"_qs,
     [](Page& page, Store& s) {
       s.setPath(QString());
       auto& history = static_cast<History&>(page);
       history.list()->expand(history.model()->index(0, 0));
     }},
    {PageId::CommitHistory, u"readme"_qs, [](Page&, Store& s) { s.setPath(u"README.md"_qs); }},
    {PageId::Search, u"default"_qs, searched(SearchMode::FileNames, QString())},
    {PageId::Search, u"file-names"_qs, searched(SearchMode::FileNames, u"web/"_qs)},
    {PageId::Search, u"messages"_qs, searched(SearchMode::Messages, u"iteration 14"_qs)},
    {PageId::Search, u"current-code"_qs, searched(SearchMode::CurrentCode, u"package"_qs)},
    {PageId::Search, u"deleted-paths"_qs, searched(SearchMode::DeletedPaths, u"archived"_qs)},
    {PageId::Search, u"changes"_qs, searched(SearchMode::Changes, u"stateVersion"_qs)},
    {PageId::Compare},
    {PageId::BlameExplorer, u"readme"_qs, [](Page&, Store& s) { s.setPath(u"README.md"_qs); }},
    {PageId::BlameExplorer, u"index-line-1"_qs, [](Page&, Store& s) { s.setPath(u"web/index.ts"_qs); }},
    {PageId::BlameExplorer, u"narrow"_qs, [](Page&, Store& s) { s.setPath(u"README.md"_qs); }, {1100, 850}},
    {PageId::BlameExplorer, u"binary"_qs, [](Page&, Store& s) { s.setPath(u"icon.bin"_qs); }},
    {PageId::BlameExplorer, u"before"_qs,
     [](Page& page, Store& s) {
       s.setPath(u"README.md"_qs);
       auto& blame = static_cast<BlameExplorer&>(page);
       QVERIFY(QTest::qWaitFor([&] { return !blame.busy() && blame.lines().value(0).Path == u"README.md"; },
                               30000));
       blame.beforeButton()->click();
     }},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
