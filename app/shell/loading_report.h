#pragma once
// LoadingReport: the loading card shown while the first report loads: a
// spinner with the load's status text over a still grey skeleton of a
// dashboard, 530 points wide, padded 30 and drawn in the card look.

#include <QString>
#include <QWidget>

class QLabel;

class LoadingReport : public QWidget {
  Q_OBJECT

 public:
  explicit LoadingReport(const QString& status, QWidget* parent = nullptr);

  QString status() const;
  void setStatus(const QString& status);

 private:
  QLabel* text_;
};

// The height of skeleton bar i: (i × 37 mod 88) + 30 points.
int skeletonBarHeight(int i);
