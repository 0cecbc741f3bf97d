#pragma once
// Sidebar: the page list of the main window under the sections of the page
// table ("Repository", "Analysis", "Explore", "Insights", "Architecture"), then
// "Recent Repositories"; below it the Quick Open card and the Settings link.
// The current page's row is selected and semibold; the list never shows an
// empty selection. The change advisor row carries a count badge.

#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include "core/pages.h"

class QAbstractButton;

class Sidebar : public QWidget {
  Q_OBJECT

 public:
  explicit Sidebar(QWidget* parent = nullptr);

  // A Store.page value.
  void setPage(qint64 page);
  void setBadge(PageId page, int count);
  void setRecent(const QStringList& recent);

  QListWidget* list() const { return list_; }
  QAbstractButton* quickOpen() const { return quickOpen_; }
  QAbstractButton* settings() const { return settings_; }
  // The list row of a page, or -1.
  int rowOf(PageId page) const;

  static constexpr int pageRole = Qt::UserRole + 1;    // page index of a page row
  static constexpr int recentRole = Qt::UserRole + 2;  // path of a recent row
  static constexpr int badgeRole = Qt::UserRole + 3;   // count; 0 shows none
  static constexpr int symbolRole = Qt::UserRole + 4;  // symbol name of the row's icon

 signals:
  void pageChosen(PageId page);
  void recentChosen(const QString& path);
  void quickOpenRequested();
  void settingsRequested();

 private:
  void restyle();
  void keepSelection();
  void choose(QListWidgetItem* item);

  QListWidget* list_;
  QAbstractButton* quickOpen_;
  QAbstractButton* settings_;
  QList<QListWidgetItem*> headers_;
  PageId page_ = PageId::Overview;
  int recentStart_ = 0;  // first row after the "Recent Repositories" header
};
