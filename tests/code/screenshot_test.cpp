// Screenshots of the pages of this folder over the demo repository, light
// and dark, one row per page and state.

#include <QObject>

#include <QTreeView>

#include "code/history_list.h"
#include "support/page_shots.h"

class CodeShots : public QObject {
  Q_OBJECT

  const QList<ShotRow> rows_ = {
      {PageId::Contributors},
      {PageId::CommitHistory, u"tip-open"_qs,
       [](Page& page, Store&) {
         auto& history = static_cast<History&>(page);
         history.list()->expand(history.model()->index(0, 0));
       }},
      {PageId::CommitHistory, u"readme"_qs, [](Page&, Store& s) { s.setPath(u"README.md"_qs); }},
      {PageId::Search},
      {PageId::Compare},
      {PageId::BlameExplorer},
  };

 private slots:
  void shots_data() { addShotRows(rows_); }
  void shots() { takeShot(rows_); }
  void cleanupTestCase() { closeShotWindows(); }
};

QTEST_MAIN(CodeShots)
#include "screenshot_test.moc"
