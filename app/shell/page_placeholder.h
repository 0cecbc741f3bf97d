#pragma once
// PagePlaceholder: what a page shows until its real view is built: the
// page's title from the page table, centred.

#include <QWidget>

class PagePlaceholder : public QWidget {
  Q_OBJECT

 public:
  explicit PagePlaceholder(int page, QWidget* parent = nullptr);

  int page() const { return page_; }
  QString title() const;

 private:
  const int page_;
};
