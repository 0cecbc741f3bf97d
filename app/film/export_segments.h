#pragma once
// Segments: a labelled segmented picker, a row of exclusive checkable
// buttons, one per choice; emits the chosen value.

#include <QButtonGroup>
#include <QList>
#include <QString>
#include <QWidget>

#include <utility>

class QLabel;

class Segments : public QWidget {
  Q_OBJECT

 public:
  // `label` "" shows none.
  Segments(const QString& label, const QList<std::pair<QString, int>>& choices, QWidget* parent = nullptr);

  int value() const;
  void setValue(int value);
  QString label() const;

 signals:
  void chosen(int value);

 private:
  void restyle();

  QLabel* label_ = nullptr;
  QButtonGroup group_;
};
