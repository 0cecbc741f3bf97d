// Vistrel: the desktop application. `Vistrel [FOLDER]` opens the folder at
// launch, the way dropping it on the window would.

#include <QApplication>
#include <QStyleFactory>

#include "shell/app_icon.h"
#include "kit/appearance.h"
#include "shell/tessary.h"
#include "shell/main_window.h"

int main(int argc, char* argv[]) {
  QApplication::setOrganizationName(QStringLiteral("Vistrel"));
  QApplication::setApplicationName(QStringLiteral("Vistrel"));
  QApplication::setDesktopFileName(QStringLiteral("vistrel"));
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setWindowIcon(appIcon());
  // Windows other than the main one keep the desktop's own scheme and accent.
  QApplication::setPalette(desktopPalette(desktopPrefersDark()));

  Tessary root;
  root.window().show();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) root.openAtLaunch(arguments.at(1));
  app.exec();
  return 0;
}
