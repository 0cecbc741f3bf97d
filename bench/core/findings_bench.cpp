// The structural findings on the decoded overview of an 80,000-commit
// history from the generator, with an in-memory import graph of 50,000
// modules over its paths and more (imports between neighbours, small cycles), all
// time and the last 30 days. Target: under 200 ms each.
// Usage: findings_bench [commits] [work folder]
#include "../synthetic.h"
#include "../measure.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <vector>

#include "architecture/findings_model.h"
#include "core/decode.h"
#include "core/period.h"
#include "core/runner.h"

namespace {

constexpr int kModules = 50000;

// Every path of the report in one of 50,000 modules; module i imports i + 1
// and i + 7, and every 100th module also imports its predecessor (a cycle of two).
ModuleGraph graphOver(const Report& report) {
  QStringList paths;
  for (const File& file : report.Files) paths.append(file.Path);
  for (const Commit& commit : report.Commits)
    for (const Change& change : commit.Changes) paths.append(change.Path);
  paths.removeDuplicates();
  ModuleGraph graph;
  const auto id = [](int i) { return QStringLiteral("m%1").arg(i, 5, 10, QLatin1Char('0')); };
  for (qsizetype i = 0; i < paths.size(); ++i) graph.Nodes[id(int(i % kModules))].Files.append(paths[i]);
  // Modules beyond the history's paths hold files of their own.
  for (int i = int(paths.size()); i < kModules; ++i)
    graph.Nodes[id(i)].Files.append(QStringLiteral("gen/%1.go").arg(id(i)));
  const int count = int(graph.Nodes.size());
  qint64 cycle = 0;
  for (int i = 0; i < count; ++i) {
    ModuleNode& node = graph.Nodes[id(i)];
    for (const int to : {i + 1, i + 7})
      if (to < count) node.Imports.append(id(to));
    if (i % 100 == 1) {
      node.Imports.prepend(id(i - 1));
      node.Cycle = ++cycle;
      graph.Nodes[id(i - 1)].Cycle = cycle;
    }
  }
  graph.Components = cycle;
  return graph;
}

double milliseconds(const Report& report, const ModuleGraph& graph, const QDateTime& cutoff, Findings& out) {
  std::vector<double> times;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    out = Findings(report, graph, cutoff);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return median(times);
}

void print(const char* what, double ms, const Findings& found) {
  std::printf("%-30s %8.1f ms%s   rows", what, ms, ms < 200 ? "" : "  (over the 200 ms target)");
  for (const QList<Finding>& row : found.rows) std::printf(" %lld", (long long)row.size());
  std::printf(", %lld sampled%s\n", (long long)found.sample.size(), found.clipped ? ", clipped" : "");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString root = QString::fromStdString(benchRepository(argc, argv));
  const Report report = decodeReport(run({"overview", root, ""}));
  const ModuleGraph graph = graphOver(report);
  std::printf("%lld commits, %lld files, %lld modules\n", (long long)report.Commits.size(),
              (long long)report.Files.size(), (long long)graph.Nodes.size());

  Findings found;
  print("Findings, all time", milliseconds(report, graph, distantPast(), found), found);
  const qint64 newest = report.Commits.isEmpty() ? 0 : report.Commits.first().Date;
  const QDateTime month =
      QDateTime::fromSecsSinceEpoch(newest, Qt::LocalTime).date().addDays(-29).startOfDay(Qt::LocalTime);
  print("Findings, 30 days", milliseconds(report, graph, month, found), found);
  return 0;
}
