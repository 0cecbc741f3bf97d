/*
 * Turns symbol names into icons. A name is looked up in a hash built from the table, its ligature
 * goes into a new SymbolEngine, and the engine writes it in the embedded font when the icon is
 * drawn. Table, hash and font family are function-local statics, each prepared on first use and
 * then kept. An unknown name passes through as an empty ligature and gives an icon that draws
 * nothing.
 */
#include "kit/symbols.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <utility>
#include <vector>

#include "kit/symbol_engine.h"

namespace {

using Row = std::pair<const char*, const char*>;

// Symbol name, Material ligature.
const std::vector<Row>& table() {
  // Keep the names unique: the hash holds only the last row of a repeated name, while
  // symbolNames() would list it twice. The two columns can look alike and still differ: "folder"
  // maps to "folder_open", and "folder.fill" to "folder". Both are read as Latin-1.
  static const std::vector<Row> rows = {
      // pages
      {"square.grid.2x2", "grid_view"},
      {"rectangle.3.group", "dashboard"},
      {"clock.arrow.circlepath", "history"},
      {"flame", "local_fire_department"},
      {"link", "link"},
      {"person.2", "group"},
      {"point.3.connected.trianglepath.dotted", "timeline"},
      {"magnifyingglass", "search"},
      {"square.split.2x1", "vertical_split"},
      {"checklist", "checklist"},
      {"chart.xyaxis.line", "show_chart"},
      {"person.2.badge.key", "manage_accounts"},
      {"text.alignleft", "format_align_left"},
      {"arrow.triangle.branch", "call_split"},
      {"lightbulb", "lightbulb"},
      // files and folders
      {"folder", "folder_open"},
      {"folder.fill", "folder"},
      {"doc", "insert_drive_file"},
      {"doc.text", "description"},
      {"arrow.down.doc", "file_download"},
      {"square.stack.3d.up", "layers"},
      {"tray", "inbox"},
      {"cube.fill", "view_in_ar"},
      // navigation and commands
      {"chevron.left", "chevron_left"},
      {"chevron.right", "chevron_right"},
      {"chevron.up", "expand_less"},
      {"chevron.down", "expand_more"},
      {"arrow.backward", "arrow_back"},
      {"arrow.clockwise", "refresh"},
      {"arrow.triangle.2.circlepath", "sync"},
      {"command", "keyboard_command_key"},
      {"return", "keyboard_return"},
      {"sidebar.right", "view_sidebar"},
      {"calendar", "calendar_today"},
      {"person", "person"},
      {"line.3.horizontal.decrease.circle", "filter_list"},
      {"xmark.circle.fill", "cancel"},
      // states
      {"checkmark.circle", "check_circle_outline"},
      {"exclamationmark.triangle", "warning_amber"},
      // reader
      {"text.magnifyingglass", "find_in_page"},
      {"textformat.size.smaller", "text_decrease"},
      {"textformat.size.larger", "text_increase"},
      // playback and movie
      {"backward.end.fill", "skip_previous"},
      {"backward.fill", "fast_rewind"},
      {"play.fill", "play_arrow"},
      {"pause.fill", "pause"},
      {"forward.fill", "fast_forward"},
      {"forward.end.fill", "skip_next"},
      {"film", "movie"},
  };
  return rows;
}

// The table as a hash for lookups by name; the vector remains the source for symbolNames(), since
// a hash keeps no order.
const QHash<QString, QString>& lookup() {
  static const QHash<QString, QString> map = [] {
    QHash<QString, QString> result;
    for (const auto& [name, ligature] : table()) result.insert(QString::fromLatin1(name), QString::fromLatin1(ligature));
    return result;
  }();
  return map;
}

}  // namespace

// Resources of a static library are registered by hand, outside any namespace.
static void registerResources() { Q_INIT_RESOURCE(vistrel); }

QString materialName(const QString& symbol) { return lookup().value(symbol); }

QStringList symbolNames() {
  QStringList names;
  for (const auto& row : table()) names.append(QString::fromLatin1(row.first));
  return names;
}

QString symbolFontFamily() {
  static const QString family = [] {
    // Has to come before the font is loaded, because the ":/fonts" path resolves only once the
    // resources are registered.
    registerResources();
    // A failed load gives the id -1, for which there are no families. The empty family is then
    // kept for the rest of the run, without a second attempt.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/MaterialIcons-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.constFirst();
  }();
  return family;
}

QIcon symbol(const QString& name, const QColor& color) {
  // QIcon takes ownership of the engine.
  return QIcon(new SymbolEngine(materialName(name), color));
}

QPixmap symbolPixmap(const QString& name, int size, const QColor& color, qreal ratio) {
  return symbol(name, color).pixmap(QSize(size, size), ratio);
}
