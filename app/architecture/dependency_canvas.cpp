/*
 * Lays out and paints a module between its importers and its imports, and turns pointer events
 * into focus changes and choices. No position is stored per peer: linkEnd() computes a row's
 * centre from its index, and peerRect(), the hit test in peerAt() and the row range in
 * paintEvent() all start from it, so drawing and clicking agree. setModule() must come first, as
 * it copies the node and fixes the height that the geometry rests on. Painting goes from links to
 * peer buttons to the centre card, each covering what lies beneath.
 */
#include "architecture/dependency_canvas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "core/presentation.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

// Gap on either side of a button within its third: a third of 200 leaves a button of 168.
constexpr int kPeerInset = 16;
constexpr int kCardPadding = 10;

// `text` in at most `lines` lines of `width`, the middle elided beyond that.
QStringList wrapped(const QString& text, const QFont& font, double width, int lines) {
  const QFontMetricsF metrics(font);
  QStringList out;
  QString rest = text;
  // Fills all lines but the last, breaking between characters and not at words. With two lines
  // this runs once at most and the remainder is elided below.
  while (!rest.isEmpty() && out.size() < lines - 1) {
    int fit = 0;
    while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width) ++fit;
    if (fit == rest.size()) break;
    // Takes at least one character, so the loop still moves forward when the width is too small
    // for any.
    fit = std::max(fit, 1);
    out.append(rest.left(fit));
    rest = rest.mid(fit);
  }
  // An empty text yields one empty line, so callers can count on a list that is not empty.
  if (!rest.isEmpty() || out.isEmpty()) out.append(metrics.elidedText(rest, Qt::ElideMiddle, width));
  return out;
}

}  // namespace

DependencyCanvas::DependencyCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("dependencyCanvas"));
  // Without tracking, move events would arrive only while a button is held, and hovering would not
  // set the focus.
  setMouseTracking(true);
}

void DependencyCanvas::setModule(const QString& key, std::shared_ptr<const ModuleGraph> graph) {
  key_ = key;
  graph_ = std::move(graph);
  // An unknown key or a null graph gives an empty node, which is painted with "None" on both
  // sides.
  node_ = graph_ ? graph_->Nodes.value(key) : ModuleNode();
  // Cleared without emitting focusChanged; whoever sets the module resets what it shows for the
  // focus.
  focus_.clear();
  // Follows the assignment of node_, whose columns decide the height. Five importers and two
  // imports give 62 × 5 + 24 = 334.
  setFixedHeight(areaHeight() + 2 * kInset);
  updateGeometry();
  update();
}

const QStringList& DependencyCanvas::column(bool users) const { return users ? node_.Users : node_.Imports; }

int DependencyCanvas::areaHeight() const {
  // The type is spelled out because the literal 3 is an int and the sizes are qsizetype, which
  // std::max would not deduce together.
  return kRow * int(std::max<qsizetype>({3, node_.Users.size(), node_.Imports.size()}));
}

QRectF DependencyCanvas::area() const {
  return QRectF(kInset, kInset, std::max(0, width() - 2 * kInset), areaHeight());
}

QPointF DependencyCanvas::centre() const {
  const QRectF a = area();
  return {a.left() + a.width() * 0.5, a.top() + a.height() * 0.5};
}

QPointF DependencyCanvas::linkEnd(bool users, int index) const {
  const QRectF a = area();
  const double n = double(column(users).size());
  // 31 is half of kRow and has to change with it. The offsets spread the column evenly about the
  // middle: −31 and 31 for two rows, −62, 0 and 62 for three. At 16% and 84% of the width the link
  // ends under the button, which is painted over it.
  return {a.left() + a.width() * (users ? 0.16 : 0.84), a.top() + a.height() * 0.5 + (2 * index + 1 - n) * 31};
}

QRectF DependencyCanvas::peerRect(bool users, int index) const {
  const QRectF a = area();
  const double third = a.width() / 3;
  const double left = a.left() + (users ? 0 : 2 * third) + kPeerInset;
  const double y = linkEnd(users, index).y();
  // Room for two caption lines and 12 more, but not less than 42.
  const double h = std::max(42.0, 2 * QFontMetricsF(fontFor(TextStyle::caption, true)).height() + 12);
  return QRectF(left, y - h / 2, std::max(0.0, third - 2 * kPeerInset), h);
}

QColor DependencyCanvas::linkColor(const QString& key) const {
  // Cycle 0 means no cycle. Without this test two modules outside any cycle would match each other
  // and turn orange.
  if (node_.Cycle > 0 && graph_) {
    const auto peer = graph_->Nodes.constFind(key);
    if (peer != graph_->Nodes.constEnd() && peer->Cycle == node_.Cycle)
      return systemColor(SystemColor::Orange, isDark(palette()));
  }
  return Color::iris();
}

QString DependencyCanvas::peerAt(const QPointF& point) const {
  for (const bool users : {true, false}) {
    const QStringList& keys = column(users);
    if (keys.isEmpty()) continue;
    // Rows are evenly spaced: find the row under the point, then test its button.
    const double top = linkEnd(users, 0).y() - kRow / 2.0;
    // floor() and not a plain cast, which would round a point just above the column to row 0. With
    // three rows and top at 12, y = 100 gives 88 / 62, so row 1. The cost does not grow with the
    // column.
    const int row = int(std::floor((point.y() - top) / kRow));
    if (row < 0 || row >= keys.size()) continue;
    if (peerRect(users, row).contains(point)) return keys[row];
  }
  return {};
}

void DependencyCanvas::setFocusKey(const QString& key) {
  // Moves within one button stop here, without a repaint or a signal.
  if (key == focus_) return;
  focus_ = key;
  setCursor(key.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
  update();
  emit focusChanged(focus_);
}

void DependencyCanvas::mouseMoveEvent(QMouseEvent* event) { setFocusKey(peerAt(event->position())); }

// No move event follows once the pointer has left, so the focus would otherwise stay lit.
void DependencyCanvas::leaveEvent(QEvent*) { setFocusKey(QString()); }

void DependencyCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QString key = peerAt(event->position());
  if (key.isEmpty()) return;
  // The focus is dropped before chosen is emitted, because the receiver may set another module.
  // key is a copy and outlives the node it came from.
  setFocusKey(QString());
  emit chosen(key);
}

bool DependencyCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const QString key = peerAt(help->pos());
    // The tooltip gives the whole key, as the button may have elided it.
    if (key.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), key, this);
    return true;
  }
  return QWidget::event(event);
}

QSize DependencyCanvas::sizeHint() const { return {600, areaHeight() + 2 * kInset}; }
QSize DependencyCanvas::minimumSizeHint() const { return {300, areaHeight() + 2 * kInset}; }

void DependencyCanvas::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Widened by a row above and below, so that links cut to this band end outside the area being
  // painted and the cuts stay out of sight.
  const QRectF exposed = QRectF(event->rect()).adjusted(0, -kRow, 0, kRow);
  const QPointF c = centre();
  const QColor secondaryText = secondary(palette());

  // The rows of a column that can show in the exposed band.
  const auto visible = [&](bool users) {
    const qsizetype n = column(users).size();
    const double top = linkEnd(users, 0).y() - kRow / 2.0;
    // Yields a half-open range. With top at 12, a band from 100 to 300 gives floor(1.4) = 1 and
    // ceil(4.6) = 5, so rows 1 to 4. Clamping before the cast keeps far-off values within int.
    const int first = int(std::clamp<double>(std::floor((exposed.top() - top) / kRow), 0, double(n)));
    const int last = int(std::clamp<double>(std::ceil((exposed.bottom() - top) / kRow), 0, double(n)));
    return std::pair<int, int>(first, last);
  };

  QPen runPen;
  QList<QLineF> run;
  QSet<quint64> runSeen;
  // The set is emptied with the run, because a segment is a duplicate only among links of the same
  // pen.
  const auto flush = [&] {
    if (run.isEmpty()) return;
    painter.setPen(runPen);
    painter.drawLines(run);
    run.clear();
    runSeen.clear();
  };
  // Links first, behind everything. A link reaches the centre, so a long
  // column draws only the links whose ends or paths cross the exposed band.
  for (const bool users : {true, false}) {
    const QStringList& keys = column(users);
    const auto [first, last] = visible(users);
    const int from = c.y() >= exposed.top() && c.y() <= exposed.bottom() ? 0 : first;
    const int to = c.y() >= exposed.top() && c.y() <= exposed.bottom() ? int(keys.size()) : last;
    for (int j = from; j < to; ++j) {
      const QPointF end = linkEnd(users, j);
      const double low = std::min(end.y(), c.y());
      const double high = std::max(end.y(), c.y());
      if (high < exposed.top() || low > exposed.bottom()) continue;
      // Runs of links with the same pen go to the painter at once, in order.
      const QPen pen(linkColor(keys[j]), linkWidth(keys[j]));
      if (pen != runPen) flush();
      runPen = pen;
      // Only the part inside the band: long links would cost the stroker their full length.
      const auto at = [&](double y) {
        // The link's x at height y. From a centre at (312, 105) to an end at (108, 43), y = 74 is
        // halfway and gives 210.
        return QPointF(c.x() + (end.x() - c.x()) * (y - c.y()) / (end.y() - c.y()), y);
      };
      QPointF a = c;
      QPointF b = end;
      // A level link, such as the middle one of three, would divide by zero in at() and is kept
      // whole.
      if (end.y() != c.y()) {
        const double top = std::max(low, exposed.top());
        const double bottom = std::min(high, exposed.bottom());
        // Whichever way the link runs, a stays the point nearer the centre and b the one nearer
        // the peer.
        a = at(end.y() > c.y() ? top : bottom);
        b = at(end.y() > c.y() ? bottom : top);
      }
      // Far rows' links cross the band at nearly the same pixels: a segment
      // that matches an earlier one of the run to half a pixel adds nothing.
      const auto half = [](double v) { return quint64(qint64(std::lround(v * 2)) & 0xffff); };
      const quint64 seen = half(a.x()) << 48 | half(a.y() - exposed.top()) << 32 | half(b.x()) << 16 |
                           half(b.y() - exposed.top());
      if (runSeen.contains(seen)) continue;
      runSeen.insert(seen);
      run.append(QLineF(a, b));
    }
  }
  // The last run has no change of pen after it and is still waiting.
  flush();

  const QFont peerFont = fontFor(TextStyle::caption, true);
  const QColor background = palette().color(QPalette::Base);
  for (const bool users : {true, false}) {
    const QStringList& keys = column(users);
    const QRectF a = area();
    const double third = a.width() / 3;
    if (keys.isEmpty()) {
      painter.setFont(fontFor(TextStyle::body));
      painter.setPen(secondaryText);
      painter.drawText(QRectF(a.left() + (users ? 0 : 2 * third), a.top(), third, a.height()), Qt::AlignCenter,
                       QStringLiteral("None"));
      continue;
    }
    const auto [first, last] = visible(users);
    for (int j = first; j < last; ++j) {
      const QRectF button = peerRect(users, j);
      QPainterPath shape;
      shape.addRoundedRect(button, 8, 8);
      painter.fillPath(shape, background);
      painter.strokePath(shape, QPen(linkColor(keys[j]), keys[j] == focus_ ? 2 : 1));
      painter.setFont(peerFont);
      painter.setPen(palette().color(QPalette::Text));
      const QRectF inner = button.adjusted(8, 4, -8, -4);
      // Two lines are what peerRect() reserves height for.
      const QStringList lines = wrapped(keys[j], peerFont, inner.width(), 2);
      painter.drawText(inner, Qt::AlignCenter, lines.join(QLatin1Char('\n')));
    }
  }

  // The centre card spans the middle column.
  const QRectF a = area();
  const double third = a.width() / 3;
  const QFont keyFont = fontFor(TextStyle::headline);
  const QFontMetricsF keyMetrics(keyFont);
  const double innerWidth = std::max(0.0, third - 2 * kCardPadding);
  const QStringList lines = wrapped(key_, keyFont, innerWidth, 3);
  const int glyph = int(QFontMetricsF(fontFor(TextStyle::title3)).height());
  // Padding, icon, a gap of 6 and the text: an icon of 20 and two lines of 18 make 20 + 20 + 6 +
  // 36 = 82.
  const double h = 2 * kCardPadding + glyph + 6 + lines.size() * keyMetrics.height();
  const QRectF card(a.left() + third, c.y() - h / 2, third, h);
  if (card.intersects(exposed)) {
    QPainterPath shape;
    shape.addRoundedRect(card, 9, 9);
    painter.fillPath(shape, systemColor(SystemColor::Indigo, isDark(palette())));
    const QRectF inner = card.adjusted(kCardPadding, kCardPadding, -kCardPadding, -kCardPadding);
    // The empty source rectangle stands for the whole pixmap, scaled into the target.
    painter.drawPixmap(QRectF(inner.center().x() - glyph / 2.0, inner.top(), glyph, glyph),
                       symbolPixmap(QStringLiteral("cube.fill"), glyph, Qt::white, devicePixelRatioF()), QRectF());
    painter.setFont(keyFont);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(inner.left(), inner.top() + glyph + 6, inner.width(), lines.size() * keyMetrics.height()),
                     Qt::AlignHCenter | Qt::AlignTop, lines.join(QLatin1Char('\n')));
  }
}
