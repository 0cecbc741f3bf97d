// The commit list and the blame page on large inputs, offscreen: page 6 over
// the generator's 80,000-commit report (first paint, "Next", narrowing to the
// most changed path and to a rename source, opening a commit), and the blame
// of a 10,000-line file (first paint once the answer is in, a filter
// keystroke, a scroll frame). Targets: 100 ms a first paint, 16 ms a frame.
// Medians of several runs, printed, never asserted.
// Usage: history_blame_bench [commits] [work folder]
#include "../long_file.h"
#include "../measure.h"
#include "../synthetic.h"
#include "../page_bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QDir>
#include <QElapsedTimer>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "code/blame_explorer.h"
#include "code/history_list.h"
#include "core/runner.h"
#include "core/store.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Store s;
  const Report report = openBenchRepository(s, argc, argv);
  std::printf("report: %lld commits, %lld files\n", qlonglong(report.Commits.size()), qlonglong(report.Files.size()));
  const std::shared_ptr<const Index> index = s.index();

  QString renamed;
  for (const QString& path : index->renamedFrom) renamed = path;
  print("page 6 first paint", medianMs(5, [&] {
          History page(s, report);
          page.resize(1000, 800);
          paint(page);
        }), 100);
  History page(s, report);
  page.resize(1000, 800);
  paint(page);
  print("\"Next\"", medianMs(9, [&] {
          if (!page.nextButton()->isEnabled()) page.previousButton()->click();
          else page.nextButton()->click();
          paint(page);
        }), 100);
  print("narrowed to the most changed path", medianMs(9, [&] {
          s.setPath(QString());
          paint(page);
          s.setPath(index->rankedPaths.value(0));
          paint(page);
        }) / 2, 100);
  if (!renamed.isEmpty())
    print("narrowed to a rename source", medianMs(5, [&] {
            s.setPath(QString());
            paint(page);
            s.setPath(renamed);
            paint(page);
          }) / 2, 100);
  s.setPath(QString());
  paint(page);
  print("a commit opened", medianMs(9, [&] {
          const QModelIndex top = page.model()->index(0, 0);
          page.list()->setExpanded(top, !page.list()->isExpanded(top));
          paint(page);
        }), 16);

  const std::string folder = QDir::tempPath().toStdString() + "/vistrel-bench-long-file";
  if (!QDir(QString::fromStdString(folder)).exists()) makeLongFileRepository(folder, 600, 10000);
  const Report longReport = fetch({"overview", QString::fromStdString(folder), ""});
  Store l;
  l.setIndex(std::make_shared<const Index>(longReport));
  l.setReport(longReport);
  l.setPath(QString::fromLatin1(kLongFile));
  auto blame = std::make_unique<BlameExplorer>(l, longReport);
  blame->resize(1000, 800);
  blame->show();
  QElapsedTimer waited;
  waited.start();
  while (blame->busy() && waited.elapsed() < 120000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  std::printf("blame of %s: %lld lines\n", kLongFile, qlonglong(blame->lines().size()));
  print("blame first paint after the answer", medianMs(5, [&] {
          blame->filterField()->setText(QStringLiteral("x"));
          blame->filterField()->setText(QString());
          paint(*blame);
        }), 100);
  print("a filter keystroke", medianMs(9, [&] {
          blame->filterField()->setText(blame->filterField()->text().isEmpty() ? QStringLiteral("edited") : QString());
          paint(*blame);
        }), 16);
  blame->filterField()->setText(QString());
  QScrollBar* bar = blame->list()->verticalScrollBar();
  print("a scroll frame", medianMs(15, [&] {
          bar->setValue((bar->value() + 600) % std::max(1, bar->maximum()));
          paint(*blame);
        }), 16);
  return 0;
}
