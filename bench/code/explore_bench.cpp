// The search, comparison and contributors pages on the generator's
// 80,000-commit report, offscreen: a keystroke in "File names" and in
// "Messages / SHA" to its paint; "grep", "deleted" and "search" at the tip,
// from Return to the painted hits; the revision picker's matching; the
// contributors' rows; the patch from the first timeline commit to the tip,
// its size and its rows split and unified. Targets: 100 ms a keystroke or a
// first paint, 16 ms a frame. Medians of several runs, printed, never asserted.
// Usage: explore_bench [commits] [work folder]
#include "../measure.h"
#include "../synthetic.h"
#include "../page_bench.h"

#include <QApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "code/authors_model.h"
#include "code/search_page.h"
#include "core/code_rows.h"
#include "core/matching.h"
#include "core/runner.h"
#include "core/store.h"

namespace {

// Return in an engine mode, until the hits are painted.
double engineSearch(Search& page, Store& s, SearchMode mode, const QString& text) {
  page.setMode(mode);
  s.setQuery(text);
  paint(page);
  const auto start = std::chrono::steady_clock::now();
  page.submit();
  QElapsedTimer waited;
  waited.start();
  while (page.busy() && waited.elapsed() < 300000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  paint(page);
  const double took = msSince(start);
  std::printf("  %lld hits for \"%s\"\n", qlonglong(page.hits().size()), qPrintable(text));
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Store s;
  const Report report = openBenchRepository(s, argc, argv);
  std::printf("report: %lld commits, %lld files\n", qlonglong(report.Commits.size()), qlonglong(report.Files.size()));
  const std::shared_ptr<const Index> index = s.index();

  Search page(s, report);
  page.resize(1000, 800);
  paint(page);
  const QStringList names = {QStringLiteral("s"), QStringLiteral("sr"), QStringLiteral("src"), QStringLiteral("sr")};
  int key = 0;
  print("\"File names\" keystroke to paint", medianMs(9, [&] {
          s.setQuery(names[key++ % names.size()]);
          paint(page);
        }), 100);
  page.setMode(SearchMode::Messages);
  const QStringList messages = {QStringLiteral("m"), QStringLiteral("me"), QStringLiteral("mer"), QStringLiteral("me")};
  print("\"Messages / SHA\" keystroke to paint", medianMs(9, [&] {
          s.setQuery(messages[key++ % messages.size()]);
          paint(page);
        }), 100);

  print("\"grep\" at the tip, end to end", engineSearch(page, s, SearchMode::CurrentCode, QStringLiteral("render(1")), 100);
  print("\"deleted\" at the tip, end to end", engineSearch(page, s, SearchMode::DeletedPaths, QStringLiteral("/")), 100);
  print("\"search\" at the tip, end to end", engineSearch(page, s, SearchMode::Changes, QStringLiteral("edited(7);")), 100);

  qsizetype matched = 0;
  print("revision matching", medianMs(9, [&] { matched = matchingRevisions(report.Commits, QStringLiteral("merge")).size(); }),
        100);
  std::printf("  %lld matches\n", qlonglong(matched));
  qsizetype authors = 0;
  print("contributors' rows", medianMs(5, [&] { authors = contributors(*index, QString()).size(); }), 100);
  std::printf("  %lld authors\n", qlonglong(authors));

  const QString first = report.Timeline.isEmpty() ? report.Tip : report.Timeline.first();
  QString patch;
  const double diff = medianMs(3, [&] {
    patch = fetch({"diff", report.Root, first, report.Tip}).Text;
  });
  print("first-to-tip diff from the engine", diff, 100);
  std::printf("  %s, %lld characters\n", megabytes(double(patch.toUtf8().size())).c_str(), qlonglong(patch.size()));
  qsizetype split = 0;
  qsizetype unified = 0;
  print("its rows, split", medianMs(5, [&] { split = codeRows(patch, true, true).size(); }), 100);
  print("its rows, unified", medianMs(5, [&] { unified = codeRows(patch, true, false).size(); }), 100);
  std::printf("  %lld rows split, %lld unified\n", qlonglong(split), qlonglong(unified));
  return 0;
}
