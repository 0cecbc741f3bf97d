#pragma once
// CodeMap: the squarified treemap of a snapshot's files: page 1 with the
// report's files, and the time machine's "Map" mode with its snapshot's
// files, change marks and revision (setSnapshot()). A header with the
// breadcrumb menu, the "Size" and "Color" pickers and "Fit"; the map area;
// a footer with the hovered path or the gesture hint and the colour legend.
// When shown, a pending owner-map request opens it coloured by owner, once.
// All view state starts afresh with each new view. Main thread only.

#include <QList>
#include <QString>

#include "core/records.h"
#include "core/tree_delta.h"
#include "kit/page.h"

class CodeMapArea;
class CodeMapLegend;
class QComboBox;
class QLabel;
class QPushButton;


class CodeMap : public Page {
  Q_OBJECT

 public:
  // Page 1: the report's files, no change marks, no revision.
  CodeMap(Store& s, const Report& r, QWidget* parent = nullptr);
  CodeMap(Store& s, QList<File> files, QWidget* parent = nullptr);

  // The time machine's snapshot: files, the change to the one shown before,
  // its hash, and how long the change animates (0 for not at all).
  void setSnapshot(QList<File> files, TreeDelta delta, QString revision, double seconds = 0);
  void fit();

  // The breadcrumb's items: "Repository", then one per folder level of the
  // prefix ("src/", "src/app/").
  static QStringList crumbs(const QString& prefix);

  CodeMapArea* area() const { return area_; }
  QPushButton* breadcrumb() const { return breadcrumb_; }
  QComboBox* sizePicker() const { return size_; }
  QComboBox* colorPicker() const { return color_; }
  QLabel* footer() const { return footer_; }
  CodeMapLegend* legend() const { return legend_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void storeChanged() override;

 private:
  void refreshHeader();
  void refreshFooter();

  CodeMapArea* area_;
  QPushButton* breadcrumb_;
  QComboBox* size_;
  QComboBox* color_;
  QPushButton* fit_;
  QLabel* footer_;
  CodeMapLegend* legend_;
  bool shown_ = false;
};
