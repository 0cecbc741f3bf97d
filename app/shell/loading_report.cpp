/*
 * Builds a fixed-size card whose status text can be replaced later. The constructor stacks the
 * spinner and label, four tiles and the bar chart in one column, then wraps that column in a
 * panel. Tiles and bars look up their faint fill at each paint, so they take up a changed palette
 * when they are next drawn.
 */
#include "shell/loading_report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "kit/appearance.h"
#include "kit/panel.h"
#include "kit/spinner.h"
#include "kit/type_scale.h"

namespace {

constexpr int cardWidth = 530;
constexpr int barCount = 28;
constexpr int barGap = 6;

QColor skeletonFill(const QPalette& palette) {
  QColor fill = secondary(palette);
  fill.setAlphaF(0.12f);
  return fill;
}

// One grey rounded tile.
class Tile : public QWidget {
 public:
  Tile() { setFixedHeight(68); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, skeletonFill(palette()));
  }
};

// The still bar chart: bars side by side, 6 points apart, bottoms aligned.
class Bars : public QWidget {
 public:
  Bars() {
    // The widget is as tall as its tallest bar, so none is cut off: among 28 bars that is bar 19,
    // with 703 mod 88 = 87 and a height of 117.
    int tallest = 0;
    for (int i = 0; i < barCount; ++i) tallest = std::max(tallest, skeletonBarHeight(i));
    setFixedHeight(tallest);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // There are 27 gaps between 28 bars, so at 530 points a bar is (530 - 162) / 28, about 13.1
    // wide. The 1.0 keeps the division fractional, so the last bar ends at the right edge.
    const double bar = (width() - barGap * (barCount - 1.0)) / barCount;
    for (int i = 0; i < barCount; ++i) {
      const double h = skeletonBarHeight(i);
      QPainterPath path;
      path.addRoundedRect(QRectF(i * (bar + barGap), height() - h, bar, h), 3, 3);
      painter.fillPath(path, skeletonFill(palette()));
    }
  }
};

}  // namespace

int skeletonBarHeight(int i) { return (i * 37 % 88) + 30; }

LoadingReport::LoadingReport(const QString& status, QWidget* parent) : QWidget(parent) {
  auto* content = new QWidget;
  content->setFixedWidth(cardWidth + 60);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(30, 30, 30, 30);
  column->setSpacing(20);

  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new Spinner(16));
  text_ = new QLabel;
  // Plain text, so a status with markup characters is shown as written.
  text_->setTextFormat(Qt::PlainText);
  text_->setFont(fontFor(TextStyle::headline));
  text_->setText(status);
  head->addWidget(text_, 1);
  column->addLayout(head);

  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(8);
  for (int i = 0; i < 4; ++i) tiles->addWidget(new Tile, 1);
  column->addLayout(tiles);
  column->addWidget(new Bars);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel(content));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString LoadingReport::status() const { return text_->text(); }

void LoadingReport::setStatus(const QString& status) { text_->setText(status); }
