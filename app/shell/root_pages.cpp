/*
 * Maps a page number to a newly allocated view. buildPage sends the number through shownPage
 * first, so the switch meets only 0 to 14. The view belongs to the parent, or to the caller when
 * the parent is null.
 */
#include "root_pages.h"

#include <QDateTime>

#include "analysis/advisor_page.h"
#include "analysis/coupling_page.h"
#include "analysis/file_timeline.h"
#include "analysis/hotspots_page.h"
#include "analysis/overview.h"
#include "analysis/owners.h"
#include "architecture/architecture_insights.h"
#include "architecture/dependencies_page.h"
#include "code/authors.h"
#include "code/blame_explorer.h"
#include "code/compare.h"
#include "code/history_list.h"
#include "code/search_page.h"
#include "machine/code_map.h"
#include "machine/machine.h"
#include "reduce_motion.h"

// Both ends are checked: -1 and 20 become 14, while 0 and 13 stay as they are.
int shownPage(int page) { return page >= 0 && page <= 13 ? page : 14; }

// Nothing is remembered from an earlier view of the same page, except what the store or the report
// holds.
QWidget* buildPage(Store& s, const Report& r, int page, QWidget* parent) {
  switch (shownPage(page)) {
    case 0: return new Overview(s, r, std::nullopt, std::nullopt, parent);
    case 1: return new CodeMap(s, r.Files, TreeDelta(), QString(), QString(), 0, 0, 1.0, QSizeF(), QSizeF(), 1.0, parent);
    case 2:
      // Reduced motion and the current time are read at the moment the page is built.
      return new Machine(s, r, {}, 2, TreeDelta(), reduceMotion(), false, false, 1, QString(), QString(), {},
                         QString(), QDateTime::currentDateTime(), {}, parent);
    case 3: return new Hotspots(s, parent);
    case 4: return new Coupling(true, s, r, parent);
    case 5: return new Authors(s, parent);
    case 6: return new History(s, r.Commits, true, 0, parent);
    case 7: return new Search(s, r, 0, QString(), {}, false, parent);
    case 8: return new Compare(s, r, QString(), QString(), parent);
    case 9: return new Advisor(s, r, true, false, std::nullopt, parent);
    case 10: return new FileTimeline(s, r, {}, QString(), false, std::nullopt, false, std::nullopt, parent);
    case 11: return new Owners(s, r, QString(), 0, QString(), parent);
    case 12: return new BlameExplorer(s, r, QString(), {}, std::nullopt, QString(), false, QString(), {}, parent);
    case 13:
      return new Dependencies(s, r, std::nullopt, {}, {}, QString(), {}, QString(), 0, {}, QString(), parent);
    // Reached for 14, the one result of shownPage without a case of its own.
    default: return new ArchitectureInsights(s, r, parent);
  }
}
