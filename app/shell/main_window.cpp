/*
 * Sets up the main window; giving it new content deletes the previous content widget, so keep no
 * pointer to that.
 */
#include "shell/main_window.h"

#include "shell/app_icon.h"

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QStringLiteral("Vistrel"));
  setWindowIcon(appIcon());
  resize(1400, 900);
}

void MainWindow::setContent(QWidget* content) {
  content->setMinimumSize(980, 640);
  setCentralWidget(content);
}
