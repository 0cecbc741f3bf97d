#pragma once
// DesktopEntry: what the application needs of an installed program's
// ".desktop" file to open a file with it. `command` turns the entry's Exec
// line into an argument list for one file without ever involving a shell:
// the file's name is placed as whole text into an argument, never re-parsed.

#include <QString>
#include <QStringList>

#include <optional>

struct DesktopEntry {
  QString location;  // the .desktop file the entry was read from
  QString name;      // Name, unlocalised
  QString exec;      // Exec, with the value escapes already decoded
  QString tryExec;
  QString icon;
  bool hidden = false;

  // Reads the [Desktop Entry] group; none when the file cannot be read or
  // the group has no Name or no Exec.
  static std::optional<DesktopEntry> read(const QString& file);

  // Hidden entries and those whose TryExec program is missing count as not installed.
  bool installed() const;

  // Program and arguments that open `file` (an absolute path); none when
  // the Exec line is malformed or empty.
  std::optional<QStringList> command(const QString& file) const;
};

// Splits an Exec value into arguments by the desktop entry quoting rules:
// blanks separate, double quotes group, and inside quotes a backslash
// escapes '"', '`', '$' and '\'. None for an unterminated quote.
std::optional<QStringList> execArguments(const QString& exec);
