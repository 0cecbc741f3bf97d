/*
 * Draws the network and turns mouse positions into signals that carry file paths. Node places are
 * not stored but worked out on demand from the row index, the widget's size and the progress of
 * the motion, so painting, hit tests and tooltips agree. A change of centre takes two calls:
 * setCentre notes it, and the next setRows swaps the rows and may start the motion, whose ticks
 * only ask for a repaint. The focus comes from outside through setFocus; hovering merely announces
 * which peer was entered or left.
 */
#include "architecture/network_canvas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

#include "core/presentation.h"
#include "core/treemap.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

constexpr int kMostPeers = 10;
constexpr double kPeerPadding = 10;
constexpr double kCentrePadding = 12;

// The last component of a path; a folder's trailing "/" is dropped first.
QString lastComponent(QString path) {
  // "src/app/" becomes "src/app" and then "app". Without a slash lastIndexOf gives -1, so the text
  // is taken from 0, that is, whole.
  if (path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QFont nameFont() {
  QFont font = fontFor(TextStyle::body, true);
  font.setWeight(QFont::Medium);
  return font;
}

QFont figureFont(bool bold = false) {
  QFont font = fontFor(TextStyle::caption, true);
  font.setBold(bold);
  return font;
}

// Padding above and below, the name line, a gap of 6 and the figures line. paintEvent places its
// text with the same gap, so the two must change together.
double peerHeight() {
  return 2 * kPeerPadding + QFontMetricsF(nameFont()).height() + 6 + QFontMetricsF(figureFont()).height();
}

QString confidenceText(const Coupled& row) {
  return QString::number(row.confidence * 100, 'f', 1) + QLatin1Char('%');
}

}  // namespace

NetworkCanvas::NetworkCanvas(bool reduce, QWidget* parent) : QWidget(parent), reduce_(reduce) {
  setObjectName(QStringLiteral("networkCanvas"));
  // Without tracking, move events arrive only while a button is held, and hovering would go
  // unnoticed.
  setMouseTracking(true);
  setMinimumHeight(210);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  motion_.setDuration(240);
  motion_.setEasingCurve(QEasingCurve::InOutQuad);
  motion_.setStartValue(0.0);
  motion_.setEndValue(1.0);
  connect(&motion_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void NetworkCanvas::setCentre(const QString& path) {
  // Setting the same path again must not mark a change, or a plain refresh of the rows would set
  // the nodes moving.
  if (path == centre_) return;
  centre_ = path;
  centreChanged_ = true;  // the rows for it follow; they move into place
  update();
}

void NetworkCanvas::setRows(const QList<Coupled>& rows) {
  // The nodes move only for a new centre, on a visible canvas that already had rows; the first
  // filling appears in place.
  const bool move = centreChanged_ && !reduce_ && isVisible() && !rows_.isEmpty();
  if (move) {
    from_.clear();
    for (int i = 0; i < shownCount(); ++i) from_.insert(rows_[i].path, drawnPoint(i));
  }
  rows_ = rows;
  centreChanged_ = false;
  // The old index says nothing about the new rows. No `left` is emitted for it, and the next mouse
  // move reports the peer under the pointer afresh.
  hovered_ = -1;
  if (move) {
    // start() does nothing on an animation that is already running, so it is stopped first to
    // begin again from 0.
    motion_.stop();
    motion_.start();
  }
  update();
}

void NetworkCanvas::setFocus(const QString& path) {
  focus_ = path;
  update();
}

int NetworkCanvas::shownCount() const {
  // Each 78 pixels of height make room for one more peer in both columns: 210 gives 2 and so 4
  // peers, 320 gives 8, and from 390 on the limit of 10 holds. Very low canvases still show two,
  // if there are that many rows.
  const int k = height() / 78;
  return int(std::min<qsizetype>({kMostPeers, rows_.size(), qsizetype(std::max(2, 2 * k))}));
}

QPointF NetworkCanvas::peerPoint(int index) const { return peerPosition(index, shownCount(), QSizeF(size())); }

// At 600 pixels a node is 174 wide; the cap of 190 takes over at about 655. Three nodes side by
// side take up at most 87 percent of the width.
double NetworkCanvas::nodeWidth() const { return std::min(0.29 * width(), 190.0); }

double NetworkCanvas::ratio(int index) const {
  // The first row sets the scale. No rows or a first count of 0 give 0 instead of a division by
  // zero.
  const double top = rows_.isEmpty() ? 0 : double(rows_.first().shared);
  return top > 0 ? double(rows_[index].shared) / top : 0;
}

// A peer with half the first row's count gets 5 * 0.5 + 1 = 3.5; the 1 keeps a link visible at a
// ratio of 0.
double NetworkCanvas::linkWidth(int index) const { return 5 * ratio(index) + 1; }

QColor NetworkCanvas::linkColor(int index) const {
  if (focus_ == rows_[index].path) return systemColor(SystemColor::Teal, isDark(palette()));
  QColor color = Color::iris();
  // Without a focus, half the first row's count gives an opacity of 0.35 + 0.25 = 0.6. With one,
  // the other links all drop to 0.16.
  color.setAlphaF(focus_.isEmpty() ? 0.35 + 0.5 * ratio(index) : 0.16);
  return color;
}

QPointF NetworkCanvas::drawnPoint(int index) const {
  const QPointF to = peerPoint(index);
  if (!animating()) return to;
  const QPointF centre(width() / 2.0, height() / 2.0);
  // A path without an earlier place starts from the centre and moves outwards.
  const QPointF from = from_.value(rows_[index].path, centre);
  const double t = motion_.currentValue().toDouble();
  // The easing is already in t. From x = 100 to 300, a t of 0.25 gives 150.
  return from + (to - from) * t;
}

QRectF NetworkCanvas::peerRect(int index) const {
  // Uses the drawn place, not the final one, so a moving node can be hit where it is seen.
  const QPointF at = drawnPoint(index);
  const double w = nodeWidth();
  const double h = peerHeight();
  return QRectF(at.x() - w / 2, at.y() - h / 2, w, h);
}

QRectF NetworkCanvas::centreRect() const {
  const double w = nodeWidth();
  const QFontMetricsF title(fontFor(TextStyle::headline));
  // Room for a square symbol, a gap of 5 and two title lines, which paintEvent fills in that
  // order.
  const double h = 2 * kCentrePadding + QFontMetricsF(fontFor(TextStyle::title2)).height() + 5 + 2 * title.height();
  return QRectF(width() / 2.0 - w / 2, height() / 2.0 - h / 2, w, h);
}

int NetworkCanvas::peerAt(const QPointF& point) const {
  // Searched from the last peer to the first, because later peers are painted on top where nodes
  // overlap.
  for (int i = shownCount() - 1; i >= 0; --i)
    if (peerRect(i).contains(point)) return i;
  return -1;
}

void NetworkCanvas::hover(int index) {
  if (index == hovered_) return;
  const int previous = hovered_;
  hovered_ = index;
  // `left` goes out before `entered`, so a listener that clears the focus on one and sets it on
  // the other ends up with the new peer.
  if (previous >= 0 && previous < rows_.size()) emit left(rows_[previous].path);
  if (index >= 0) emit entered(rows_[index].path);
  setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void NetworkCanvas::mouseMoveEvent(QMouseEvent* event) { hover(peerAt(event->position())); }

void NetworkCanvas::leaveEvent(QEvent*) { hover(-1); }

void NetworkCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // What counts is the peer under the pointer on release, not the one where the button went down.
  const int index = peerAt(event->position());
  if (index >= 0) emit clicked(rows_[index].path);
}

bool NetworkCanvas::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The help event has the position twice: pos() in the widget's coordinates for the hit test,
    // globalPos() for placing the tip. The tip gives the full path, as nodes show only a shortened
    // last component.
    const int index = peerAt(help->pos());
    if (index >= 0) QToolTip::showText(help->globalPos(), rows_[index].path, this);
    else if (centreRect().contains(help->pos())) QToolTip::showText(help->globalPos(), centre_, this);
    else QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void NetworkCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool dark = isDark(palette());
  const QColor teal = systemColor(SystemColor::Teal, dark);
  const QPointF c(width() / 2.0, height() / 2.0);
  const int n = shownCount();

  // Links come first, so that the filled nodes cover their ends.
  for (int i = 0; i < n; ++i) {
    const QPointF p = drawnPoint(i);
    QPainterPath link(c);
    // Both control points lie halfway across, each at the height of its own end, so the curve
    // leaves and arrives horizontally. From (300, 160) to (100, 40) they are (200, 160) and (200,
    // 40).
    link.cubicTo(QPointF((c.x() + p.x()) / 2, c.y()), QPointF((c.x() + p.x()) / 2, p.y()), p);
    painter.strokePath(link, QPen(linkColor(i), linkWidth(i), Qt::SolidLine, Qt::RoundCap));
  }

  const QColor background = palette().color(QPalette::Base);
  for (int i = 0; i < n; ++i) {
    const Coupled& row = rows_[i];
    const QRectF node = peerRect(i);
    QPainterPath shape;
    shape.addRoundedRect(node, 9, 9);
    painter.fillPath(shape, background);
    QColor outline = Color::iris();
    outline.setAlphaF(0.5);
    painter.strokePath(shape, QPen(focus_ == row.path ? teal : outline, 1.5));
    const QRectF inner = node.adjusted(kPeerPadding, kPeerPadding, -kPeerPadding, -kPeerPadding);
    const QFontMetricsF name(nameFont());
    painter.setFont(nameFont());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), name.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     name.elidedText(lastComponent(row.path), Qt::ElideMiddle, inner.width()));
    const QRectF figures(inner.left(), inner.top() + name.height() + 6, inner.width(),
                         QFontMetricsF(figureFont()).height());
    const QString confidence = confidenceText(row);
    const double confidenceWidth = QFontMetricsF(figureFont(true)).horizontalAdvance(confidence);
    painter.setFont(figureFont(true));
    painter.setPen(teal);
    painter.drawText(figures, Qt::AlignRight | Qt::AlignVCenter, confidence);
    // The shared count may shrink to three quarters of its size before it is cut.
    QFont sharedFont = figureFont();
    const QString shared = QStringLiteral("%1 shared").arg(row.shared);
    // The confidence is drawn in full and the shared count gets what is left, less a gap of 4 and
    // never below 0.
    const double room = std::max(0.0, figures.width() - confidenceWidth - 4);
    const double natural = QFontMetricsF(sharedFont).horizontalAdvance(shared);
    // A text 100 wide with room for 80 is scaled by 0.8; with room for 50 it stops at 0.75 and the
    // rest is elided. The floor of 1 is there because setPixelSize needs a positive size.
    if (natural > room && natural > 0)
      sharedFont.setPixelSize(std::max(1, int(sharedFont.pixelSize() * std::max(0.75, room / natural))));
    painter.setFont(sharedFont);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRectF(figures.left(), figures.top(), room, figures.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(sharedFont).elidedText(shared, Qt::ElideRight, room));
  }

  // The centre card is painted last and covers the point where all links meet.
  const QRectF card = centreRect();
  QPainterPath shape;
  shape.addRoundedRect(card, 11, 11);
  painter.fillPath(shape, systemColor(SystemColor::Indigo, dark));
  const QRectF inner = card.adjusted(kCentrePadding, kCentrePadding, -kCentrePadding, -kCentrePadding);
  const int glyph = int(QFontMetricsF(fontFor(TextStyle::title2)).height());
  painter.drawPixmap(QRectF(inner.center().x() - glyph / 2.0, inner.top(), glyph, glyph),
                     symbolPixmap(QStringLiteral("point.3.connected.trianglepath.dotted"), glyph, Qt::white,
                                  devicePixelRatioF()),
                     QRectF());
  painter.setFont(fontFor(TextStyle::headline));
  painter.setPen(Qt::white);
  const QFontMetricsF title(fontFor(TextStyle::headline));
  // The name is elided to two line widths less two average characters, which allows for space lost
  // where the line breaks: 150 wide with characters of 8 leaves 284. Wrapping may break anywhere,
  // since a file name often has no spaces.
  const QString name = lastComponent(centre_);
  const QRectF text(inner.left(), inner.top() + glyph + 5, inner.width(), 2 * title.height());
  // Two lines at most, the middle elided beyond that.
  const QString shown = title.horizontalAdvance(name) <= 2 * inner.width()
                            ? name
                            : title.elidedText(name, Qt::ElideMiddle, 2 * inner.width() - title.averageCharWidth() * 2);
  painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWrapAnywhere, shown);
}
