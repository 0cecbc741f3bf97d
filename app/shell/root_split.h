#pragma once
// RootSplit: the main area while a report is shown: the toolbar over a split
// of the sidebar (195 to 280 points, ideally 224), the detail column (page
// header and page) and the inspector column (220 to 420, ideally 280). It is
// built for one repository root and tip; the window replaces it as a whole
// when either changes, so everything inside starts afresh.

#include <QString>
#include <QWidget>

#include "core/records.h"

class PageHeader;
class QSplitter;
class QVBoxLayout;
class Sidebar;
class Store;
class Toolbar;

class RootSplit : public QWidget {
  Q_OBJECT

 public:
  RootSplit(Store& s, const Report& r, QWidget* parent = nullptr);

  // Root and tip, joined without a separator.
  static QString identityOf(const Report& r);
  QString identity() const { return identityOf(r_); }

  // Shows `page`: the header follows it, and the page view is built afresh
  // when the page differs from the one shown. A report without commits
  // shows "No commits yet" instead of any page.
  void showPage(qint64 page);
  void showInspector(bool shown);
  // Takes a reload's report that kept root and tip; the page keeps its state.
  void setReport(const Report& r);

  Toolbar* toolbar() const { return toolbar_; }
  Sidebar* sidebar() const { return sidebar_; }
  PageHeader* header() const { return header_; }
  QWidget* page() const { return page_; }
  QWidget* inspector() const { return inspector_; }
  QSplitter* splitter() const { return splitter_; }
  qint64 builtPage() const { return builtPage_; }

 private:
  Store& s_;
  Report r_;
  Toolbar* toolbar_;
  QSplitter* splitter_;
  Sidebar* sidebar_;
  PageHeader* header_;
  QVBoxLayout* detail_;
  QWidget* page_ = nullptr;
  QWidget* inspector_;
  qint64 builtPage_ = -1;
};

// The empty state of a repository without commits: "No commits yet" with
// the "tray" symbol.
class NoCommits : public QWidget {
  Q_OBJECT

 public:
  explicit NoCommits(QWidget* parent = nullptr);
};
