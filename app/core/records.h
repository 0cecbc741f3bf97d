#pragma once
// The application's read-only records of one engine answer. Field names are
// the engine's JSON keys. Lists are Qt's implicitly shared containers, so a
// Report copies in constant time and is safe to hand between threads.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct Change {
  QString Path;
  QString Old;
  qint64 Add = 0;
  qint64 Del = 0;
};

struct Commit {
  QString Hash;
  QString Author;
  QString Message;
  QString Parents;
  qint64 Date = 0;
  QList<Change> Changes;

  const QString& id() const { return Hash; }
  // The instant of Date; not a calendar day.
  QDateTime day() const;
  // Lines added minus lines deleted over all changes.
  qint64 delta() const;
};

struct File {
  QString Path;
  QString ID;
  qint64 Size = 0;
  qint64 Lines = 0;

  const QString& id() const { return Path; }
  // The lower-cased extension of the last path component; "" when it has no dot.
  QString ext() const;
  QString language() const;
};

struct Revision {
  QString Hash;
  QString Path;
  QString Old;
  QString Kind;
  QString Blob;
  qint64 Lines = 0;
  qint64 Add = 0;
  qint64 Del = 0;

  const QString& id() const { return Hash; }
  // "Added", "Modified", …; an unknown Kind as it is.
  QString label() const;
};

struct Attribution {
  QString Hash;
  QString Author;
  QString Path;
  QString Previous;
  QString Old;
  QString Code;
  qint64 Line = 0;
  qint64 Original = 0;
  qint64 Date = 0;

  qint64 id() const { return Line; }
  QDateTime day() const;
};

struct ModuleNode {
  QStringList Files;
  QStringList Imports;
  QStringList Users;
  qint64 Cycle = 0;
};

struct ModuleGraph {
  QMap<QString, ModuleNode> Nodes;
  qint64 Skipped = 0;
  qint64 Unresolved = 0;
  qint64 Edges = 0;
  qint64 Components = 0;

  // Every file of every node mapped to its node's id.
  QHash<QString, QString> byPath() const;
  // The modules importing `id` directly or indirectly, breadth first, `id` excluded.
  QStringList impacted(const QString& id) const;
};

struct Report {
  std::optional<ModuleGraph> Graph;
  std::optional<QList<Attribution>> Blame;
  std::optional<QList<Revision>> Revisions;
  std::optional<QStringList> Working;
  QString Root;
  QString Branch;
  QString Tip;
  QString Text;
  QStringList Branches;
  QStringList Timeline;
  QList<Commit> Commits;
  QList<File> Files;
  bool Shallow = false;
};

// The language name of a lower-cased extension ("Other" when empty).
QString languageOf(const QString& ext);
