// The ownership page's rules without a window: folders, the directory's rows
// and top authors, the query and the activity filters, and the tree's texts.

#include <QAbstractItemModelTester>
#include <QTest>

#include "../core/records_build.h"
#include "analysis/owners_model.h"
#include "core/presentation.h"
#include "support/pinned.h"

namespace {

// Puts a small hand-made ownership table through the directory rows, the query and the filters,
// and then through the tree model that shows the result. Dates are counted back from a fixed
// moment, so no outcome depends on the clock. The free functions yield rows and a list of indexes
// into them, and the model is given both together. The constants build on one another, so their
// order in the file matters.
const Pinned pinned("UTC", "en_US.UTF-8");
const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000);
// 180 days of 86,400 seconds.
constexpr qint64 halfYear = 15'552'000;

// One file's ownership from (author, date) pairs.
Ownership owned(const QString& path, const QList<std::pair<QString, qint64>>& commits) {
  // Each pair becomes a commit that changes this one path. All commits carry the same id "c", so
  // only their number, authors and dates tell them apart.
  QList<Commit> list;
  for (const auto& [author, date] : commits) list.append(commit("c", date, {change(path)}, author));
  return Ownership(path, list);
}

// A second entry for the same path would replace the first. A hash keeps no order, so the row
// order expected below has to come from the code under test.
QHash<QString, Ownership> table(const QList<Ownership>& files) {
  QHash<QString, Ownership> hash;
  for (const Ownership& file : files) hash.insert(file.id, file);
  return hash;
}

// The indexes must come from this same directory's rows; they are not checked.
QStringList pathsOf(const OwnedDirectory& owned, const QList<int>& listed) {
  QStringList paths;
  for (int i : listed) paths.append(owned.rows[i].path);
  return paths;
}

const qint64 old = now.toSecsSinceEpoch() - halfYear;  // exactly at the cutoff
const qint64 recent = now.toSecsSinceEpoch() - 100;

// A share of 4/5, a tie, one author, a file without commits, an old file.
const QHash<QString, Ownership> sample = table({
    owned("a/four.txt", {{"Ann", recent}, {"Ann", recent}, {"Ann", recent}, {"Ann", recent}, {"Bob", recent}}),
    owned("a/b/tie.txt", {{"Bob", recent}, {"Cy", recent}}),
    owned("solo.txt", {{"Cy", old - 1}}),
    owned("at-cutoff.txt", {{"Cy", old}}),
    owned("untouched.txt", {}),
});

}  // namespace

// Slots share only constant data, so each can run alone.
class OwnersModelTest : public QObject {
  Q_OBJECT

 private slots:
  void folders() {
    // Each file adds all its parent folders: "a/b/c.txt" gives "a/" and "a/b/". Repeats appear
    // once, a top-level file adds none, and a doubled slash counts as one.
    QCOMPARE(ownerFolders({file("a/b/c.txt"), file("a/d.txt"), file("top.txt"), file("x//y/z")}),
             (QStringList{"a/", "a/b/", "x/", "x/y/"}));
  }

  void directoryRows() {
    const OwnedDirectory all = ownedDirectory(sample, QString());
    // Highest share first, equal shares by path: 100%, 100%, 80%, 50%, and 0% for the file without
    // commits.
    QCOMPARE(pathsOf(all, listedRows(all.rows, {}, OwnerFilter::all, now)),
             (QStringList{"at-cutoff.txt", "solo.txt", "a/four.txt", "a/b/tie.txt", "untouched.txt"}));
    QCOMPARE(all.authors, 3);
    const OwnedDirectory a = ownedDirectory(sample, "a/");
    // Files in subfolders count too, so "a/b/tie.txt" is the second row.
    QCOMPARE(a.rows.size(), 2);
    QCOMPARE(a.authors, 3);
    // A folder that holds no file gives an empty result and not an error.
    QCOMPARE(ownedDirectory(sample, "a/b/c/").authors, 0);
  }

  void listed_data() {
    QTest::addColumn<QString>("query");
    // Cast to OwnerFilter in listed(), so these rows depend on the enum's values: 0 lets every row
    // through, 1 tests the share, 2 the last activity.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("paths");
    // "a/four.txt" has exactly 4/5, so the bound itself is included.
    QTest::newRow("share at least 0.8")
        << "" << 1 << QStringList{"at-cutoff.txt", "solo.txt", "a/four.txt"};
    // "solo.txt" is one second older than the cutoff; "at-cutoff.txt" is right on it and stays
    // out.
    QTest::newRow("inactive: strictly before the cutoff") << "" << 2 << QStringList{"solo.txt"};
    QTest::newRow("query in a path, any case") << "TIE" << 0 << QStringList{"a/b/tie.txt"};
    // Any author of a file matches, not just the leading one: Bob made one of the five changes to
    // "a/four.txt".
    QTest::newRow("query in an author name") << "bo" << 0 << QStringList{"a/four.txt", "a/b/tie.txt"};
    QTest::newRow("spaces are a query") << " " << 0 << QStringList{};
    // "cy" alone would also match "at-cutoff.txt" and "a/b/tie.txt"; the filter leaves one.
    QTest::newRow("query and filter") << "cy" << 2 << QStringList{"solo.txt"};
  }
  void listed() {
    QFETCH(QString, query);
    QFETCH(int, filter);
    QFETCH(QStringList, paths);
    const OwnedDirectory all = ownedDirectory(sample, QString());
    QCOMPARE(pathsOf(all, listedRows(all.rows, query, OwnerFilter(filter), now)), paths);
  }

  // Equal totals go by name, so the fifth place is always the same author.
  void topAuthors() {
    QList<Ownership> files;
    for (const char* name : {"Eve", "Dan", "Fay", "Ann", "Cy", "Bob"}) files.append(owned(QString(name) + ".txt", {{name, 1}}));
    files.append(owned("more.txt", {{"Fay", 1}}));
    // From here the name hides the function owned(), so the files have to be built before this
    // line.
    const OwnedDirectory owned = ownedDirectory(table(files), QString());
    QStringList names;
    for (const AuthorTotal& author : owned.top) names.append(author.name);
    // Six authors compete for five places: Fay leads with two changes, the rest have one each, and
    // Eve drops out by name.
    QCOMPARE(names, (QStringList{"Fay", "Ann", "Bob", "Cy", "Dan"}));
    QCOMPARE(owned.authors, 6);
    // Two of seven changes.
    QCOMPARE(percent(owned.top.first().share), QStringLiteral("28.6%"));
  }

  void treeTexts() {
    OwnersModel model;
    // Attached before the model is filled, so the change of content is checked as well; a
    // violation fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto all = std::make_shared<const OwnedDirectory>(ownedDirectory(sample, QString()));
    model.show(all, listedRows(all->rows, {}, OwnerFilter::all, now));
    QCOMPARE(model.rowCount(), 5);
    // Row 2 in the order that directoryRows() checks.
    const QModelIndex four = model.index(2, 0);
    QCOMPARE(four.data(OwnersModel::PathRole).toString(), QStringLiteral("a/four.txt"));
    QCOMPARE(four.data(OwnersModel::CaptionRole).toString(), QStringLiteral("Ann"));
    QCOMPARE(four.data(OwnersModel::ShareRole).toString(), QStringLiteral("80.0%"));
    QCOMPARE(four.data(OwnersModel::ColorRole).value<QColor>(), ownerColor(QStringLiteral("Ann")));
    QCOMPARE(model.rowCount(four), 2);
    QCOMPARE(model.index(0, 0, four).data(OwnersModel::ChangesRole).toString(), QStringLiteral("4 / 5 changes"));
    QCOMPARE(model.index(1, 0, four).data().toString(), QStringLiteral("Bob"));

    const QModelIndex tie = model.index(3, 0);
    // With one change each there is no single leader, so the caption names nobody and the colour
    // is the one for no owner.
    QCOMPARE(tie.data(OwnersModel::CaptionRole).toString(), QStringLiteral("Shared lead"));
    QCOMPARE(tie.data(OwnersModel::ShareRole).toString(), QStringLiteral("50.0%"));
    QCOMPARE(tie.data(OwnersModel::ColorRole).value<QColor>(), ownerColor(std::nullopt));

    const QModelIndex untouched = model.index(4, 0);
    QCOMPARE(untouched.data(OwnersModel::CaptionRole).toString(), QStringLiteral("Unknown"));
    QCOMPARE(untouched.data(OwnersModel::DateRole).toString(), QStringLiteral("—"));
    // No commits means a total of zero, which must still give a share, and no author rows beneath.
    QCOMPARE(untouched.data(OwnersModel::ShareRole).toString(), QStringLiteral("0.0%"));
    QCOMPARE(model.rowCount(untouched), 0);
  }
};

QTEST_GUILESS_MAIN(OwnersModelTest)
#include "owners_model_test.moc"
