#pragma once
// The page table: every page's id, title, symbol and sidebar section, in page
// order. Store.page holds a page's index in this order; anything that names a
// page uses its PageId. The views that draw each page are made by the frame's
// own table (shell/page_factories.cpp), which follows this one row for row.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <span>

enum class PageId {
  Overview,
  CodeMap,
  TimeMachine,
  Hotspots,
  ChangeCoupling,
  Contributors,
  CommitHistory,
  Search,
  Compare,
  ChangeAdvisor,
  FileTimeline,
  CodeOwnership,
  BlameExplorer,
  DependencyGraph,
  ArchitectureInsights,
};

struct PageInfo {
  PageId id;
  const char* title;
  const char* symbol;
  const char* section;  // the sidebar section the page is listed under
};

// All rows, in page order (the order of PageId).
std::span<const PageInfo> pageTable();
const PageInfo& pageInfo(PageId id);

QString pageTitle(PageId id);
QString pageSymbol(PageId id);
// The page titles in page order.
QStringList pageTitles();
// The sidebar sections in the order they first appear in the table.
QStringList pageSections();

// The Store.page value of a page, and the page a Store.page value shows:
// values outside the table show the last page.
qint64 pageIndex(PageId id);
PageId shownPage(qint64 value);
