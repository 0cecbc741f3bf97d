#pragma once
// StatusBar: the row at the foot of the main window. With a report it shows
// the branch, the commit and file counts and when the report was indexed;
// while a load runs it adds a spinner, the status text verbatim and
// "Cancel". Without either it is an empty padded row. It only shows what it
// is given and announces "Cancel".

#include <QDateTime>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class Spinner;
struct Report;

class StatusBar : public QWidget {
  Q_OBJECT

 public:
  explicit StatusBar(QWidget* parent = nullptr);

  // `report` null: no report group.
  void setState(const Report* report, const QDateTime& indexed, const QString& status);

  // What the bar reads, for tests: the visible texts in order.
  QStringList texts() const;
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  void cancelRequested();

 private:
  void restyle();

  QWidget* reportGroup_;
  QLabel* branchIcon_;
  QLabel* branch_;
  QLabel* counts_;
  QLabel* indexed_;
  QWidget* statusGroup_;
  Spinner* spinner_;
  QLabel* status_;
  QPushButton* cancel_;
};

// "·  12 commits   ·  34 files".
QString countsText(qsizetype commits, qsizetype files);
