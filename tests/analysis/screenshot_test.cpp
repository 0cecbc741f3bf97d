// Screenshots of the pages of this folder over the demo repository, light
// and dark, one row per page and state.

#include <QObject>

#include "support/page_shots.h"

class AnalysisShots : public QObject {
  Q_OBJECT

  const QList<ShotRow> rows_ = {
      {PageId::Overview},
      {PageId::Hotspots},
      {PageId::ChangeCoupling},
      {PageId::ChangeAdvisor},
      {PageId::FileTimeline},
      {PageId::CodeOwnership},
  };

 private slots:
  void shots_data() { addShotRows(rows_); }
  void shots() { takeShot(rows_); }
  void cleanupTestCase() { closeShotWindows(); }
};

QTEST_MAIN(AnalysisShots)
#include "screenshot_test.moc"
