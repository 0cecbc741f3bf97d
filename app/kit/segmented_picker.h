#pragma once
// SegmentedPicker: a row of joined, exclusive choices, one of them current.
// Choosing one (click or keyboard) announces its index; setting the current
// index from code announces nothing.

#include <QStringList>
#include <QWidget>

class QButtonGroup;

class SegmentedPicker : public QWidget {
  Q_OBJECT

 public:
  explicit SegmentedPicker(const QStringList& choices, int current = 0, QWidget* parent = nullptr);

  int current() const;
  void setCurrent(int index);
  // Renames one choice, such as a count in its title.
  void setChoice(int index, const QString& text);

 signals:
  void chosen(int index);

 private:
  // The current choice in the tint, the others plain.
  void restyle();

  QButtonGroup* group_;
};
