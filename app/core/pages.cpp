/*
 * Answers every page lookup from one constant table. An id doubles as its row's index, which holds
 * because a compile-time check ties the row order to the enum. The title and section lists are
 * built anew from the rows on each call.
 */
#include "core/pages.h"

namespace {

constexpr PageInfo kPages[] = {
    {PageId::Overview, "Overview", "square.grid.2x2", "Repository"},
    {PageId::CodeMap, "Code Map", "rectangle.3.group", "Repository"},
    {PageId::TimeMachine, "Time Machine", "clock.arrow.circlepath", "Repository"},
    {PageId::Hotspots, "Hotspots", "flame", "Analysis"},
    {PageId::ChangeCoupling, "Change Coupling", "link", "Analysis"},
    {PageId::Contributors, "Contributors", "person.2", "Analysis"},
    {PageId::CommitHistory, "Commit History", "point.3.connected.trianglepath.dotted", "Explore"},
    {PageId::Search, "Search", "magnifyingglass", "Explore"},
    {PageId::Compare, "Compare", "square.split.2x1", "Explore"},
    {PageId::ChangeAdvisor, "Change Advisor", "checklist", "Insights"},
    {PageId::FileTimeline, "File Timeline", "chart.xyaxis.line", "Insights"},
    {PageId::CodeOwnership, "Code Ownership", "person.2.badge.key", "Insights"},
    {PageId::BlameExplorer, "Git Blame Explorer", "text.alignleft", "Architecture"},
    {PageId::DependencyGraph, "Dependency Graph", "arrow.triangle.branch", "Architecture"},
    {PageId::ArchitectureInsights, "Architecture Insights", "lightbulb", "Architecture"},
};

// Compares each row's id with its position, so a swapped or repeated row stops the build instead
// of giving a page another page's title.
constexpr bool inOrder() {
  int n = 0;
  for (const PageInfo& row : kPages)
    if (static_cast<int>(row.id) != n++) return false;
  return true;
}
static_assert(inOrder(), "the page table lists every PageId once, in order");

}  // namespace

std::span<const PageInfo> pageTable() { return kPages; }

// There is no range check, so the id must be a real enumerator; turn a raw number into one with
// shownPage.
const PageInfo& pageInfo(PageId id) { return kPages[static_cast<int>(id)]; }

QString pageTitle(PageId id) { return QString::fromUtf8(pageInfo(id).title); }

QString pageSymbol(PageId id) { return QString::fromUtf8(pageInfo(id).symbol); }

QStringList pageTitles() {
  QStringList titles;
  for (const PageInfo& row : kPages) titles.append(QString::fromUtf8(row.title));
  return titles;
}

QStringList pageSections() {
  QStringList sections;
  // Rows of one section need not be adjacent, because a name already in the list is skipped: 15
  // rows give five sections.
  for (const PageInfo& row : kPages)
    if (const QString section = QString::fromUtf8(row.section); !sections.contains(section))
      sections.append(section);
  return sections;
}

qint64 pageIndex(PageId id) { return static_cast<qint64>(id); }

// With 15 rows the last index is 14, so -1 and 15 both show page 14.
PageId shownPage(qint64 value) {
  const qint64 last = std::size(kPages) - 1;
  return static_cast<PageId>(value >= 0 && value <= last ? value : last);
}
