/*
 * Shortens paths for display by comparing text; links and ".." are not resolved.
 */
#include "kit/paths.h"

#include <QDir>

QString lastComponent(const QString& path) {
  qsizetype end = path.size();
  while (end > 0 && path[end - 1] == u'/') --end;
  if (end == 0) return path.isEmpty() ? QString() : QStringLiteral("/");
  // For "/a/b//" `end` is 4 and the slash is at 2, so mid(3, 1) gives "b". Without a slash the
  // index is -1 and the text is taken from its start.
  const qsizetype slash = path.lastIndexOf(u'/', end - 1);
  return path.mid(slash + 1, end - slash - 1);
}

QString abbreviatedPath(const QString& path, const QString& home) {
  QString base = home;
  while (base.size() > 1 && base.endsWith(u'/')) base.chop(1);
  if (base.isEmpty() || base == u"/") return path;
  if (path == base) return QStringLiteral("~");
  // The added slash keeps "/home/me2" from matching the home "/home/me".
  if (path.startsWith(base + u'/')) return u'~' + path.mid(base.size());
  return path;
}

QString abbreviatedPath(const QString& path) { return abbreviatedPath(path, QDir::homePath()); }
