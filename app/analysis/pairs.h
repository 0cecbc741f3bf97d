#pragma once
// Pairs: the files changed together with the selected path, computed in the
// background whenever the path, the period or a co-change setting differs
// from the last computation, and shown as the change network (`graph`) or as
// a list of the first `limit` rows. The rows of the previous path stay on
// screen until the new ones arrive; the progress bar shows only while there
// is nothing else to show. Choosing a row selects its file in the window.

#include <QList>
#include <QStringList>
#include <QWidget>

#include "core/change_batch.h"
#include "core/coupling.h"
#include "core/job_tracker.h"
#include "analysis/pairs_model.h"

class Network;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class Store;
class UnavailableView;

class Pairs : public QWidget {
  Q_OBJECT

 public:
  Pairs(Store& s, qint64 limit, bool graph, QWidget* parent = nullptr);
  // The network goes first: it holds the trail.
  ~Pairs() override;

  bool loading() const { return loading_; }
  const QList<Coupled>& rows() const { return model_.rows(); }
  const QStringList& trail() const { return trail_; }
  JobTracker& jobs() { return jobs_; }
  Network* network() const { return network_; }
  QListView* list() const { return list_; }

  // The empty state's "Back": the last path of the trail, selected again.
  void back();

 private:
  void compute();
  void apply(const QList<Coupled>& rows);
  void present();

  Store& s_;
  const bool graph_;
  bool loading_ = true;
  QStringList trail_;
  PairsModel model_;
  JobTracker jobs_;
  ChangeBatch changes_;
  QProgressBar* busy_;
  Network* network_ = nullptr;
  QListView* list_;
  UnavailableView* empty_;
  QPushButton* back_;
  QLabel* none_;
};
