// Writes the application icon as a PNG file for the desktop entry:
// vistrel_icon OUTPUT SIZE.

#include <QGuiApplication>

#include "shell/app_icon.h"

int main(int argc, char* argv[]) {
  QGuiApplication app(argc, argv);
  if (argc != 3) return 2;
  const int size = QString::fromLocal8Bit(argv[2]).toInt();
  if (size < 16 || size > 1024) return 2;
  return appIconImage(size).save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
