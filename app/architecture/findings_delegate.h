#pragma once
// FindingsDelegate: one entry of the findings list: the title in bold
// monospaced type, the detail in the secondary style and a row of small
// buttons under them, then a divider. Which buttons an entry has depends on
// the kind shown (see findingButtons); a click on one is announced with the
// finding and the button, a click elsewhere does nothing.

#include <QList>
#include <QStyledItemDelegate>

#include "architecture/findings_model.h"

class QAbstractItemView;

enum class FindingAction { SharedCommits, FileTimeline, DependencyGraph };

struct FindingButton {
  QString text;
  FindingAction action;
};

// The buttons of a finding of `kind`: "Shared commits" for hidden coupling,
// then "File Timeline" (or "Dependency Graph" for cycles) when it has paths,
// and a second "Dependency Graph" for hidden coupling.
QList<FindingButton> findingButtons(int kind, const Finding& finding);

class FindingsDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  FindingsDelegate(QAbstractItemView& view, std::function<int()> kind);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // Where the buttons of a row lie, for painting, hit tests and tests.
  QList<QRect> buttonRects(const QRect& row, const Finding& finding) const;

 signals:
  void pressed(const Finding& finding, FindingAction action);

 private:
  const Finding& findingAt(const QModelIndex& index) const;

  QAbstractItemView& view_;
  std::function<int()> kind_;
};
