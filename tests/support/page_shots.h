#pragma once
// Page screenshots for the Qt tests of each page folder: a table of rows
// (page, state name, how to reach the state), each shot light and dark as
// its own Qt Test row, so one failing shot leaves the others to run. Every
// shot shows the main window over the demo repository, taken once the page
// has settled, as build/screenshots/window-<nn>-<title>[-<state>]-<look>.png.
// A folder's screenshot test is its table:
//
//   const QList<ShotRow> rows = {{PageId::Hotspots}, {PageId::Hotspots, "empty", prepare}};
//   int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }

#include <QList>
#include <QObject>
#include <QString>
#include <QTest>

#include <functional>

#include "core/pages.h"
#include "core/store.h"
#include "kit/page.h"

struct ShotRow {
  PageId page;
  QString state = QStringLiteral("default");
  // Brings the page into its state; the shot waits for the page to settle after it.
  std::function<void(Page&, Store&)> prepare = {};
  QSize size = {1400, 900};
};

// Runs the shots of `rows` as a Qt Test program.
int runPageShots(int argc, char** argv, QList<ShotRow> rows);

class PageShots : public QObject {
  Q_OBJECT

 public:
  explicit PageShots(QList<ShotRow> rows) : rows_(std::move(rows)) {}

 private slots:
  void shots_data();
  void shots();
  void cleanupTestCase();

 private:
  const QList<ShotRow> rows_;
};
