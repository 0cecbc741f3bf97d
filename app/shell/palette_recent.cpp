/*
 * Keeps the remembered ids in one setting. The new id goes first and its old copy is skipped, so
 * choosing c from a, b, c gives c, a, b.
 */
#include "shell/palette_recent.h"

#include "core/settings.h"

namespace {
const QString key = QStringLiteral("paletteRecent");
}

QStringList paletteRecent() { return Settings::shared().list(key); }

QStringList rememberedFirst(const QStringList& stored, const QString& id) {
  QStringList ids{id};
  for (const QString& old : stored) {
    if (ids.size() == 6) break;
    if (old != id) ids.append(old);
  }
  return ids;
}

void rememberChoice(const QString& id) {
  Settings::shared().set(key, rememberedFirst(paletteRecent(), id));
}
