// The inspector on the demo repository: the root, a folder and files, the
// rows each shows, its buttons, browsing and the files changed together.

#include <QClipboard>
#include <QGuiApplication>
#include <QListView>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "support/pinned.h"
#include "analysis/inspector.h"
#include "analysis/pairs.h"
#include "core/pages.h"
#include "support/demo_store.h"
#include "support/git_repo.h"
#include "support/shown_texts.h"

namespace {

// Keeps texts such as "1,543" and "78.0%" in the form the tests expect.
const Pinned pinned("UTC", "en_US.UTF-8");

const QString duzez = QStringLiteral("Sources/Duzez.swift");

// Whether `texts` holds `want` in this order, not necessarily side by side.
bool inOrder(const QStringList& texts, const QStringList& want) {
  // `at` is where the next search starts. Moving it past each match makes a text wanted twice
  // occur twice. In {"Files", "5", "Lines"}, wanting "Files" then "Lines" matches at 0 and 2;
  // wanting "Lines" then "Files" starts the second search at 3 and fails.
  qsizetype at = 0;
  for (const QString& text : want) {
    at = texts.indexOf(text, at);
    if (at < 0) return false;
    ++at;
  }
  return true;
}

}  // namespace

// The store is loaded once and shared, while init() and cleanup() give each test its own panel.
// Most tests choose a path in the store, let events run, and compare the texts the panel then
// shows; clicks are checked by what they change in the store.
class InspectorTest : public QObject {
  Q_OBJECT

  Store s_;
  // Declared after the store it was built on, so it is destroyed before it.
  std::unique_ptr<Inspector> view_;

  // Processes events before reading the texts, so that updates the panel has queued are in them.
  QStringList select(const QString& path) {
    s_.setPath(path);
    QCoreApplication::processEvents();
    return shownTexts(view_.get());
  }

  // Searches the current panel on each call and matches the full text. Callers click the result
  // unchecked, so the button must exist for the selected path.
  QAbstractButton* button(const QString& text) const { return childWithText(view_.get(), text); }

 private slots:
  void initTestCase() { QVERIFY(loadDemo(s_)); }

  // Resets the page, which actions() changes, but not the path: each test selects its own. The
  // panel is shown at a fixed size so that rows have a place to be clicked.
  void init() {
    s_.setPage(0);
    view_ = std::make_unique<Inspector>(s_, *s_.report());
    view_->resize(320, 900);
    view_->show();
  }
  void cleanup() { view_.reset(); }

  // QtTest calls this after initTestCase(), so the report is loaded. The root's name and path are
  // read from it, since they depend on where the demo repository lies.
  void folders_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("listed");
    const QString root = QFileInfo(s_.report()->Root).fileName();
    QTest::newRow("root") << "" << QStringList{"Repository", root, s_.report()->Root, "Files", "17", "Lines", "1,543", "Browse files"} << 17;
    QTest::newRow("web/") << "web/" << QStringList{"Selection", "web", "web/", "Files", "5", "Lines", "381"} << 5;
  }
  void folders() {
    QFETCH(QString, path);
    QFETCH(QStringList, texts);
    QFETCH(int, listed);
    const QStringList shown = select(path);
    QVERIFY2(inOrder(shown, texts), qPrintable(shown.join(" | ")));
    // "Commits" appears for files, so its absence shows that this is the folder's view.
    QVERIFY(!shown.contains(QStringLiteral("Commits")));
    QCOMPARE(view_->browser()->model()->rowCount(), listed);
  }

  void browsing() {
    select(QStringLiteral("web/"));
    // Closed beforehand, so that the check after the click proves the row opened it again.
    s_.setInspector(false);
    QListView* list = view_->browser();
    const QModelIndex second = list->model()->index(1, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
    QCOMPARE(s_.path(), second.data().toString());
    QVERIFY(s_.inspector());
    // The store's path is compared right after the click; the panel gets a turn of the event loop
    // before its texts are read.
    QCoreApplication::processEvents();
    QVERIFY(shownTexts(view_.get()).contains(QStringLiteral("Commits")));
  }

  // `texts` must appear in this order with others allowed between them, while `absent` lists whole
  // texts. "Files" in `absent` is therefore not met by the button "Show in File Manager".
  void files_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("Sources/Duzez.swift")
        << duzez
        << QStringList{"Selection", "Duzez.swift", duzez, "Swift", "5328 B", "Lines", "148",
                       "Blame at tip", "View Source at Tip", "Show in File Manager", "Commits", "59",
                       "Contributors", "3", "+4698 ", "\u22124550", "Top share", "78.0%",
                       "Mara Lind <dev0@duzez.example>", "Copy Path", "Timeline", "History",
                       "Open in Time Machine", "Recent changes", "Frequently changed together"}
        << QStringList{"Files", "Browse files"};
    QTest::newRow("docs/Guide.md") << "docs/Guide.md" << QStringList{"Top share", "33.3%", "Shared lead"}
                                   << QStringList{};
    QTest::newRow("icon.bin") << "icon.bin" << QStringList{"BIN", "4 B", "Lines", "\u2014"} << QStringList{};
    // A file that left the tip keeps its history and "Copy Path" but loses what needs the tip:
    // blame, the file manager, lines and share.
    QTest::newRow("archived.txt") << "archived.txt" << QStringList{"Commits", "2", "Copy Path"}
                                  << QStringList{"Blame at tip", "Show in File Manager", "Top share", "Lines"};
  }
  void files() {
    QFETCH(QString, path);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, absent);
    const QStringList shown = select(path);
    QVERIFY2(inOrder(shown, texts), qPrintable(shown.join(" | ")));
    for (const QString& text : absent) QVERIFY2(!shown.contains(text), qPrintable(text));
  }

  void together() {
    select(duzez);
    Pairs* pairs = view_->pairs();
    QVERIFY(pairs);
    // Both conditions are needed: not loading alone could be true before the work starts, or with
    // a result for another selection. The key ties the result to the store's current state.
    QVERIFY(QTest::qWaitFor([&] { return !pairs->loading() && pairs->jobs().key() == pairsKey(s_); }));
    QAbstractItemModel* rows = pairs->list()->model();
    QCOMPARE(rows->rowCount(), 5);
    QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Sources/DuzezTests.swift"));
    for (int row = 1; row < 5; ++row)
      QVERIFY(rows->index(row, 0).data(Qt::UserRole).toString().startsWith(QStringLiteral("7 shared")));
    // Choosing a row turns the panel to that file.
    QListView* list = pairs->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rows->index(0, 0)).center());
    QCOMPARE(s_.path(), QStringLiteral("Sources/DuzezTests.swift"));
    QCoreApplication::processEvents();
    QVERIFY(shownTexts(view_.get()).contains(QStringLiteral("DuzezTests.swift")));
    // The same Pairs object serves the next file; it is not rebuilt when the path changes.
    QCOMPARE(view_->pairs(), pairs);
    // A folder has no pairs.
    select(QStringLiteral("web/"));
    QVERIFY(!view_->pairs());
  }

  // A recent change whose message holds "&" shows it and makes no mnemonic.
  void ampersandMessage() {
    // Declared first, so the directory is removed last, after the panel and the store that use the
    // repository in it.
    QTemporaryDir dir;
    const QString repo = dir.path() + QStringLiteral("/repo");
    QVERIFY(makeOneCommit(repo, QStringLiteral("a.txt"), QStringLiteral("Fix A&B")));
    Store own;
    QVERIFY(loadRepo(own, repo, 60000));
    own.setPath(QStringLiteral("a.txt"));
    Inspector view(own, *own.report());
    QCoreApplication::processEvents();
    QAbstractButton* change = nullptr;
    // Searched by tool tip, which holds the raw message. The button's text must differ from it,
    // since a bare "&" before "B" would make Alt+B a shortcut.
    for (QAbstractButton* b : view.findChildren<QAbstractButton*>())
      if (b->toolTip() == QStringLiteral("Fix A&B")) change = b;
    QVERIFY(change);
    QCOMPARE(QKeySequence::mnemonic(change->text()), QKeySequence());
    change->click();
    // The title takes the message itself, not the form prepared for the button.
    QCOMPARE(own.title(), QStringLiteral("Fix A&B"));
  }

  // One sequence on a single file: each click is judged by the store's state, and later steps
  // start from the page the earlier ones left.
  void actions() {
    select(duzez);
    button(QStringLiteral("Open in Time Machine"))->click();
    QCOMPARE(s_.step(), 136);
    QCOMPARE(s_.page(), pageIndex(PageId::TimeMachine));

    // A revision left over from earlier blame; the button must clear it, as the empty one stands
    // for the tip.
    s_.blameRevision = QStringLiteral("abc");
    button(QStringLiteral("Blame at tip"))->click();
    QCOMPARE(s_.blameRevision, QString());
    QCOMPARE(s_.page(), pageIndex(PageId::BlameExplorer));

    // These three only change the page, so one loop covers them.
    for (const auto& [text, page] : {std::pair{"Timeline", PageId::FileTimeline},
                                     std::pair{"History", PageId::CommitHistory},
                                     std::pair{"Frequently changed together", PageId::ChangeCoupling}}) {
      button(QString::fromUtf8(text))->click();
      QCOMPARE(s_.page(), pageIndex(page));
    }

    button(QStringLiteral("Copy Path"))->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), duzez);

    button(QStringLiteral("View Source at Tip"))->click();
    QCOMPARE(s_.title(), duzez);
    // The title is set at once, but the detail is waited for before its kind is checked. Source
    // text is not a patch; the commit opened below is.
    QVERIFY(waitForDetail(s_));
    QVERIFY(!s_.isPatch());

    const Stats stats = s_.index()->stats.value(duzez);
    button(stats.commits.first()->Message)->click();
    QCOMPARE(s_.title(), stats.commits.first()->Message);
    QVERIFY(s_.isPatch());
  }

  // At the column's narrowest the small buttons wrap instead of running past
  // the edge, and every button stays whole inside the column.
  void narrowestColumnShowsEveryButtonWhole() {
    view_->resize(220, 900);
    select(duzez);
    QCoreApplication::processEvents();
    // The viewport leaves out the scroll bars, so a button reaching under one would count as cut
    // off.
    const QWidget* content = view_->findChild<QScrollArea*>()->viewport();
    for (const char* text : {"Blame at tip", "View Source at Tip", "Show in File Manager", "Copy Path",
                             "Timeline", "History", "Open in Time Machine"}) {
      const QAbstractButton* b = button(QString::fromUtf8(text));
      // Moves the button's rectangle into the viewport's coordinates, as its own position is
      // relative to its parent.
      const QRect at(b->mapTo(content, QPoint(0, 0)), b->size());
      QVERIFY2(content->rect().contains(at), qPrintable(b->text()));
      // A button can fit the column by being squeezed; comparing with the size hint catches that.
      QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
    }
    // "History" below "Copy Path" proves that the row wrapped.
    QVERIFY(button(QStringLiteral("History"))->y() > button(QStringLiteral("Copy Path"))->y());
  }
};

QTEST_MAIN(InspectorTest)
#include "inspector_test.moc"
