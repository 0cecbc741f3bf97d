/*
 * Reads settings through typed getters that check what the store returned and fall back to one
 * table of defaults. Writes go through a single method that stores, syncs and then signals. The
 * same object serves all callers, so a listener on its signal hears of each write made through it.
 */
#include "core/settings.h"

#include <QHash>

namespace {

const QHash<QString, QVariant>& defaults() {
  static const QHash<QString, QVariant> table = {
      {"showInspector", true},   {"recent", QStringList()},  {"appearance", QString("Dark")},
      {"liveAdvisor", true},     {"advisorAlerts", false},   {"menuAdvisor", false},
      {"paletteRecent", QStringList()}, {"readerSize", 13},  {"splitDiff", true},
  };
  return table;
}

}  // namespace

Settings& Settings::shared() {
  static Settings hub;
  return hub;
}

Settings::Settings() : store_(QStringLiteral("Vistrel"), QStringLiteral("Vistrel")) {}

// An unknown key gives an invalid QVariant, which the getters turn into false, 0 or an empty text
// or list.
QVariant Settings::fallback(const QString& key) { return defaults().value(key); }

bool Settings::flag(const QString& key) const {
  const QVariant value = store_.value(key);
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  // A boolean may come back from the file as text. Only the exact words count; toBool() alone
  // would take other non-empty texts, such as "no", for true.
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (text == u"true") return true;
    if (text == u"false") return false;
  }
  return fallback(key).toBool();
}

QString Settings::text(const QString& key) const {
  const QVariant value = store_.value(key);
  if (value.typeId() == QMetaType::QString) return value.toString();
  return fallback(key).toString();
}

QStringList Settings::list(const QString& key) const {
  const QVariant value = store_.value(key);
  if (value.typeId() == QMetaType::QStringList) return value.toStringList();
  // The settings file writes a one-element list as a plain text.
  if (value.typeId() == QMetaType::QString) return {value.toString()};
  if (value.typeId() == QMetaType::QVariantList) {
    QStringList texts;
    for (const QVariant& item : value.toList()) {
      // One element that is not a text discards the whole stored list, so callers never get part
      // of it.
      if (item.typeId() != QMetaType::QString) return fallback(key).toStringList();
      texts.append(item.toString());
    }
    return texts;
  }
  return fallback(key).toStringList();
}

int Settings::number(const QString& key) const {
  const QVariant value = store_.value(key);
  bool ok = false;
  // toInt also parses text, so a stored "13" reads as 13, while "abc" clears `ok` and gives the
  // default.
  const int number = value.toInt(&ok);
  return ok ? number : fallback(key).toInt();
}

void Settings::set(const QString& key, const QVariant& value) {
  store_.setValue(key, value);
  store_.sync();
  emit changed(key);
}
