// The dependency page's pure work: key order, the module it starts on, the
// search filter, the Cycles menu's entries and the node rows' texts.

#include <QAbstractItemModelTester>
#include <QTest>

#include "architecture/dependencies_model.h"

namespace {

// Checks the functions behind the dependency page on small graphs written out as key, files,
// imports and cycle number. Only imports are given; the builder adds the importing key to the
// Users of each imported node, so both directions agree. An imported key without an entry of its
// own still gets a node, because the lookup creates it. Most tests first sort the keys with
// graphKeys and pass them on with the graph, as the other functions take both.
ModuleGraph graphOf(const QList<std::tuple<QString, QStringList, QStringList, qint64>>& nodes) {
  ModuleGraph graph;
  for (const auto& [key, files, imports, cycle] : nodes) {
    ModuleNode& node = graph.Nodes[key];
    node.Files = files;
    node.Imports = imports;
    node.Cycle = cycle;
    for (const QString& imported : imports) graph.Nodes[imported].Users.append(key);
  }
  return graph;
}

}  // namespace

// Each slot builds its own graphs, so no state passes between them.
class DependenciesModelTest : public QObject {
  Q_OBJECT

 private slots:
  void keysInCharacterCodeOrder() {
    const GraphKeys found = graphKeys(graphOf({{"b", {"b/1.go"}, {}, 0},
                                               {"\U0001F600", {"x.go"}, {}, 0},
                                               {"\uFF5E", {"y.go"}, {}, 0},
                                               {"a", {"a/1.go", "a/2.go"}, {}, 0}}));
    // U+FF5E comes before U+1F600 by code point. Comparing UTF-16 units would swap them, since the
    // emoji starts with the surrogate D83D.
    QCOMPARE(found.keys, QStringList({"a", "b", "\uFF5E", "\U0001F600"}));
    QCOMPARE(found.mapping.value("a/2.go"), QStringLiteral("a"));
  }

  void startingModule_data() {
    QTest::addColumn<ModuleGraph>("graph");
    QTest::addColumn<QString>("start");
    // The cycle wins although "a" comes earlier and has an import.
    QTest::newRow("first in a cycle")
        << graphOf({{"a", {"a.go"}, {"b"}, 0}, {"b", {"b.go"}, {}, 0}, {"c", {"c.go"}, {}, 2}}) << "c";
    // Both "b" and "c" import "a"; the earlier key is taken.
    QTest::newRow("first that imports")
        << graphOf({{"a", {"a.go"}, {}, 0}, {"b", {"b.go"}, {"a"}, 0}, {"c", {"c.go"}, {"a"}, 0}}) << "b";
    QTest::newRow("first key") << graphOf({{"b", {"b.go"}, {}, 0}, {"a", {"a.go"}, {}, 0}}) << "a";
    QTest::newRow("no modules") << ModuleGraph() << "";
  }
  void startingModule() {
    QFETCH(ModuleGraph, graph);
    QFETCH(QString, start);
    // The slot has the same name as the function and hides it, so the call needs the global scope.
    QCOMPARE(::startingModule(graphKeys(graph).keys, graph), start);
  }

  void search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("empty lists all") << "" << QStringList{"api/", "web/app.ts"};
    // The match is in the file "api/handler.go", but the result is the key of its module.
    QTest::newRow("a file's path, any case") << "HANDLER" << QStringList{"api/"};
    QTest::newRow("a key") << "web" << QStringList{"web/app.ts"};
    QTest::newRow("nothing") << "zzz" << QStringList{};
  }
  void search() {
    QFETCH(QString, text);
    QFETCH(QStringList, keys);
    const ModuleGraph graph = graphOf({{"api/", {"api/handler.go"}, {}, 0}, {"web/app.ts", {"web/app.ts"}, {}, 0}});
    QCOMPARE(searchKeys(graphKeys(graph).keys, graph, text), keys);
  }

  void cyclesMenuAndRows() {
    const ModuleGraph graph = graphOf({{"m/b", {"b.go"}, {"m/a"}, 3}, {"m/a", {"a.go"}, {"m/b"}, 3}, {"x", {"x.go"}, {"m/a"}, 0}});
    const QStringList keys = graphKeys(graph).keys;
    const auto entries = cycleEntries(keys, graph);
    // "x" imports a member of the cycle but has cycle number 0 itself, so it gets no entry.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].second, QStringLiteral("#3  m/a"));
    QCOMPARE(entries[1].first, QStringLiteral("m/b"));

    NodeListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // "gone" has no node in the graph: it keeps its row, the fourth, with an empty count text.
    model.setNodes(keys + QStringList{"gone"}, std::make_shared<const ModuleGraph>(graph));
    QCOMPARE(model.rowCount(), 4);
    // "m/b" and "x" import "m/a", which itself imports only "m/b".
    QCOMPARE(model.index(0).data(NodeListModel::CountsRole).toString(), QStringLiteral("2 in  ·  1 out"));
    QCOMPARE(model.index(0).data(NodeListModel::CycleRole).toLongLong(), 3);
    QCOMPARE(model.index(3).data(NodeListModel::CountsRole).toString(), QString());
  }
};

QTEST_GUILESS_MAIN(DependenciesModelTest)
#include "dependencies_model_test.moc"
