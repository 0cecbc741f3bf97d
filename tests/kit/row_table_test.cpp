// The shared table model of the table pages under Qt's model checker, empty,
// filled and replaced, with its header, alignment and sort role.

#include <QAbstractItemModelTester>
#include <QSortFilterProxyModel>
#include <QTest>

#include "core/row_table.h"

namespace {

// Fills a two-column RowTable with small rows and reads it back as a view would, by index, role
// and header. A column is a title and a function for the shown value, with an alignment and a sort
// key where needed. setRows() replaces the whole content, and the model can be emptied and filled
// again.
struct Row {
  QString path;
  qint64 changes = 0;
};

class Rows : public RowTable<Row> {
 public:
  Rows()
      : RowTable<Row>({{QStringLiteral("Path"), [](const Row& r) { return QVariant(r.path); }},
                       {QStringLiteral("Changes"), [](const Row& r) { return QVariant(QString::number(r.changes)); },
                        Qt::AlignRight | Qt::AlignVCenter, [](const Row& r) { return QVariant(r.changes); }}}) {}
};

}  // namespace

class RowTableTest : public QObject {
  Q_OBJECT

 private slots:
  void passesTheModelChecker() {
    Rows model;
    // Attached while the model is empty, so each setRows() below is checked as it happens.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 2);
    model.setRows({{"b.txt", 9}, {"a.txt", 10}, {"c.txt", 2}});
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), "Changes");
    QCOMPARE(model.index(1, 0).data().toString(), "a.txt");
    QCOMPARE(model.index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // A table has no rows below its cells, so a valid parent gives no index and a count of 0.
    QVERIFY(!model.index(0, 0, model.index(0, 0)).isValid());
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    model.setRows({{"d.txt", 1}});
    QCOMPARE(model.rowAt(0).path, "d.txt");
    model.setRows({});
    QCOMPARE(model.rowCount(), 0);
  }

  // Numbers sort by value through a proxy, not by their text ("10" after "9").
  void sortsByTheSortKey() {
    Rows model;
    model.setRows({{"b.txt", 9}, {"a.txt", 10}, {"c.txt", 2}});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setSortRole(Rows::SortRole);
    // By value 10, 9, 2 gives a, b, c. As text "9", "2", "10" would give b, c, a.
    proxy.sort(1, Qt::DescendingOrder);
    QStringList order;
    for (int row = 0; row < proxy.rowCount(); ++row) order << proxy.index(row, 0).data().toString();
    QCOMPARE(order, QStringList({"a.txt", "b.txt", "c.txt"}));
  }
};

QTEST_MAIN(RowTableTest)
#include "row_table_test.moc"
