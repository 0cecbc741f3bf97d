#pragma once
// The palette's memory of chosen items: the "paletteRecent" setting holds
// their ids, most recent first, without duplicates, at most 6. Ids of items
// that no longer exist stay until they fall off the end.

#include <QString>
#include <QStringList>

// The stored ids; empty when missing or of another type.
QStringList paletteRecent();

// `id` put at the front of `stored`, its older copy dropped, cut to 6.
QStringList rememberedFirst(const QStringList& stored, const QString& id);

// Reads the setting again, puts `id` first and writes it back.
void rememberChoice(const QString& id);
