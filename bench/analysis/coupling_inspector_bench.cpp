// The change coupling page, the inspector and the file finder over the
// generator's 80,000-commit history (20,000 files), offscreen, medians of
// several runs: the inspector following a new file, the root's "Browse
// files", the coupling page built and first painted, the co-change rows of
// the 50 most-changed paths, the finder opened and a keystroke's
// main-thread time.
// Usage: coupling_inspector_bench [commits] [work folder]
#include "../synthetic.h"
#include "../page_bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/coupling_page.h"
#include "analysis/inspector.h"
#include "core/coupling.h"
#include "core/index.h"
#include "core/period.h"
#include "core/runner.h"
#include "core/store.h"
#include "kit/file_chooser.h"

int main(int argc, char** argv) {
  quietOffscreen();
  QApplication app(argc, argv);
  Store s;
  openBenchRepository(s, argc, argv);
  const Report& r = *s.report();
  const Index& index = *s.index();
  std::printf("report: %lld commits, %lld files\n", qlonglong(r.Commits.size()), qlonglong(r.Files.size()));
  const QStringList busiest = index.rankedPaths.mid(0, 50);

  // The inspector beside the pages.
  Inspector inspector(s, r);
  inspector.resize(320, 900);
  inspector.show();
  int next = 0;
  print("inspector refresh (a new file)", timed([&] {
          s.setPath(busiest[next++ % busiest.size()]);
          QApplication::processEvents();
          inspector.grab();
        }, 21),
        16);
  print("inspector root with \"Browse files\"", timed([&] {
          s.setPath(QString());
          QApplication::processEvents();
          inspector.grab();
        }, 9, [&] {
          s.setPath(busiest[0]);
          QApplication::processEvents();
        }),
        100);
  std::printf("  (%d rows to browse)\n", inspector.browser()->model()->rowCount());

  // The coupling page: its rows come from the background.
  s.setPath(QString());
  std::unique_ptr<Coupling> page;
  print("coupling page built and first painted", timed([&] {
          page = std::make_unique<Coupling>(s, r);
          page->resize(1100, 900);
          page->show();
          page->grab();
        }),
        100);
  page.reset();

  std::vector<double> rows;
  qsizetype found = 0;
  for (const QString& path : busiest)
    rows.push_back(milliseconds([&] { found += related(path, index, 3, 50, false, distantPast()).size(); }));
  std::printf("  (%s: %lld commits; %lld rows over the 50 paths)\n", qPrintable(busiest[0]),
              qlonglong(index.stats.value(busiest[0]).count()), qlonglong(found));
  print("co-change rows, median of the 50 most-changed paths", median(rows), 100);
  print("co-change rows, slowest of the 50 most-changed paths", *std::max_element(rows.begin(), rows.end()),
        100);

  // The finder over every file.
  FileChooser chooser(r.Files, [](const QString&) {});
  chooser.show();
  print("finder opened and first painted", timed([&] {
          chooser.open();
          chooser.search()->grab();
        }, 9, [&] {
          if (chooser.search()) chooser.search()->close();
          QApplication::processEvents();
        }),
        50);
  FileSearch* search = chooser.search();
  int key = 0;
  print("finder keystroke on the main thread", timed([&] {
          QTest::keyClick(search->field(), char('a' + key++ % 26));
        }, 21),
        16);
  return 0;
}
