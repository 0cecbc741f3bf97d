// The dependency graph page's work on an in-memory graph of 50,000 modules
// (a chain, each module importing the next, with small cycles): the mapping
// with the sorted keys, the importers of the chain's far end, a one-letter
// search and the all-nodes model, each under 100 ms; then the canvas of a
// module with 10,000 importers: its layout and the paint of one viewport,
// each under 16 ms.
#include "../page_bench.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

#include "architecture/dependencies_model.h"
#include "architecture/dependency_canvas.h"

namespace {

constexpr int kModules = 50000;

QString key(int i) { return QStringLiteral("pkg/m%1").arg(i, 5, 10, QLatin1Char('0')); }

// Module i imports i + 1; every 100th module also imports its predecessor.
ModuleGraph chain() {
  ModuleGraph graph;
  for (int i = 0; i < kModules; ++i) {
    ModuleNode& node = graph.Nodes[key(i)];
    node.Files = {key(i) + QStringLiteral("/main.go"), key(i) + QStringLiteral("/util.go")};
    if (i + 1 < kModules) node.Imports.append(key(i + 1));
    if (i > 0) node.Users.append(key(i - 1));
    if (i % 100 == 1) {
      node.Imports.prepend(key(i - 1));
      graph.Nodes[key(i - 1)].Users.append(key(i));
      node.Cycle = graph.Nodes[key(i - 1)].Cycle = i / 100 + 1;
    }
  }
  return graph;
}

}  // namespace

int main(int argc, char** argv) {
  quietOffscreen();
  QApplication app(argc, argv);
  const auto graph = std::make_shared<const ModuleGraph>(chain());

  GraphKeys keys;
  print("mapping and sorted keys of 50,000 modules", timed([&] { keys = graphKeys(*graph); }, 5), 100);
  QStringList impact;
  print("impacted() from the chain's far end", timed([&] { impact = graph->impacted(key(kModules - 1)); }, 5), 100);
  std::printf("  %lld importers\n", (long long)impact.size());
  QStringList found;
  print("search for one letter (\"m\")", timed([&] { found = searchKeys(keys.keys, *graph, QStringLiteral("m")); }, 5),
        100);
  NodeListModel model;
  print("all-nodes model with every row's texts", timed([&] {
          model.setNodes(keys.keys, graph);
          for (int row = 0; row < model.rowCount(); ++row) (void)model.index(row).data(NodeListModel::CountsRole);
        }, 5),
        100);

  auto wide = std::make_shared<ModuleGraph>();
  ModuleNode& hub = wide->Nodes[QStringLiteral("hub")];
  hub.Files = {QStringLiteral("hub/main.go")};
  for (int i = 0; i < 10000; ++i) {
    hub.Users.append(key(i));
    wide->Nodes[key(i)] = ModuleNode{{key(i) + QStringLiteral("/main.go")}, {QStringLiteral("hub")}, {}, 0};
  }
  const std::shared_ptr<const ModuleGraph> shared = wide;
  DependencyCanvas canvas;
  canvas.resize(900, 600);
  print("canvas layout for 10,000 importers", timed([&] { canvas.setModule(QStringLiteral("hub"), shared); }, 9), 16);
  QImage image(900, 600, QImage::Format_ARGB32_Premultiplied);
  const QRect viewport(0, canvas.areaHeight() / 2 - 300, 900, 600);  // around the centre card
  print("paint of one 900 x 600 viewport", timed([&] {
          QPainter painter(&image);
          canvas.render(&painter, QPoint(), QRegion(viewport));
        }, 9),
        16);
  return 0;
}
