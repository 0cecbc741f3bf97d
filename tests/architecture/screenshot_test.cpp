// Screenshots of the pages of this folder over the demo repository, light
// and dark, one row per page and state.

#include <QObject>

#include "support/page_shots.h"

class ArchitectureShots : public QObject {
  Q_OBJECT

  const QList<ShotRow> rows_ = {
      {PageId::DependencyGraph},
      {PageId::ArchitectureInsights},
  };

 private slots:
  void shots_data() { addShotRows(rows_); }
  void shots() { takeShot(rows_); }
  void cleanupTestCase() { closeShotWindows(); }
};

QTEST_MAIN(ArchitectureShots)
#include "screenshot_test.moc"
