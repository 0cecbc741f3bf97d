/*
 * Measures and paints the lines of a blame list, and draws the strip that explains the age
 * colours. Measuring and painting share the font, the wrapping and the column constants, and both
 * use the width given to setWidth to decide whether the author, date and commit columns fit, so it
 * has to be set before the list asks for row sizes. The query affects the painting and does not
 * enter into the heights.
 */
#include "code/blame_rows.h"

#include <QDateTime>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include "code/blame_model.h"
#include "core/highlight.h"
#include "core/presentation.h"
#include "kit/appearance.h"
#include "kit/code_colors.h"
#include "kit/colors.h"
#include "kit/type_scale.h"

namespace {

constexpr int padding = 5;
constexpr int leading = 12;
constexpr int trailing = 12;
constexpr int spacing = 8;
constexpr int authorWidth = 106;
constexpr int dateWidth = 86;
constexpr int numberWidth = 42;
constexpr int barWidth = 5;

QFont rowFont() {
  QFont font = fontFor(TextStyle::body, true);
  font.setPixelSize(12);
  return font;
}

QColor gray(const QPalette& palette) { return systemColor(SystemColor::Gray, isDark(palette)); }

// Used by sizeHint and paint alike: different wrapping in one of them would cut lines off or leave
// gaps. Breaks fall between words where possible, inside a word otherwise, and tab stops lie 4
// spaces apart.
QTextOption wrapping(const QFontMetrics& metrics) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(4 * metrics.horizontalAdvance(QLatin1Char(' ')));
  return option;
}

// Lays `layout` out in lines of `width`; returns its height.
int layOut(QTextLayout& layout, int width) {
  layout.beginLayout();
  qreal y = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    y += line.height();
  }
  layout.endLayout();
  // Rounded up, so that a fractional height such as 30.5 gives 31 and the last line is not cut.
  return int(std::ceil(y));
}

// The columns a line takes in the monospaced face: tabs up to 4.
qsizetype columns(const QString& text) {
  qsizetype n = 0;
  // A tab may take fewer than 4 columns, so this can overestimate; sizeHint then lays out a line
  // that would have fitted, and its height still comes out right.
  for (const QChar c : text) n += c == QLatin1Char('\t') ? 4 : 1;
  return n;
}

}  // namespace

BlameDelegate::BlameDelegate(QObject* parent) : QStyledItemDelegate(parent) {
  const QFontMetrics metrics(rowFont());
  lineHeight_ = metrics.height();
  charWidth_ = metrics.averageCharWidth();
  hashWidth_ = metrics.horizontalAdvance(QStringLiteral("0000000"));
}

// A narrow row starts its code at 12 + 42 + 8 = 62; a wide one adds 106 + 8 + 86 + 8, the measured
// commit width and 8 more. paint advances x by the same steps, so a column changed here must
// change there too.
int BlameDelegate::codeLeft() const {
  int x = leading;
  if (wide()) x += authorWidth + spacing + dateWidth + spacing + hashWidth_ + spacing;
  return x + numberWidth + spacing;
}

// At width 500 a narrow row leaves 500 - 62 - 12 = 426. The floor of 40 keeps the layout width
// positive while the row width is still 0 or very small.
int BlameDelegate::codeWidth(int rowWidth) const { return std::max(40, rowWidth - codeLeft() - trailing); }

QSize BlameDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  const int width = codeWidth(width_);
  const QString code = index.data(Qt::DisplayRole).toString();
  // With 7 pixels a character and 426 of room, 60 columns (420) keep this height without a layout
  // and 61 (427) get one.
  int height = lineHeight_;
  // Only a line longer than its column is laid out to learn its height.
  if (columns(code) * charWidth_ > width) {
    const QFont font = rowFont();
    const QFontMetrics metrics(font);
    QTextLayout layout(code, font);
    layout.setTextOption(wrapping(metrics));
    height = std::max(height, layOut(layout, width));
  }
  return {width_, height + 2 * padding};
}

void BlameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  painter->save();
  const QRect rect = option.rect;
  const QPalette& palette = option.palette;
  if (index.data(BlameModel::SelectedRole).toBool()) {
    QColor wash = Color::iris();
    wash.setAlphaF(0.23f);
    painter->fillRect(rect, wash);
  } else if (option.state & QStyle::State_MouseOver) {
    QColor wash = palette.color(QPalette::Text);
    wash.setAlphaF(0.04f);
    painter->fillRect(rect, wash);
  }
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  painter->fillRect(QRect(rect.left(), rect.top(), barWidth, rect.height()),
                    ageColor(index.data(BlameModel::SecondsRole).toLongLong(), now, gray(palette)));

  const QFont font = rowFont();
  const QFontMetrics metrics(font);
  painter->setFont(font);
  const int top = rect.top() + padding;
  const int lineHeight = metrics.height();
  int x = rect.left() + leading;
  const QColor text = palette.color(QPalette::Text);
  const QColor second = secondary(palette);
  if (wide()) {
    painter->setPen(text);
    painter->drawText(QRect(x, top, authorWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(BlameModel::AuthorRole).toString(), Qt::ElideRight, authorWidth));
    x += authorWidth + spacing;
    painter->drawText(QRect(x, top, dateWidth, lineHeight), Qt::AlignHCenter | Qt::AlignVCenter,
                      index.data(BlameModel::DateRole).toString());
    x += dateWidth + spacing;
    painter->setPen(second);
    painter->drawText(QRect(x, top, hashWidth_, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(BlameModel::HashRole).toString());
    x += hashWidth_ + spacing;
  }
  painter->setPen(second);
  painter->drawText(QRect(x, top, numberWidth, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                    QString::number(index.data(BlameModel::LineRole).toLongLong()));
  x += numberWidth + spacing;

  CodeLine line;
  line.number = int(index.data(BlameModel::LineRole).toLongLong());
  line.text = index.data(Qt::DisplayRole).toString();
  const Highlighted coloured = highlighted(line, query_, false, codeColors(palette));
  QTextLayout layout(coloured.text, font);
  layout.setTextOption(wrapping(metrics));
  layout.setFormats(coloured.formats);
  layOut(layout, std::max(40, rect.right() - trailing - x));
  painter->setPen(text);
  layout.draw(painter, QPointF(x, top));
  painter->restore();
}

AgeLegend::AgeLegend(QWidget* parent) : QWidget(parent) { setFixedSize(65, 6); }

void AgeLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, width(), 0);
  const QColor gray = systemColor(SystemColor::Gray, isDark(palette()));
  constexpr int stops = 20;
  for (int k = 0; k <= stops; ++k) {
    // Each stop is coloured as a change at time 0 seen `age` seconds later: k = 10 gives 182.5
    // days, or 15768000 seconds, and k = 20 the full 365 days, where the colour becomes gray.
    const qint64 age = qint64(double(k) * 365.0 / stops * 86400.0);
    gradient.setColorAt(double(k) / stops, ageColor(0, age, gray));
  }
  painter.fillRect(rect(), gradient);
}
