#include "shell/working_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

std::optional<QString> workingFile(const QString& root, const QString& path) {
  if (path.isEmpty()) return std::nullopt;
  const QString base = QFileInfo(root).canonicalFilePath();
  if (base.isEmpty()) return std::nullopt;
  // cleanPath drops "." and ".." and doubled slashes, so ".." cannot hide.
  const QString file = QDir::cleanPath(base + QLatin1Char('/') + path);
  const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
  if (!file.startsWith(prefix) || file.size() == prefix.size()) return std::nullopt;
  // Any link on the way (the file or a folder below the root) changes the
  // resolved path; a missing file resolves to "".
  if (QFileInfo(file).canonicalFilePath() != file) return std::nullopt;
  struct stat info {};
  if (::stat(QFile::encodeName(file).constData(), &info) != 0) return std::nullopt;
  if (!S_ISREG(info.st_mode)) return std::nullopt;
  return file;
}
