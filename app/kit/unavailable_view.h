#pragma once
// UnavailableView: the view a region shows when it has nothing to show: a
// large symbol, a title and a description, centred, in the secondary style.

#include <QWidget>

class QLabel;

class UnavailableView : public QWidget {
  Q_OBJECT

 public:
  UnavailableView(const QString& title, const QString& symbol, const QString& description,
                  QWidget* parent = nullptr);

  QString title() const;
  QString description() const;
  void setDescription(const QString& description);

 private:
  QString symbol_;
  QLabel* glyph_;
  QLabel* title_;
  QLabel* description_;
};
