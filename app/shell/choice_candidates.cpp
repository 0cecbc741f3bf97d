#include "shell/choice_candidates.h"

#include <QSet>

Choice fileChoice(const File& file) {
  const QString name = file.Path.section('/', -1);
  return Choice{"file:" + file.Path, name, file.Path, "doc.text",
                Destination{Destination::File{file}}};
}

Choice authorChoice(const QString& name) {
  return Choice{"author:" + name, name, "Author", "person", Destination{Destination::Author{name}}};
}

Choice commitChoice(const Commit& commit) {
  return Choice{commit.Hash, commit.Message, commit.Hash.left(10) + " · " + commit.Author,
                "point.3.connected.trianglepath.dotted", Destination{Destination::Commit{commit}}};
}

Choices candidateChoices(const Choices& fixed, const Report* report,
                         const QStringList& authors, const QStringList& recent,
                         const QString& query, std::stop_token stop) {
  Choices list = fixed;
  if (!report) return list;
  const bool all = !query.isEmpty();
  const QSet<QString> remembered(recent.begin(), recent.end());
  list.reserve(list.size() + (all ? report->Files.size() + report->Commits.size() : 0) +
               authors.size());
  for (const File& file : report->Files) {
    if (!all && !remembered.contains("file:" + file.Path)) continue;
    if (stop.stop_requested()) return {};
    list.append(fileChoice(file));
  }
  for (const QString& name : authors) list.append(authorChoice(name));
  for (const Commit& commit : report->Commits) {
    if (!all && !remembered.contains(commit.Hash)) continue;
    if (stop.stop_requested()) return {};
    list.append(commitChoice(commit));
  }
  return list;
}
