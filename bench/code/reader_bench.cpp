// The code reader over long texts: building the rows of a 2 MB source of
// 50,000 lines, of a 2 MB single line and of a 20,000-line patch (split and
// unified); highlighting one screen of rows; finding in them; and the
// reader's first paint and each frame while paging down (targets: first
// paint within 100 ms, a frame within 16 ms). Medians of several runs;
// printed, never checked.
// Usage: QT_QPA_PLATFORM=offscreen reader_bench
#include <QApplication>
#include <QScrollBar>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "../measure.h"
#include "../page_bench.h"
#include "core/highlight.h"
#include "core/reader_rows.h"
#include "kit/code_rows_view.h"
#include "core/settings.h"
#include "kit/code_viewer.h"

namespace {

// Each number is padded to five digits, so every line has the same 41 characters and the whole
// comes to 2,050,000. The padding also fixes how often a query occurs: "v0012" is in ten lines,
// v00120 to v00129.
QString source() {
  QString text;
  for (int i = 0; i < 50000; ++i)
    text += QStringLiteral("    let v%1 = run(\"x\", %1) // Note\n").arg(i, 5, 10, QLatin1Char('0'));
  return text;
}

// Appends 23 characters at a time until the size reaches 2,000,000, so it ends at 2,000,011,
// without a single line break.
QString singleLine() {
  QString text;
  while (text.size() < 2000000) text += QStringLiteral("token(\"x\", 42) + Other ");
  return text;
}

QString patch() {
  QString text = QStringLiteral("diff --git a/f.go b/f.go\n--- a/f.go\n+++ b/f.go\n");
  // A hunk is 20 lines: its header, 4 context, 6 removed, 6 added and 3 closing ones. With the
  // three file lines on top, 1,000 hunks make 20,003 lines. Starts advance by 20 as well: 1, 21,
  // 41.
  for (int hunk = 0; hunk < 1000; ++hunk) {
    text += QStringLiteral("@@ -%1,12 +%1,12 @@ func run()\n").arg(hunk * 20 + 1);
    for (int i = 0; i < 4; ++i) text += QStringLiteral(" \tcontext := line(%1)\n").arg(i);
    for (int i = 0; i < 6; ++i) text += QStringLiteral("-\told := value(%1, \"a\")\n").arg(i);
    for (int i = 0; i < 6; ++i) text += QStringLiteral("+\tnew := value(%1, \"b\")\n").arg(i);
    for (int i = 0; i < 3; ++i) text += QStringLiteral(" \t}\n");
  }
  return text;
}

const CodeColors colours{Qt::gray, QColor(255, 149, 0), Qt::blue, Qt::cyan, Qt::magenta,
                         Qt::green, Qt::red, Qt::yellow, QColor(130, 140, 250)};

void measureText(const char* name, const QString& text, bool patch, bool split, const QString& query) {
  ReaderRows rows;
  // The last run's rows stay in place for the two measurements below. From the second run on, the
  // assignment also replaces the previous result while the clock runs.
  const double build = medianMs(7, [&] { rows = readerRows(text, patch, split); });
  // Texts with fewer than 40 rows are highlighted whole, which keeps the index below within range.
  const int screen = std::min<int>(40, int(rows.rows.size()));
  const double highlight = medianMs(7, [&] {
    for (int i = 0; i < screen; ++i) {
      const CodeRow& row = rows.rows[i];
      // Either side of a row can be absent, so each is tested before it is dereferenced.
      if (row.left) highlighted(*row.left, query, row.header, colours);
      if (row.right) highlighted(*row.right, query, false, colours);
    }
  });
  qsizetype found = 0;
  const double find = medianMs(7, [&] { found = matchingRows(rows.rows, query).size(); });
  std::printf("%-24s %7lld rows: rows %7.1f ms, one screen highlighted %6.2f ms, find \"%s\" %6.1f ms (%lld)\n",
              name, qlonglong(rows.rows.size()), build, highlight, qPrintable(query), find, qlonglong(found));
}

void measureViewer(const char* name, const QString& text, bool patch) {
  CodeViewer viewer(text, patch);
  viewer.resize(1100, 800);
  viewer.show();
  // Waits only while rows are still being built. If they were already there, no later signal would
  // be certain to end the loop.
  if (viewer.loading()) {
    QEventLoop loop;
    QObject::connect(&viewer, &CodeViewer::built, &loop, &QEventLoop::quit);
    loop.exec();
  }
  CodeRowsView* view = viewer.rowsView();
  const auto first = std::chrono::steady_clock::now();
  // A repaint draws before it returns, so the clock covers the drawing; an update would merely
  // queue it.
  view->viewport()->repaint();
  const double firstPaint = msSince(first);
  std::vector<double> frames;
  QScrollBar* bar = view->verticalScrollBar();
  // Stops after 60 pages or at the end of the text. A text that fits the view yields no frames,
  // hence the zeros printed for an empty list.
  for (int page = 0; page < 60 && bar->value() < bar->maximum(); ++page) {
    const auto start = std::chrono::steady_clock::now();
    bar->setValue(bar->value() + bar->pageStep());
    view->viewport()->repaint();
    frames.push_back(msSince(start));
  }
  // Ascending order puts the median in the middle (index 30 of 60) and the worst frame last.
  std::sort(frames.begin(), frames.end());
  std::printf("%-24s first paint %6.1f ms (target 100); paging down %zu frames: median %5.2f ms, worst %5.2f ms "
              "(target 16)\n",
              name, firstPaint, frames.size(), frames.empty() ? 0.0 : frames[frames.size() / 2],
              frames.empty() ? 0.0 : frames.back());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString code = source();
  const QString line = singleLine();
  const QString diff = patch();
  std::printf("inputs: source %lld KB, single line %lld KB, patch %lld lines\n", qlonglong(code.toUtf8().size() / 1024),
              qlonglong(line.toUtf8().size() / 1024), qlonglong(diff.count(u'\n')));
  measureText("source, 50,000 lines", code, false, false, QStringLiteral("v0012"));
  measureText("single line, 2 MB", line, false, false, QStringLiteral("other"));
  measureText("patch, split", diff, true, true, QStringLiteral("value(3"));
  measureText("patch, unified", diff, true, false, QStringLiteral("value(3"));
  measureViewer("source, 50,000 lines", code, false);
  measureViewer("single line, 2 MB", line, false);
  // The viewer takes no split argument, unlike the row building above, so the layout is chosen
  // through the shared setting before each viewer is constructed.
  Settings::shared().set(QStringLiteral("splitDiff"), true);
  measureViewer("patch, split", diff, true);
  Settings::shared().set(QStringLiteral("splitDiff"), false);
  measureViewer("patch, unified", diff, true);
  return 0;
}
