#pragma once
// Network: the files changed together with the selected path, drawn around
// it. It is given the rows in the caller's order, the path under the pointer
// ("" for none) and the caller's trail of earlier centres, which it fills:
// choosing a related file puts the current path on the trail, clears the
// focus and selects that file; "Back" takes the last path off the trail and
// selects it. New rows for a new centre keep the view and its focus. The
// trail belongs to the caller and outlives the view.
//
// The header counts every row; the canvas shows the first ones; the detail
// line gives the figures of the focused row, or of the first.

#include <QList>
#include <QStringList>
#include <QWidget>

#include "core/coupling.h"

class ElidedLabel;
class NetworkCanvas;
class QLabel;
class QPushButton;
class Store;

class Network : public QWidget {
  Q_OBJECT

 public:
  Network(Store& s, bool reduce, QList<Coupled> rows, QString focus, QStringList& trail,
          QWidget* parent = nullptr);

  void setRows(const QList<Coupled>& rows);
  const QList<Coupled>& rows() const { return rows_; }
  const QString& focus() const { return focus_; }
  NetworkCanvas* canvas() const { return canvas_; }

  // What a click on a related file and the "Back" control do.
  void choose(const QString& path);
  void back();
  // The pointer entering and leaving a related file's node.
  void enter(const QString& path);
  void leave(const QString& path);

 private:
  void refill();
  void showDetail();

  Store& s_;
  bool reduce_;
  QList<Coupled> rows_;
  QString focus_;
  QStringList& trail_;
  QPushButton* back_;
  QLabel* count_;
  NetworkCanvas* canvas_;
  ElidedLabel* detailPath_;
  QLabel* detailFigures_;
};
