#include "shell/launch_path.h"

#include <QDir>
#include <QUrl>

std::optional<QString> launchPath(const QString& argument, const QString& workingFolder) {
  if (argument.isEmpty()) return std::nullopt;
  if (argument.startsWith(u'/') || !argument.contains(QStringLiteral("://")))
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument));
  const QUrl url(argument);
  if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
  return url.toLocalFile();
}
