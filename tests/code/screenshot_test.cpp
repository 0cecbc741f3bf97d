// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include "code/authors.h"
#include "code/blame_explorer.h"
#include "code/compare.h"
#include "code/history_list.h"
#include "code/revision_picker.h"
#include "code/search_page.h"
#include "kit/appearance.h"
#include "support/page_shots.h"

#include <QDir>
#include <QLineEdit>

namespace {

// The search page in `mode` with `query` typed and, in an engine mode, sent.
std::function<void(Page&, Store&)> searched(SearchMode mode, const QString& query) {
  // Captured by value, because the returned step runs long after the arguments of this call are
  // gone.
  return [mode, query](Page& page, Store& s) {
    auto& search = static_cast<Search&>(page);
    search.setMode(mode);
    s.setQuery(query);
    search.submit();
  };
}

// The "From" picker's popover with `query` typed, saved beside the window
// shots; it closes again, so the window shows the page.
std::function<void(Page&, Store&)> picking(const QString& state, const QString& query) {
  // Both strings are copied into the step, since it runs only when its row is shot.
  return [state, query](Page& page, Store&) {
    RevisionPicker* picker = static_cast<Compare&>(page).fromPicker();
    picker->open();
    RevisionList* list = picker->list();
    list->field()->setText(query);
    // If the list is still waiting when the wait runs out, the step returns and saves no picture.
    if (!QTest::qWaitFor([&] { return !list->waiting(); })) return;
    // Lets pending layout and paint events run, so the grabbed list shows the rows for the new
    // text.
    QApplication::processEvents();
    // The look is read from the page's palette and goes into the file name, so the light and dark
    // pictures of one state don't overwrite each other: "picker" ends in picker-light.png or
    // picker-dark.png.
    const QString look = isDark(page.palette()) ? u"dark"_qs : u"light"_qs;
    // Saving a pixmap doesn't create folders, and mkpath also succeeds when the folder is already
    // there.
    QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
    list->grab().save(QStringLiteral(SCREENSHOT_DIR "/popover-08-compare-%1-%2.png").arg(state, look));
    list->close();
  };
}

}  // namespace

// A row names a page, then optionally a state, a step that prepares the page and a size. A row
// without a step, by omission or nullptr, shows the page as it opens. Rows for the same page need
// different states to be told apart.
const QList<ShotRow> rows = {
    {PageId::Contributors, u"default"_qs, [](Page&, Store& s) { s.setAuthorFilter(QString()); }},
    {PageId::Contributors, u"open"_qs,
     [](Page& page, Store& s) {
       s.setAuthorFilter(QString());
       auto& authors = static_cast<Authors&>(page);
       // Row 2 exists only once the model holds three rows, so the step waits for that before it
       // expands it; on a timeout it leaves the list closed.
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
    {PageId::Compare, u"picker"_qs, picking(u"picker"_qs, QString())},
    {PageId::Compare, u"picker-iteration-1"_qs, picking(u"picker-iteration-1"_qs, u"iteration 1"_qs)},
    {PageId::BlameExplorer, u"readme"_qs, [](Page&, Store& s) { s.setPath(u"README.md"_qs); }},
    {PageId::BlameExplorer, u"index-line-1"_qs, [](Page&, Store& s) { s.setPath(u"web/index.ts"_qs); }},
    {PageId::BlameExplorer, u"narrow"_qs, [](Page&, Store& s) { s.setPath(u"README.md"_qs); }, {1100, 850}},
    {PageId::BlameExplorer, u"binary"_qs, [](Page&, Store& s) { s.setPath(u"icon.bin"_qs); }},
    {PageId::BlameExplorer, u"before"_qs,
     [](Page& page, Store& s) {
       s.setPath(u"README.md"_qs);
       auto& blame = static_cast<BlameExplorer&>(page);
       // value(0) gives an empty line while none are loaded, so polling is fine from the start.
       // The path check makes sure that the lines belong to README.md and not to a file shown
       // before. If 30 seconds pass, QVERIFY leaves the step before the click.
       QVERIFY(QTest::qWaitFor([&] { return !blame.busy() && blame.lines().value(0).Path == u"README.md"; },
                               30000));
       blame.beforeButton()->click();
     }},
    {PageId::Compare, u"small"_qs, nullptr, {1100, 800}},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
