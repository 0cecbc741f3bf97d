/*
 * Maps a page id to the function that builds its view. The table is indexed by the id's number
 * rather than searched, so its rows must follow the enum, which is checked at compile time.
 */
#include "shell/page_factories.h"

#include <iterator>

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

namespace {

using Factory = Page* (*)(Store&, const Report&, QWidget*);

// Gives the view classes one common function type, since a constructor has no address that the
// table could store.
template <class View>
Page* make(Store& s, const Report& r, QWidget* parent) {
  return new View(s, r, parent);
}

struct Entry {
  PageId id;
  Factory factory;
};

constexpr Entry kFactories[] = {
    {PageId::Overview, make<Overview>},
    {PageId::CodeMap, make<CodeMap>},
    {PageId::TimeMachine, make<Machine>},
    {PageId::Hotspots, make<Hotspots>},
    {PageId::ChangeCoupling, make<Coupling>},
    {PageId::Contributors, make<Authors>},
    {PageId::CommitHistory, make<History>},
    {PageId::Search, make<Search>},
    {PageId::Compare, make<Compare>},
    {PageId::ChangeAdvisor, make<Advisor>},
    {PageId::FileTimeline, make<FileTimeline>},
    {PageId::CodeOwnership, make<Owners>},
    {PageId::BlameExplorer, make<BlameExplorer>},
    {PageId::DependencyGraph, make<Dependencies>},
    {PageId::ArchitectureInsights, make<ArchitectureInsights>},
};

// Here n counts the rows and must match each id: the first row needs id 0, the second 1. After the
// 15 rows it is 15, which must equal the last id, 14, plus 1, so a row missing at the end also
// stops the build.
constexpr bool inOrder() {
  int n = 0;
  for (const Entry& row : kFactories)
    if (static_cast<int>(row.id) != n++) return false;
  return n == static_cast<int>(PageId::ArchitectureInsights) + 1;
}
static_assert(inOrder(), "one factory per PageId, in page order");

}  // namespace

Page* buildPage(Store& s, const Report& r, PageId id, QWidget* parent) {
  return kFactories[static_cast<int>(id)].factory(s, r, parent);
}
