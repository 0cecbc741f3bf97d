/*
 * Builds the palette's items for files, authors and commits and joins them to the fixed ones.
 * candidateChoices starts from a copy of the fixed list and appends through the three builders,
 * giving up with an empty list on cancellation. sameCandidates compares the inputs of two such
 * builds by item texts and by report storage.
 */
#include "shell/choice_candidates.h"

#include <QSet>

#include <algorithm>

#include "kit/paths.h"

// Every keystroke builds one item per file and commit, so the constant
// texts are shared rather than converted each time.
Choice fileChoice(const File& file) {
  static const QString prefix = QStringLiteral("file:");
  static const QString icon = QStringLiteral("doc.text");
  return Choice{prefix + file.Path, lastComponent(file.Path), file.Path, icon,
                Destination{Destination::File{file}}};
}

Choice authorChoice(const QString& name) {
  static const QString prefix = QStringLiteral("author:");
  static const QString subtitle = QStringLiteral("Author");
  static const QString icon = QStringLiteral("person");
  return Choice{prefix + name, name, subtitle, icon, Destination{Destination::Author{name}}};
}

Choice commitChoice(const Commit& commit) {
  static const QString dot = QStringLiteral(" · ");
  static const QString icon = QStringLiteral("point.3.connected.trianglepath.dotted");
  QString subtitle;
  // Ten hash characters, three for the dot and its spaces, then the author: "Ann" reserves 16.
  subtitle.reserve(10 + dot.size() + commit.Author.size());
  subtitle.append(QStringView(commit.Hash).left(10)).append(dot).append(commit.Author);
  return Choice{commit.Hash, commit.Message, std::move(subtitle), icon,
                Destination{Destination::Commit{commit}}};
}

Choices candidateChoices(const Choices& fixed, const Report* report,
                         const QStringList& authors, const QStringList& recent,
                         const QString& query, const Task& task) {
  Choices list = fixed;
  if (!report) return list;
  const bool all = !query.isEmpty();
  const QSet<QString> remembered(recent.begin(), recent.end());
  // With 2 fixed items, 100 files, 40 commits and 5 authors, a typed query reserves 147 places and
  // an empty one 7.
  list.reserve(list.size() + (all ? report->Files.size() + report->Commits.size() : 0) +
               authors.size());
  for (const File& file : report->Files) {
    // This id must be spelled as fileChoice builds it, or remembered files drop out; commits use
    // the bare hash.
    if (!all && !remembered.contains("file:" + file.Path)) continue;
    if (task.isCancelled()) return {};
    list.append(fileChoice(file));
  }
  // Authors are listed whatever the query, even when it is empty.
  for (const QString& name : authors) list.append(authorChoice(name));
  for (const Commit& commit : report->Commits) {
    if (!all && !remembered.contains(commit.Hash)) continue;
    if (task.isCancelled()) return {};
    list.append(commitChoice(commit));
  }
  return list;
}

bool sameCandidates(const PaletteInputs& a, const PaletteInputs& b) {
  // A fixed item's action follows from its id, so the texts tell them apart.
  const auto sameItem = [](const Choice& x, const Choice& y) {
    return x.id == y.id && x.title == y.title && x.subtitle == y.subtitle && x.icon == y.icon;
  };
  // The sizes are compared first because std::equal reads as many items from b as a holds.
  if (a.authors != b.authors || a.fixed.size() != b.fixed.size() ||
      !std::equal(a.fixed.begin(), a.fixed.end(), b.fixed.begin(), sameItem))
    return false;
  if (!a.report || !b.report) return !a.report && !b.report;
  // Equal addresses and sizes mean shared storage, so no file or commit is compared. A report
  // loaded again counts as different even with equal contents.
  return a.report->Files.constData() == b.report->Files.constData() &&
         a.report->Commits.constData() == b.report->Commits.constData() &&
         a.report->Files.size() == b.report->Files.size() &&
         a.report->Commits.size() == b.report->Commits.size();
}
