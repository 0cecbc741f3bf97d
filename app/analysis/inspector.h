#pragma once
// Inspector: the column beside the pages that describes the selected path:
// the repository root or a folder (its files and lines, every file to browse)
// or a file (its facts at the tip and in the history, its ownership, its
// actions, its recent commits and the files most often changed with it). It
// keeps no state of its own and follows the selection in place.

#include <QList>
#include <QPointer>
#include <QWidget>

#include "core/change_batch.h"
#include "analysis/pairs.h"
#include "core/records.h"
#include "analysis/inspector_model.h"

class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;
class ElidedLabel;
class Store;

class Inspector : public QWidget {
  Q_OBJECT

 public:
  Inspector(Store& s, const Report& r, QWidget* parent = nullptr);

  Pairs* pairs() const { return pairs_; }
  QListView* browser() const { return browser_; }

 private:
  struct Row {
    QLabel* title;
    QLabel* value;
  };

  QWidget* buildFolderBody();
  QWidget* buildFileBody();
  Row labelledRow(QVBoxLayout* column);
  void refresh();
  void restyle();
  void refreshFolder();
  void refreshFile();
  void revealFile();
  void openInTimeMachine();

  Store& s_;
  const Report r_;
  ChangeBatch changes_;
  FileFacts facts_;

  QLabel* headGlyph_;
  QLabel* headTitle_;
  QLabel* name_;
  QWidget* path_;

  QWidget* folderBody_;
  Row files_;
  Row lines_;
  PathList browse_;
  QListView* browser_;

  QWidget* fileBody_;
  QWidget* tipFacts_;
  Row language_;
  Row tipLines_;
  QList<Row> history_;
  QLabel* added_;
  QLabel* deleted_;
  QWidget* ownership_;
  Row share_;
  ElidedLabel* lead_;
  QList<QPushButton*> recent_;
  QVBoxLayout* fileColumn_;
  QPointer<Pairs> pairs_;
};
