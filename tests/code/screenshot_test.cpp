// Screenshots of the pages of this folder over the demo repository, light
// and dark, one row per page and state.

#include <QObject>

#include "support/page_shots.h"

class CodeShots : public QObject {
  Q_OBJECT

  const QList<ShotRow> rows_ = {
      {PageId::Contributors},
      {PageId::CommitHistory},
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
