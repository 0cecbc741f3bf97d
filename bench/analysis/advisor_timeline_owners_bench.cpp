// The change advisor, the file timeline and the ownership page over the
// generator's 80,000-commit history (20,000 files), offscreen, medians of
// several runs: the ownership page built and painted, a query keystroke, a
// row expanded; the advisor painted with 1,000 suggestions and its evidence
// sheet opened; the timeline of a 10,000-revision file painted once its
// answer is in, and a pointer move over its chart.
// Usage: advisor_timeline_owners_bench [commits] [work folder]
#include "../long_file.h"
#include "../page_bench.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTest>
#include <QTreeView>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "analysis/advisor_page.h"
#include "analysis/evidence_sheet.h"
#include "analysis/file_timeline.h"
#include "analysis/owners.h"
#include "analysis/timeline_chart.h"
#include "core/coupling.h"
#include "core/period.h"

int main(int argc, char** argv) {
  quietOffscreen();
  QApplication app(argc, argv);
  Store s;
  openBenchRepository(s, argc, argv);
  const Report& r = *s.report();
  std::printf("report: %lld commits, %lld files\n", qlonglong(r.Commits.size()), qlonglong(r.Files.size()));

  // Ownership.
  print("  of which the directory's rows and totals", timed([&] { ownedDirectory(s.index()->ownership, QString()); }),
        100);
  print("  of which the folders", timed([&] { Owners::folders(r.Files); }), 100);
  std::unique_ptr<Owners> owners;
  print("ownership built and painted", timed([&] {
          owners = std::make_unique<Owners>(s, r);
          owners->resize(1100, 900);
          owners->show();
          owners->grab();
        }),
        100);
  QLineEdit* field = owners->findChild<QLineEdit*>();
  int key = 0;
  print("ownership query keystroke, painted", timed([&] {
          QTest::keyClick(field, char('a' + key++ % 26));
          owners->list()->viewport()->grab();
        }, 21, [&] {
          if (field->text().size() > 2) {
            field->clear();
            owners->setQuery(QString());
          }
        }),
        50);
  owners->setQuery(QString());
  int row = 0;
  print("ownership row expanded, painted", timed([&] {
          owners->list()->expand(owners->model()->index(row++, 0));
          owners->list()->viewport()->grab();
        }, 21),
        16);
  owners.reset();

  // The advisor with 1,000 suggestions of the report's own paths.
  // The busiest path's real partners first, so the evidence sheet has commits to list.
  QList<Suggestion> suggestions;
  const QString source = s.index()->rankedPaths.first();
  const qint64 total = s.index()->stats.value(source).count();
  QSet<QString> taken{source};
  for (const Coupled& row : related(source, *s.index(), 1, 50, false, distantPast())) {
    if (suggestions.size() == 1000) break;
    suggestions.append({row.path, source, row.shared, total});
    taken.insert(row.path);
  }
  for (const QString& path : s.index()->rankedPaths) {
    if (suggestions.size() == 1000) break;
    if (!taken.contains(path)) suggestions.append({path, source, 1, total});
  }
  s.setDirty({QStringLiteral(" M ") + source});
  s.setCandidates(suggestions);
  s.setScanDate(QDateTime::currentDateTime());
  std::unique_ptr<Advisor> advisor;
  print("advisor with 1,000 suggestions built and painted", timed([&] {
          advisor = std::make_unique<Advisor>(s, r);
          advisor->resize(1100, 900);
          advisor->show();
          advisor->grab();
        }),
        100);
  print("evidence sheet opened and painted", timed([&] {
          advisor->setEvidence(suggestions.first());
          advisor->sheet()->grab();
        }, 9, [&] {
          advisor->setEvidence(std::nullopt);
          QApplication::processEvents();
        }),
        100);
  std::printf("  (%lld evidence commits)\n",
              qlonglong(evidenceCommits(r.Commits, suggestions.first(), s.cutoff()).size()));
  advisor.reset();

  // The timeline of a 10,000-revision file in its own repository.
  const std::string longRoot =
      (std::filesystem::path(r.Root.toStdString()).parent_path() / "long-file-30000").string();
  if (!std::filesystem::exists(longRoot)) makeLongFileRepository(longRoot, 30000, 2000);
  Store t;
  {
    const Report report = fetch({"overview", QString::fromStdString(longRoot), ""});
    t.setIndex(std::make_shared<const Index>(report));
    t.setReport(report);
  }
  const QString longFile = QString::fromUtf8(kLongFile);
  t.setPath(longFile);
  const Report answer = fetch({"timeline", t.report()->Root, t.report()->Tip, longFile});
  std::unique_ptr<FileTimeline> timeline;
  print("timeline painted after the engine's answer", timed([&] {
          timeline->apply(answer);
          timeline->grab();
        }, 9, [&] {
          timeline = std::make_unique<FileTimeline>(t, *t.report());
          timeline->jobs().cancel();  // the answer is the one fetched above
          timeline->resize(1100, 900);
          timeline->show();
          QApplication::processEvents();
        }),
        100);
  std::printf("  (%lld revisions)\n", qlonglong(timeline->rows().size()));
  TimelineChart* chart = timeline->chart();
  int x = 0;
  print("timeline chart pointer move, painted", timed([&] {
          const QPointF at(20 + (x++ * 37) % std::max(1, chart->width() - 80), chart->height() / 2);
          QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
          QApplication::sendEvent(chart, &move);
          timeline->grab();
        }, 21),
        16);
  return 0;
}
