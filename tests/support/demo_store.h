#pragma once
// A Store over the demo repository, for page tests: the engine beside the
// build, the demo loaded once per test program and waited for.

#include <QTest>

#include "core/runner.h"
#include "core/store.h"

// Loads the repository at `root` (the demo for none) into `s` and waits for
// the report and its first scan.
inline bool loadRepo(Store& s, const QString& root, int timeout = 60000) {
  setEnginePath(QStringLiteral(TESSARY_PATH));
  const QUuid before = s.scanID();
  s.load(root);
  return QTest::qWaitFor([&] { return s.report() && s.status().isEmpty() && s.scanID() != before; }, timeout);
}

// Loads the demo into `s` and waits for the report and its first scan.
inline bool loadDemo(Store& s, int timeout = 60000) { return loadRepo(s, QString(), timeout); }

// Waits for the source sheet's text after Store::show.
inline bool waitForDetail(Store& s, int timeout = 30000) {
  return QTest::qWaitFor([&] { return s.detail() != QStringLiteral("Loading…"); }, timeout);
}
