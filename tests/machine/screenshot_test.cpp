// Screenshots of the pages of this folder over the demo repository, light
// and dark, one row per page and state.

#include <QObject>

#include "support/page_shots.h"

class MachineShots : public QObject {
  Q_OBJECT

  const QList<ShotRow> rows_ = {
      {PageId::CodeMap},
      {PageId::TimeMachine},
  };

 private slots:
  void shots_data() { addShotRows(rows_); }
  void shots() { takeShot(rows_); }
  void cleanupTestCase() { closeShotWindows(); }
};

QTEST_MAIN(MachineShots)
#include "screenshot_test.moc"
