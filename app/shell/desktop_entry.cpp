/*
 * Reads a desktop entry and turns its Exec line into an argument list for one file. Decoding has
 * three stages that must keep their order: read undoes the value escapes, execArguments splits and
 * unquotes, and command expands the field codes in each finished argument. Because expansion comes
 * last, blanks or quotes in a file name can't split an argument.
 */
#include "shell/desktop_entry.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The escapes of a string value: \s \n \t \r \\.
QString unescapeValue(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    // A backslash at the very end has nothing to escape and is kept.
    if (c != QLatin1Char('\\') || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const QChar next = value[++i];
    switch (next.unicode()) {
      case 's': out += QLatin1Char(' '); break;
      case 'n': out += QLatin1Char('\n'); break;
      case 't': out += QLatin1Char('\t'); break;
      case 'r': out += QLatin1Char('\r'); break;
      case '\\': out += QLatin1Char('\\'); break;
      default:  // not a value escape: leave it for the Exec quoting rules
        out += c;
        out += next;
    }
  }
  return out;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

}  // namespace

std::optional<DesktopEntry> DesktopEntry::read(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  DesktopEntry entry;
  entry.location = file;
  bool inGroup = false;
  bool hasName = false;
  bool hasExec = false;
  const QString text = QString::fromUtf8(in.readAll());
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    // Trimming also removes the carriage return of files with CRLF line ends.
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    if (line.startsWith(QLatin1Char('['))) {
      // Only the first group may be [Desktop Entry]; later groups are actions.
      if (inGroup) break;
      inGroup = line == QLatin1String("[Desktop Entry]");
      continue;
    }
    if (!inGroup) continue;
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) continue;
    // Only the first equals sign divides, so "Exec=env A=1 prog" keeps "env A=1 prog" as its
    // value. Localised keys such as "Name[de]" match none of the names below, and a repeated key
    // overwrites the earlier value.
    const QString key = line.left(eq).trimmed();
    const QString value = unescapeValue(line.mid(eq + 1).trimmed());
    if (key == QLatin1String("Name")) {
      entry.name = value;
      hasName = true;
    } else if (key == QLatin1String("Exec")) {
      entry.exec = value;
      hasExec = true;
    } else if (key == QLatin1String("TryExec")) {
      entry.tryExec = value;
    } else if (key == QLatin1String("Icon")) {
      entry.icon = value;
    } else if (key == QLatin1String("Hidden")) {
      entry.hidden = value == QLatin1String("true");
    }
  }
  // Only the keys' presence counts here; an empty Exec passes and is turned down by command.
  if (!hasName || !hasExec) return std::nullopt;
  return entry;
}

bool DesktopEntry::installed() const {
  if (hidden) return false;
  // Without TryExec the entry counts as installed, and the Exec program is not looked for.
  if (tryExec.isEmpty()) return true;
  if (tryExec.startsWith(QLatin1Char('/'))) return QFileInfo(tryExec).isExecutable();
  return !QStandardPaths::findExecutable(tryExec).isEmpty();
}

std::optional<QStringList> execArguments(const QString& exec) {
  QStringList args;
  QString current;
  // Tells an empty quoted argument from a mere gap: a "" b gives three arguments, the middle one
  // empty.
  bool started = false;
  bool quoted = false;
  for (qsizetype i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (quoted) {
      if (c == QLatin1Char('"')) {
        quoted = false;
      } else if (c == QLatin1Char('\\') && i + 1 < exec.size() &&
                 QStringLiteral("\"`$\\").contains(exec[i + 1])) {
        // A backslash before any other character stays in the text, as does one outside quotes.
        current += exec[++i];
      } else {
        current += c;
      }
    } else if (isBlank(c)) {
      if (started) args << current;
      current.clear();
      started = false;
    } else if (c == QLatin1Char('"')) {
      // Quotes may open inside a word without ending it: a"b c"d becomes the single argument ab
      // cd.
      quoted = true;
      started = true;
    } else {
      current += c;
      started = true;
    }
  }
  if (quoted) return std::nullopt;
  if (started) args << current;
  return args;
}

std::optional<QStringList> DesktopEntry::command(const QString& file) const {
  const auto split = execArguments(exec);
  if (!split || split->isEmpty()) return std::nullopt;
  const QString url = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
  QStringList out;
  bool placed = false;
  for (qsizetype n = 0; n < split->size(); ++n) {
    const QString& arg = split->at(n);
    // Whole-argument codes that expand to several or no arguments.
    if (arg == QLatin1String("%i")) {
      if (!icon.isEmpty()) out << QStringLiteral("--icon") << icon;
      continue;
    }
    // The program itself never comes from a field code, so a file can't become it.
    if (n == 0 && arg.contains(QLatin1Char('%'))) return std::nullopt;
    QString text;
    bool dropped = false;
    // One pass over the entry's own text: with /w/a.c, "--file=%f" gives "--file=/w/a.c" and
    // "100%%" gives "100%". Inserted text is not scanned again, so a percent sign in a file name
    // stays as it is. A lone percent sign at the end is kept.
    for (qsizetype i = 0; i < arg.size(); ++i) {
      if (arg[i] != QLatin1Char('%') || i + 1 == arg.size()) {
        text += arg[i];
        continue;
      }
      const QChar code = arg[++i];
      switch (code.unicode()) {
        case '%': text += QLatin1Char('%'); break;
        case 'f': case 'F': text += file; placed = true; break;
        case 'u': case 'U': text += url; placed = true; break;
        case 'c': text += name; break;
        case 'k': text += location; break;
        default: dropped = true;  // deprecated or unknown codes expand to nothing
      }
    }
    // "%d" alone vanishes and "-x%d" leaves "-x", while an argument quoted as empty in the entry
    // is still passed on.
    if (dropped && text.isEmpty()) continue;
    out << text;
  }
  // An entry without a file code would open the editor empty; hand it the file.
  if (!placed) out << file;
  return out;
}
