/*
 * Turns a path, the report and the index into finished texts for the inspector, and wraps a list
 * of paths as a Qt list model. Folder facts come from scanning the report's files by prefix. File
 * facts join the tip snapshot with the index's history and ownership, and the path may be absent
 * from each of these. Both builders return fresh values and keep nothing between calls.
 */
#include "analysis/inspector_model.h"

#include <algorithm>

#include "core/presentation.h"

bool isFolderPath(const QString& path) { return path.isEmpty() || path.endsWith(u'/'); }

FolderFacts folderFacts(const QString& path, const Report& report, const Index& index) {
  FolderFacts facts;
  qint64 lines = 0;
  for (const File& file : report.Files) {
    // The empty root path is a prefix of every file. A folder's trailing slash keeps "src/" from
    // also taking in "src2/a.cpp".
    if (!file.Path.startsWith(path)) continue;
    facts.files.append(file.Path);
    // A negative count means no line figure: it adds 0 here and shows as a dash in fileFacts.
    lines += std::max<qint64>(file.Lines, 0);
  }
  if (path.isEmpty()) lines = index.physicalLines;
  facts.count = {QStringLiteral("Files"), grouped(facts.files.size())};
  facts.lines = {QStringLiteral("Lines"), grouped(lines)};
  return facts;
}

FileFacts fileFacts(const QString& path, const Report& report, const Index& index) {
  FileFacts facts;
  const auto file = std::find_if(report.Files.begin(), report.Files.end(),
                                 [&](const File& f) { return f.Path == path; });
  if (file != report.Files.end()) {
    facts.tip = *file;
    facts.tipRows = {
        {file->language(), QString::number(file->Size) + QStringLiteral(" B")},
        {QStringLiteral("Lines"), file->Lines < 0 ? QStringLiteral("\u2014") : grouped(file->Lines)},
    };
  }

  const Stats stats = index.stats.value(path);
  const Commit* newest = stats.commits.isEmpty() ? nullptr : stats.commits.first().get();
  const Commit* oldest = stats.commits.isEmpty() ? nullptr : stats.commits.last().get();
  facts.historyRows = {
      {QStringLiteral("Commits"), grouped(stats.count())},
      {QStringLiteral("Contributors"), grouped(stats.people.size())},
      {QStringLiteral("First seen"), date(oldest)},
      {QStringLiteral("Last modified"), date(newest)},
  };
  facts.added = stats.add;
  facts.deleted = stats.del;

  // Without an ownership entry, share stays unset and lead stays empty.
  if (const auto owner = index.ownership.constFind(path); owner != index.ownership.constEnd()) {
    facts.share = Labelled{QStringLiteral("Top share"), percent(owner->share())};
    if (const auto lead = owner->lead()) facts.lead = *lead;
    else facts.lead = owner->total() > 0 ? QStringLiteral("Shared lead") : QStringLiteral("No history");
  }

  facts.recent = stats.commits.mid(0, 4);
  // Commits run newest first, so the search can stop at the first hash that has a position.
  for (const CommitRef& commit : stats.commits) {
    if (index.position.contains(commit->Hash)) {
      facts.travel = commit->Hash;
      break;
    }
  }
  return facts;
}

void PathList::setPaths(const QStringList& paths) {
  beginResetModel();
  paths_ = paths;
  endResetModel();
}

int PathList::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is a row, and rows have no children.
  return parent.isValid() ? 0 : int(paths_.size());
}

QVariant PathList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= paths_.size()) return {};
  if (role == Qt::DisplayRole) return paths_[index.row()];
  if (role == Qt::ToolTipRole) return plainTip(paths_[index.row()]);
  return {};
}
