/*
 * Derives values from plain records: times, line sums, display names and walks over the module
 * graph. A path yields its extension, which a fixed table turns into a language name. Nothing is
 * cached, so each call works from the fields as they stand.
 */
#include "core/records.h"

#include <QSet>

QDateTime Commit::day() const { return QDateTime::fromSecsSinceEpoch(Date, Qt::UTC); }

qint64 Commit::delta() const {
  qint64 sum = 0;
  for (const Change& change : Changes) sum += change.Add - change.Del;
  return sum;
}

QDateTime Attribution::day() const { return QDateTime::fromSecsSinceEpoch(Date, Qt::UTC); }

QString File::ext() const {
  const qsizetype slash = Path.lastIndexOf(u'/');
  // Cutting to the last component first keeps a dot in a folder name out of the search; without a
  // slash, lastIndexOf gives -1 and the whole path is kept.
  const QStringView name = QStringView(Path).mid(slash + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return {};
  // "src/a.tar.GZ" gives "gz" and ".profile" gives "profile"; a trailing dot gives an empty text.
  return name.mid(dot + 1).toString().toLower();
}

QString languageOf(const QString& ext) {
  static const QHash<QString, QString> table = {
      {"swift", "Swift"}, {"ts", "TypeScript"}, {"js", "JavaScript"}, {"go", "Go"},
      {"md", "Markdown"}, {"py", "Python"},     {"rs", "Rust"},       {"css", "CSS"},
      {"rb", "Ruby"},     {"cpp", "C++"},
  };
  if (const auto hit = table.constFind(ext); hit != table.constEnd()) return *hit;
  if (ext.isEmpty()) return QStringLiteral("Other");
  // An extension outside the table is its own name, so "java" shows as "JAVA".
  return ext.toUpper();
}

QString File::language() const { return languageOf(ext()); }

QString Revision::label() const {
  if (Kind == u"A") return QStringLiteral("Added");
  if (Kind == u"M") return QStringLiteral("Modified");
  if (Kind == u"D") return QStringLiteral("Deleted");
  if (Kind == u"R") return QStringLiteral("Renamed");
  if (Kind == u"C") return QStringLiteral("Copied");
  if (Kind == u"T") return QStringLiteral("Type changed");
  return Kind;
}

QHash<QString, QString> ModuleGraph::byPath() const {
  QHash<QString, QString> map;
  for (auto it = Nodes.constBegin(); it != Nodes.constEnd(); ++it)
    for (const QString& path : it->Files) map.insert(path, it.key());
  return map;
}

QStringList ModuleGraph::impacted(const QString& id) const {
  QStringList queue{id};
  QSet<QString> seen{id};
  // The queue is also the result, and it grows while being read, hence the index. Seeding `seen`
  // with `id` ends cycles: if B uses A, and both A and C use B, A gives B, C.
  for (qsizetype i = 0; i < queue.size(); ++i) {
    const auto node = Nodes.constFind(queue[i]);
    if (node == Nodes.constEnd()) continue;
    for (const QString& user : node->Users) {
      if (seen.contains(user)) continue;
      seen.insert(user);
      queue.append(user);
    }
  }
  queue.removeFirst();
  return queue;
}
