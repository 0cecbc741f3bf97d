#include "film/destination.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with every link resolved, as far as the file system has it.
QString resolved(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty()) return canonical;
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
  return QDir(folder).filePath(info.fileName());
}

}  // namespace

bool insideRepository(const QString& destination, const QString& root) {
  QString base = resolved(root);
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return resolved(destination).startsWith(base);
}
