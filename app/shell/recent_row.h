#pragma once
// RecentRow: one recent repository on the start page: a filled folder in the
// tint, the folder's name over its path ("~" for the home folder), both
// shortened in the middle, and a chevron. The whole row is the button.

#include <QAbstractButton>
#include <QString>

class ElidedLabel;
class QLabel;

class RecentRow : public QAbstractButton {
  Q_OBJECT

 public:
  explicit RecentRow(const QString& path, QWidget* parent = nullptr);

  QString path() const { return path_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void restyle();

  const QString path_;
  QLabel* folder_ = nullptr;
  ElidedLabel* name_ = nullptr;
  ElidedLabel* place_ = nullptr;
  QLabel* chevron_ = nullptr;
};
