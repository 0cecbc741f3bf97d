// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include "architecture/architecture_insights.h"
#include "support/page_shots.h"

namespace {

void allTime(Store& s) { s.setDays(0); }

template <int kind>
void insightsKind(Page& page, Store& s) {
  allTime(s);
  if (auto* insights = qobject_cast<ArchitectureInsights*>(&page)) insights->setKind(kind);
}

}  // namespace

const QList<ShotRow> rows = {
    {PageId::DependencyGraph},
    {PageId::ArchitectureInsights, "default", insightsKind<Findings::HiddenCoupling>},
    {PageId::ArchitectureInsights, "churn", insightsKind<Findings::Churn>},
    {PageId::ArchitectureInsights, "large-files", insightsKind<Findings::LargeFiles>},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
