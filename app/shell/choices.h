#pragma once
// The palette's fixed items and what choosing an item does to the store.
//
// The fixed items, in their order: "Open Repository…", the demo, the recent
// repositories, and, while a report is loaded, the fifteen pages, "Refresh
// Index", "Toggle Inspector", "View Source" (only while the selected path is
// one of the report's files) and the five periods.
//
// perform: carries out an item's action on the store, on the main thread.
// Actions that need a report do nothing without one; "refresh" and "source"
// read the report and the selected path when performed, not when listed.
// Reports nothing itself: failures show where the started work shows them.

#include <QStringList>

#include "shell/choice.h"

class Store;

Choices fixedChoices(const QStringList& recent, const Report* report, const QString& path);

// The fixed items for the store's recent list, report and selected path.
Choices choices(const Store& s);

void perform(Store& s, const Choice& choice);
