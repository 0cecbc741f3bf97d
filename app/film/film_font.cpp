/*
 * Registers the embedded font on the first request, under a once flag, and reuses the family name
 * found then for each later font.
 */
#include "film/film_font.h"

#include <QFontDatabase>
#include <QStringList>

#include <mutex>

static void registerFilmResources() { Q_INIT_RESOURCE(film); }

QString filmFontFamily() {
  static std::once_flag once;
  static QString family;
  std::call_once(once, [] {
    registerFilmResources();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A font that fails to load has no families; its plain name is used then.
    family = families.isEmpty() ? QStringLiteral("Liberation Sans") : families.first();
  });
  return family;
}

QFont filmFont(int size) {
  QFont font(filmFontFamily());
  font.setPixelSize(size);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}
