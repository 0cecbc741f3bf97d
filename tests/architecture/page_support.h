#pragma once
// What this folder's page tests share: waiting for a page to settle, a
// report whose graph request fails, and shots of a widget light and dark.

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QWidget>

#include "core/presentation.h"
#include "core/records.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/page.h"

inline bool settle(Page& page) {
  QSignalSpy spy(&page, &Page::settled);
  return page.isSettled() || spy.wait(60000);
}

// A report of a folder that is no repository: every engine request for it fails.
inline Report unreachableReport() {
  Report report;
  report.Root = QDir::tempPath() + QStringLiteral("/no-such-repository-here");
  report.Tip = QString(40, QLatin1Char('a'));
  return report;
}

// Saves `widget` as build/screenshots/<name>-light.png and -dark.png, under
// the application palette (windows such as sheets take no parent's palette);
// `prepare` runs before each shot. Leaves the light palette in place.
template <class Prepare>
bool shootLightAndDark(QWidget& widget, const QString& name, Prepare prepare) {
  QDir().mkpath(QStringLiteral(SCREENSHOT_DIR));
  bool saved = true;
  for (const bool dark : {false, true}) {
    QApplication::setPalette(paletteFor(dark, dark ? Color::iris() : systemColor(SystemColor::Indigo)));
    prepare();
    for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
    saved = widget.grab().save(QStringLiteral(SCREENSHOT_DIR "/%1-%2.png")
                                   .arg(name, dark ? QStringLiteral("dark") : QStringLiteral("light"))) &&
            saved;
  }
  QApplication::setPalette(paletteFor(false, systemColor(SystemColor::Indigo)));
  return saved;
}
inline bool shootLightAndDark(QWidget& widget, const QString& name) {
  return shootLightAndDark(widget, name, [] {});
}
