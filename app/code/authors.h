#pragma once
// Authors: the contributors (page 5). Every author of the index, or only the
// one `Store.authorFilter` names, in text order, one row each that opens to
// the folders the author changed; "Show all contributors" clears the filter.
// The rows are built in the background whenever the index or the filter
// changes, and painted from the model.

#include <QString>

#include <memory>

#include "code/authors_model.h"
#include "core/job_tracker.h"
#include "core/records.h"
#include "kit/page.h"

class QPushButton;
class QTreeView;

class Authors : public Page {
  Q_OBJECT

 public:
  Authors(Store& s, const Report& r, QWidget* parent = nullptr);

  AuthorsModel* model() const { return model_; }
  QTreeView* list() const { return list_; }
  QPushButton* showAllButton() const { return showAll_; }

 protected:
  void storeChanged() override;

 private:
  void refresh();

  std::shared_ptr<const Index> listedIndex_;  // held, so its address is never reused meanwhile
  QString listedFilter_;
  bool listed_ = false;
  quint64 serial_ = 0;
  JobTracker rows_{this};

  QPushButton* showAll_;
  AuthorsModel* model_;
  QTreeView* list_;
};
