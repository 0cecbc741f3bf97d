// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include "architecture/architecture_insights.h"
#include "architecture/dependencies_page.h"
#include "support/page_shots.h"

namespace {

void allTime(Store& s) { s.setDays(0); }

// The kind is a template argument so that each instantiation keeps the same (Page&, Store&)
// signature as the table's other preparations and can be named there directly.
template <int kind>
void insightsKind(Page& page, Store& s) {
  allTime(s);
  // The cast gives null for a page of another type; then only the store has been changed.
  if (auto* insights = qobject_cast<ArchitectureInsights*>(&page)) insights->setKind(kind);
}

// The dependency page on web/store.ts in `mode`, with `search` typed.
void onStore(Page& page, Store& s, int mode, const QString& search) {
  // The path goes into the store before the graph gets its mode and search, so both are applied
  // with web/store.ts already selected.
  s.setPath(QStringLiteral("web/store.ts"));
  if (auto* graph = qobject_cast<Dependencies*>(&page)) {
    graph->setMode(mode);
    graph->setSearch(search);
  }
}

template <int mode>
void dependencies(Page& page, Store& s) { onStore(page, s, mode, QString()); }

// Selects web/store.ts first and clears the path last, so the shot is taken with no selection, in
// mode 0 and with an empty search.
void startUp(Page& page, Store& s) {
  onStore(page, s, 0, QString());
  s.setPath(QString());
}
void searchTools(Page& page, Store& s) { onStore(page, s, 0, QStringLiteral("TOOLS")); }
void searchApi(Page& page, Store& s) { onStore(page, s, 0, QStringLiteral("api/")); }

}  // namespace

const QList<ShotRow> rows = {
    {PageId::DependencyGraph, "default", startUp},
    {PageId::DependencyGraph, "impact", dependencies<1>},
    {PageId::DependencyGraph, "files", dependencies<2>},
    {PageId::DependencyGraph, "all-nodes", dependencies<3>},
    {PageId::DependencyGraph, "search-tools", searchTools},
    {PageId::DependencyGraph, "search-api", searchApi},
    {PageId::ArchitectureInsights, "default", insightsKind<Findings::HiddenCoupling>},
    {PageId::ArchitectureInsights, "churn", insightsKind<Findings::Churn>},
    {PageId::ArchitectureInsights, "large-files", insightsKind<Findings::LargeFiles>},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
