#pragma once
// MainWindow: the application's one main window ("main", titled "Vistrel",
// 1400 × 900 at first, content at least 980 × 640). It carries the menu
// commands and shows whatever content view it is given.

#include <QMainWindow>

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);

  // Replaces the content; the window owns it from then on.
  void setContent(QWidget* content);
};
