/*
 * Draws a long list of code rows by guessing all heights cheaply and laying out just the rows it
 * needs. New rows, fonts and widths go through remeasure(), which estimates every height; painting
 * then calls settle(), where laid() replaces estimates with exact heights and caches the layouts
 * in laid_. Scrolling, painting and hit testing all read positions from heights_, so a correction
 * there moves every later row. Layouts hold wrapping, colours and find marks, and the cache must
 * be cleared when one of these changes. The selection is two places, anchor_ and caret_, turned
 * into a range per row on demand.
 */
#include "kit/code_rows_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

#include "kit/appearance.h"
#include "kit/code_colors.h"
#include "kit/colors.h"
#include "kit/follow_palette.h"
#include "core/presentation.h"
#include "kit/type_scale.h"

namespace {

// Scroll positions include this margin and heights_ does not, so code converting between the two
// adds or subtracts it.
constexpr int inset = 6;      // above the first row and below the last
constexpr int padX = 6;       // inside a cell, left and right
constexpr int padY = 2;       // inside a cell, top and bottom
constexpr int gap = 6;        // between a cell's parts
constexpr int signWidth = 12;
// Lines longer than this are laid out one screen line at a time.
constexpr qsizetype longLine = 2000;

QColor withAlpha(QColor color, float alpha) {
  color.setAlphaF(alpha);
  return color;
}

// Drops the parts of the changed span that find marks cover (the mark is
// drawn there anyway): two translucent backgrounds meeting inside a mark at a
// fractional x leave a seam.
void clearSpanUnderMarks(Highlighted& colours) {
  // The formats lie in three groups, in this order: tokens, changed spans, find marks. The two
  // counts are the only record of where a group ends.
  auto& formats = colours.formats;
  const qsizetype marks = colours.tokens + colours.spans;
  if (colours.spans == 0 || marks == formats.size()) return;
  QList<QTextLayout::FormatRange> kept;
  const auto keep = [&](const QTextLayout::FormatRange& span, int from, int to) {
    QTextLayout::FormatRange part = span;
    part.start = from;
    part.length = to - from;
    kept.append(part);
  };
  // A span 10..30 with marks 12..15 and 20..22 is kept as 10..12, 15..20 and 22..30. `from` is the
  // start of what is still uncovered; the early break needs the marks in ascending order.
  for (qsizetype k = colours.tokens; k < marks; ++k) {
    const QTextLayout::FormatRange span = formats[k];
    const int end = span.start + span.length;
    int from = span.start;
    for (qsizetype m = marks; m < formats.size() && from < end; ++m) {
      const int first = formats[m].start;
      const int last = first + formats[m].length;
      if (last <= from) continue;
      if (first >= end) break;
      if (first > from) keep(span, from, first);
      from = std::max(from, last);
    }
    if (from < end) keep(span, from, end);
  }
  // The pieces go back between tokens and marks, and the count is updated with them, because
  // piece() finds the groups by these counts.
  formats.remove(colours.tokens, colours.spans);
  for (qsizetype k = 0; k < kept.size(); ++k) formats.insert(colours.tokens + k, kept[k]);
  colours.spans = kept.size();
}

}  // namespace

CodeRowsView::CodeRowsView(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(false);
  // An empty set of rows stands in until setRows(), so resize and paint code can dereference rows_
  // without a null check.
  rows_ = std::make_shared<const ReaderRows>();
  refont();
  // Laid-out lines carry their colours: lay them out again in a new appearance.
  followPalette(this, [this] { invalidate(); });
}

// Derives both fonts and the cell metrics from size_. Row heights depend on the result, so
// remeasure() has to follow once there are rows. Pixel sizes must be above zero, and advance_ is
// kept at 1 or more because perLine() divides by it.
void CodeRowsView::refont() {
  code_ = fontFor(TextStyle::body, true);
  code_.setPixelSize(std::max(1, size_));
  numbers_ = code_;
  numbers_.setPixelSize(std::max(1, size_ - 2));
  const QFontMetricsF metrics(code_);
  lineHeight_ = metrics.height();
  advance_ = std::max<qreal>(1, metrics.horizontalAdvance(u'M'));
}


// The rows must not be null, as remeasure() reads them at once. The selection is dropped because
// its places index the old rows; current_ is left as it is, so the caller resets it when needed.
void CodeRowsView::setRows(std::shared_ptr<const ReaderRows> rows, bool patch, bool split) {
  rows_ = std::move(rows);
  patch_ = patch;
  split_ = split;
  anchor_.reset();
  caret_.reset();
  selecting_ = false;
  remeasure();
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void CodeRowsView::setFontSize(int size) {
  if (size == size_) return;
  // Read before the heights change: afterwards the same scroll value would point at a different
  // row.
  const int top = heights_.rowAt(verticalScrollBar()->value() - inset);
  size_ = size;
  refont();
  remeasure();
  if (top >= 0) verticalScrollBar()->setValue(int(heights_.top(top)));
  viewport()->update();
}

void CodeRowsView::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  // Cached layouts have the old find marks in their formats. The heights are left alone.
  laid_.clear();
  viewport()->update();
}

// The current row is a background filled while painting, so no layout has to be redone.
void CodeRowsView::setCurrent(std::optional<int> row) {
  if (row == current_) return;
  current_ = row;
  viewport()->update();
}

// --- geometry

qreal CodeRowsView::textX(bool header) const {
  if (header) return padX;
  // At size 13 the number column is 45.5 wide, so text starts at 6 + 45.5 + 6 = 57.5, or at 75.5
  // in a patch, where the sign column and its gap add 18.
  return padX + numberWidth() + gap + (patch_ ? signWidth + gap : 0);
}

qreal CodeRowsView::textWidth(qreal cellWidth, bool header) const {
  // A patch cell 400 wide at size 13 leaves 400 - 75.5 - 12 = 312.5 for text. The floor of 1
  // covers a viewport narrower than the columns.
  return std::max<qreal>(1, cellWidth - textX(header) - gap - padX);
}

int CodeRowsView::perLine(qreal width) const {
  // A width of 312.5 with an advance of 8 holds 39 characters. At least one is allowed per line,
  // however narrow the cell.
  return std::max(1, int(std::floor(width / advance_)));
}

std::array<CodeRowsView::CellBox, 2> CodeRowsView::boxes(const CodeRow& row) const {
  const qreal width = viewport()->width();
  if (row.header || !(patch_ && split_)) return {CellBox{0, width}, CellBox{}};
  // One pixel between the cells is reserved for the divider, and a spare pixel goes to the right:
  // a width of 800 gives 0..399 and 400..800.
  const qreal half = std::floor((width - 1) / 2);
  return {CellBox{0, half}, CellBox{half + 1, width - half - 1}};
}

// Guesses a height from column counts alone, without creating a layout. The taller cell decides:
// three lines of 15 give 45 + 2 * 2 = 49, while a single line may fall back to the minimum height.
// Word wrapping can need more lines than the count suggests, which laid() corrects later.
int CodeRowsView::estimate(int index) const {
  const CodeRow& row = rows_->rows[index];
  const auto cells = boxes(row);
  const qreal lineHeight = lineHeight_;
  qreal content = 0;
  const auto measure = [&](const std::optional<CodeLine>& line, int columns, const CellBox& box) {
    if (!line) return;
    const int lines = wrappedLines(columns, perLine(textWidth(box.width, row.header)));
    content = std::max(content, lines * lineHeight);
  };
  measure(row.left, rows_->columns[index][0], cells[0]);
  if (!row.header && patch_ && split_) measure(row.right, rows_->columns[index][1], cells[1]);
  return std::max(minimumRowHeight(), int(std::ceil(content)) + 2 * padY);
}

// Restarts from estimates for every row, so exact heights found earlier are lost. Needed after any
// change to rows, fonts, split mode or viewport width.
void CodeRowsView::remeasure() {
  laid_.clear();
  std::vector<int> heights(size_t(rows_->rows.size()));
  for (int i = 0; i < int(heights.size()); ++i) heights[size_t(i)] = estimate(i);
  heights_.reset(std::move(heights));
  verticalScrollBar()->setSingleStep(int(lineHeight_));
  updateRange();
}

void CodeRowsView::invalidate() {
  laid_.clear();
  viewport()->update();
}

// Totals are 64-bit but a scroll bar holds an int, hence the cap. Without rows the insets are left
// out too, giving an empty range.
void CodeRowsView::updateRange() {
  const qint64 total = heights_.count() ? heights_.total() + 2 * inset : 0;
  const qint64 maximum = std::max<qint64>(0, total - viewport()->height());
  verticalScrollBar()->setRange(0, int(std::min<qint64>(maximum, std::numeric_limits<int>::max())));
  verticalScrollBar()->setPageStep(std::max(1, viewport()->height()));
}

qint64 CodeRowsView::contentY(int row) const { return inset + heights_.top(row); }

QRect CodeRowsView::rowRect(int index) const {
  const qint64 y = contentY(index) - verticalScrollBar()->value();
  return QRect(0, int(y), viewport()->width(), heights_.height(index));
}

std::pair<int, int> CodeRowsView::rowsOnScreen() const {
  if (!heights_.count()) return {-1, -1};
  const qint64 scroll = verticalScrollBar()->value();
  // rowAt() is also asked about positions in the insets, outside the rows; callers use its answer
  // as an index unchecked, so it has to be a valid row whenever there are rows.
  return {heights_.rowAt(scroll - inset), heights_.rowAt(scroll + viewport()->height() - inset)};
}

// --- exact layout of the rows on screen

CodeRowsView::Cell CodeRowsView::layCell(const std::optional<CodeLine>& line, bool header, qreal width) const {
  Cell cell;
  cell.line = line;
  cell.header = header;
  if (!line) return cell;
  // Colours are worked out before the long-line branch because piece() later clips them to each
  // screen line.
  cell.colours = highlighted(*line, query_, header, codeColors(palette()));
  clearSpanUnderMarks(cell.colours);
  const QString& text = line->text;
  // Above the limit only the cut points are computed here; piece() lays out single screen lines
  // when they are drawn or hit. Text of exactly 2000 units still gets a full layout.
  if (text.size() > longLine) {
    cell.breaks = columnBreaks(text, perLine(width));
    cell.lines = int(cell.breaks.size());
    return cell;
  }
  auto layout = std::make_shared<QTextLayout>(text, code_);
  QTextOption option;
  // Breaks between words where possible, but splits a word that is wider than the whole line.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setTabStopDistance(advance_ * tabColumns);
  layout->setTextOption(option);
  layout->setFormats(cell.colours.formats);
  layout->beginLayout();
  qreal y = 0;
  // Each line needs its width before its height is known, and the running y stacks the lines,
  // since QTextLayout does not place them itself.
  for (QTextLine textLine = layout->createLine(); textLine.isValid(); textLine = layout->createLine()) {
    textLine.setLineWidth(width);
    textLine.setPosition(QPointF(0, y));
    y += textLine.height();
  }
  layout->endLayout();
  cell.lines = std::max(1, layout->lineCount());
  cell.layout = std::move(layout);
  return cell;
}

// Returns the cached layout or makes one, recording the exact height in heights_, which can shift
// every row below. The reference points into laid_, so it must not be used after another laid()
// call or a clear, either of which may move or destroy the entry.
const CodeRowsView::Laid& CodeRowsView::laid(int index) {
  const auto found = laid_.constFind(index);
  if (found != laid_.constEnd()) return *found;
  const CodeRow& row = rows_->rows[index];
  const auto cells = boxes(row);
  Laid out;
  out.cells[0] = layCell(row.left, row.header, textWidth(cells[0].width, row.header));
  if (!row.header && patch_ && split_) out.cells[1] = layCell(row.right, false, textWidth(cells[1].width, false));
  const qreal lineHeight = lineHeight_;
  qreal content = 0;
  for (const Cell& cell : out.cells) {
    if (!cell.line) continue;
    // Long lines have no full layout, so their height is the line count times the line height, the
    // same step paintCell() uses to place them.
    const qreal height = cell.layout ? cell.layout->boundingRect().height() : cell.lines * lineHeight;
    content = std::max({content, height, lineHeight});
  }
  out.height = std::max(minimumRowHeight(), int(std::ceil(content)) + 2 * padY);
  heights_.set(index, out.height);
  return *laid_.insert(index, std::move(out));
}

void CodeRowsView::settle() {
  if (!heights_.count()) return;
  // Bounds the cache on a long scroll. It is emptied here, before any layout of this pass is in
  // use.
  if (laid_.size() > 4000) laid_.clear();
  QScrollBar* bar = verticalScrollBar();
  const qint64 scroll = bar->value();
  // The view is held by its top row and the distance scrolled into it, not by the scroll value,
  // which stops matching once heights above or at the top change. At the very top the offset is
  // -6, the inset.
  const int anchor = heights_.rowAt(scroll - inset);
  const qint64 offset = scroll - contentY(anchor);
  // Exact heights can bring other rows into view, so the walk repeats until nothing changes, three
  // times at most.
  for (int pass = 0; pass < 3; ++pass) {
    bool changed = false;
    const qint64 top = contentY(anchor) + offset;
    for (int row = heights_.rowAt(top - inset); row < heights_.count(); ++row) {
      if (contentY(row) >= top + viewport()->height()) break;
      const int before = heights_.height(row);
      // The old height is read first because laid() overwrites it. laid() also stands before the
      // ||, so it runs for each row even after a change was seen.
      changed = laid(row).height != before || changed;
    }
    if (!changed) break;
  }
  updateRange();
  // If the top row shrank, the offset is held inside it: 50 pixels into a row that turns out 40
  // high becomes 39.
  const qint64 wanted = contentY(anchor) + std::min<qint64>(offset, heights_.height(anchor) - 1);
  if (wanted != scroll && anchor > 0) {
    // Runs during painting, so the bar's signal is blocked to keep the move from calling
    // scrollContentsBy() and asking for another repaint.
    const QSignalBlocker quiet(bar);
    bar->setValue(int(std::min<qint64>(wanted, bar->maximum())));
  }
}

void CodeRowsView::scrollToRow(int row, bool centred) {
  if (row < 0 || row >= heights_.count()) return;
  // Rows around the target get their exact heights first, so it stays put.
  const int reach = viewport()->height();
  laid(row);
  // One viewport height is laid out in each direction, enough for either alignment. Corrections
  // above the row move it, so its position is read only after both loops.
  for (int up = row - 1, covered = 0; up >= 0 && covered < reach; --up) covered += laid(up).height;
  for (int down = row + 1, covered = 0; down < heights_.count() && covered < reach; ++down)
    covered += laid(down).height;
  updateRange();
  // Centring a row at 1000 that is 20 high in a viewport of 400 gives 1000 + 10 - 200 = 810.
  // Otherwise the row's top lands just below the inset.
  const qint64 value = centred ? contentY(row) + heights_.height(row) / 2 - viewport()->height() / 2
                               : heights_.top(row);
  verticalScrollBar()->setValue(int(std::clamp<qint64>(value, 0, verticalScrollBar()->maximum())));
  viewport()->update();
}

// --- painting

QTextLayout* CodeRowsView::piece(const Cell& cell, int index) const {
  auto& slot = cell.pieces[index];
  if (slot) return slot.get();
  const QString& text = cell.line->text;
  const qsizetype start = cell.breaks[size_t(index)];
  const qsizetype end = size_t(index) + 1 < cell.breaks.size() ? cell.breaks[size_t(index) + 1] : text.size();
  auto layout = std::make_shared<QTextLayout>(text.mid(start, end - start), code_);
  // Each group of ranges ascends, so only the ones over this piece are looked at.
  QList<QTextLayout::FormatRange> formats;
  const auto& all = cell.colours.formats;
  const qsizetype groups[] = {0, cell.colours.tokens, cell.colours.tokens + cell.colours.spans, all.size()};
  for (int group = 0; group < 3; ++group) {
    // The binary search skips ranges that end before this piece, so the ranges within a group must
    // not overlap.
    const auto first = std::partition_point(all.begin() + groups[group], all.begin() + groups[group + 1],
                                            [start](const auto& range) { return range.start + range.length <= start; });
    for (auto range = first; range != all.begin() + groups[group + 1] && range->start < end; ++range) {
      const qsizetype from = std::max<qsizetype>(range->start, start);
      const qsizetype to = std::min<qsizetype>(range->start + range->length, end);
      if (to <= from) continue;
      QTextLayout::FormatRange clipped = *range;
      // Ranges become relative to the piece: 150..170 in a piece covering 80..160 is clipped to
      // 150..160 and stored as start 70, length 10.
      clipped.start = int(from - start);
      clipped.length = int(to - from);
      formats.append(clipped);
    }
  }
  QTextOption option;
  // The text is already cut to the column count, so a second wrap would only produce lines that
  // are never created or drawn.
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabStopDistance(advance_ * tabColumns);
  layout->setTextOption(option);
  layout->setFormats(formats);
  layout->beginLayout();
  layout->createLine().setPosition(QPointF(0, 0));
  layout->endLayout();
  slot = std::move(layout);
  return slot.get();
}

// Paints back to front: row tint, number, sign, then text with the selection. A missing line still
// gets this far as an empty cell, then stops before the text.
void CodeRowsView::paintCell(QPainter& painter, const Cell& cell, const CellBox& box, qreal top, qreal height,
                             int row, int side) {
  const bool dark = isDark(palette());
  const QRectF area(box.x, top, box.width, height);
  const QString sign = cell.line ? cell.line->sign : QString();
  const QColor signColour = sign == addedSign()     ? systemColor(SystemColor::Green, dark)
                            : sign == removedSign() ? systemColor(SystemColor::Red, dark)
                                                    : QColor();
  if (cell.header) painter.fillRect(area, withAlpha(Color::iris(), 0.07f));
  else if (signColour.isValid()) painter.fillRect(area, withAlpha(signColour, 0.12f));

  const qreal lineHeight = lineHeight_;
  if (!cell.header) {
    painter.setFont(numbers_);
    painter.setPen(secondary(palette()));
    const QString number = cell.line && cell.line->number ? QString::number(*cell.line->number) : QString();
    // The box is one line high, so a wrapped row shows its number beside its first screen line
    // only.
    painter.drawText(QRectF(box.x + padX, top + padY, numberWidth(), lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                     number);
    if (patch_ && signColour.isValid()) {
      painter.setFont(code_);
      painter.setPen(signColour);
      painter.drawText(QRectF(box.x + padX + numberWidth() + gap, top + padY, signWidth, lineHeight),
                       Qt::AlignCenter, sign);
    }
  }
  if (!cell.line) return;
  painter.setPen(palette().color(QPalette::Text));
  const QPointF origin(box.x + textX(cell.header), top + padY);
  const auto [from, to] = selectionIn(row, side);
  const QColor chosen = withAlpha(palette().color(QPalette::Highlight), 0.45f);
  const auto selection = [&](qsizetype start, qsizetype end) {
    QList<QTextLayout::FormatRange> ranges;
    // Intersects the row's selection with one stretch of text and makes it relative: 100..170 over
    // 80..160 becomes start 20, length 60.
    const qsizetype a = std::max(from, start);
    const qsizetype b = std::min(to, end);
    if (b > a) {
      QTextLayout::FormatRange range;
      range.start = int(a - start);
      range.length = int(b - a);
      range.format.setBackground(chosen);
      ranges.append(range);
    }
    return ranges;
  };
  if (cell.layout) {
    cell.layout->draw(&painter, origin, selection(0, cell.line->text.size()));
    return;
  }
  // A long line: only its screen lines in view.
  const QRectF visible = QRectF(viewport()->rect()).intersected(area);
  // Rounded outward so that partly visible lines are drawn, then limited to lines that exist.
  const int first = std::max(0, int(std::floor((visible.top() - origin.y()) / lineHeight)));
  const int last = std::min(cell.lines - 1, int(std::ceil((visible.bottom() - origin.y()) / lineHeight)));
  for (int k = first; k <= last; ++k) {
    const qsizetype start = cell.breaks[size_t(k)];
    const qsizetype end = size_t(k) + 1 < cell.breaks.size() ? cell.breaks[size_t(k) + 1] : cell.line->text.size();
    piece(cell, k)->draw(&painter, origin + QPointF(0, k * lineHeight), selection(start, end));
  }
}

void CodeRowsView::paintEvent(QPaintEvent* event) {
  // Must come first: it can change both the heights and the scroll value that everything below
  // reads.
  settle();
  QPainter painter(viewport());
  const bool dark = isDark(palette());
  const QColor line = Color::role(Color::Role::separator, dark);
  const auto [first, last] = rowsOnScreen();
  if (first < 0) return;
  const QRect clip = event->rect();
  for (int index = first; index <= last; ++index) {
    const QRect rect = rowRect(index);
    if (rect.bottom() < clip.top() || rect.top() > clip.bottom()) continue;
    const Laid& row = laid(index);
    // Filled before the cells, so their translucent tints blend over it.
    if (current_ == index) painter.fillRect(rect, withAlpha(Color::iris(), 0.2f));
    const CodeRow& code = rows_->rows[index];
    const auto cells = boxes(code);
    paintCell(painter, row.cells[0], cells[0], rect.top(), rect.height(), index, 0);
    if (!code.header && patch_ && split_) {
      painter.fillRect(QRectF(cells[0].width, rect.top(), 1, rect.height()), line);
      paintCell(painter, row.cells[1], cells[1], rect.top(), rect.height(), index, 1);
    }
  }
}

void CodeRowsView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int top = heights_.rowAt(verticalScrollBar()->value() - inset);
  // The width decides the wrapping, so all heights are estimated again.
  remeasure();
  if (top > 0) verticalScrollBar()->setValue(int(heights_.top(top)));
}

// Painting takes its position from the scroll bar, so a repaint is all that scrolling needs.
void CodeRowsView::scrollContentsBy(int, int) { viewport()->update(); }

void CodeRowsView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    refont();
    remeasure();
  }
}

// --- selection

std::optional<CodeRowsView::Place> CodeRowsView::placeAt(QPoint point, std::optional<int> side) {
  if (!heights_.count()) return std::nullopt;
  const qint64 y = verticalScrollBar()->value() + point.y() - inset;
  const int index = heights_.rowAt(y);
  const CodeRow& code = rows_->rows[index];
  const auto cells = boxes(code);
  const bool twoCells = !code.header && patch_ && split_;
  const int chosen = side ? *side : (twoCells && point.x() >= cells[1].x ? 1 : 0);
  Place place{index, chosen, 0};
  const Laid& row = laid(index);
  const Cell& cell = row.cells[twoCells ? chosen : 0];
  if (!cell.line) return place;
  const qsizetype length = cell.line->text.size();
  // Above the first row means the start of its text; below the last row means the end of that
  // row's text.
  if (y < 0) return place;
  if (y >= heights_.total()) {
    place.offset = length;
    return place;
  }
  const CellBox& box = cells[twoCells ? chosen : 0];
  const qreal x = point.x() - box.x - textX(cell.header);
  const qreal within = y - heights_.top(index) - padY;
  if (cell.layout) {
    for (int i = 0; i < cell.layout->lineCount(); ++i) {
      const QTextLine line = cell.layout->lineAt(i);
      // The last screen line also takes points beneath it, such as the space under the shorter of
      // two cells.
      if (within < line.y() + line.height() || i + 1 == cell.layout->lineCount()) {
        place.offset = within < 0 ? 0 : line.xToCursor(x);
        break;
      }
    }
  } else {
    const qreal lineHeight = lineHeight_;
    const int k = std::clamp(int(std::floor(within / lineHeight)), 0, cell.lines - 1);
    place.offset = cell.breaks[size_t(k)] + piece(cell, k)->lineAt(0).xToCursor(x);
  }
  place.offset = std::clamp<qsizetype>(place.offset, 0, length);
  return place;
}

// Gives the selected half-open range of one row, with {0, 0} for none. From row 3 offset 5 to row
// 6 offset 2, row 3 runs from 5 to its end, rows 4 and 5 are whole and row 6 is 0..2. Header rows
// span both sides, so they are selected whichever side the drag began on.
std::pair<qsizetype, qsizetype> CodeRowsView::selectionIn(int row, int side) const {
  if (!anchor_ || !caret_) return {0, 0};
  const auto before = [](const Place& a, const Place& b) {
    return a.row != b.row ? a.row < b.row : a.offset < b.offset;
  };
  const Place from = before(*caret_, *anchor_) ? *caret_ : *anchor_;
  const Place to = before(*caret_, *anchor_) ? *anchor_ : *caret_;
  if (row < from.row || row > to.row) return {0, 0};
  const CodeRow& code = rows_->rows[row];
  if (!code.header && side != anchor_->side) return {0, 0};
  const std::optional<CodeLine>& line = code.header || side == 0 ? code.left : code.right;
  if (!line) return {0, 0};
  return {row == from.row ? from.offset : 0, row == to.row ? to.offset : line->text.size()};
}

QString CodeRowsView::selectedText() const {
  if (!anchor_ || !caret_) return QString();
  const int side = anchor_->side;
  QStringList lines;
  for (int row = std::min(anchor_->row, caret_->row); row <= std::max(anchor_->row, caret_->row); ++row) {
    const CodeRow& code = rows_->rows[row];
    const std::optional<CodeLine>& line = code.header || side == 0 ? code.left : code.right;
    // A row with nothing on this side adds no blank line. A selected row with an empty range does
    // add one, so ending at offset 0 of the next row yields a final newline.
    if (!line) continue;
    const auto [from, to] = selectionIn(row, side);
    lines << line->text.mid(from, to - from);
  }
  return lines.join(u'\n');
}

void CodeRowsView::copy() const {
  const QString text = selectedText();
  // An empty selection leaves the clipboard as it was.
  if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void CodeRowsView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  setFocus(Qt::MouseFocusReason);
  anchor_ = placeAt(event->position().toPoint(), std::nullopt);
  // Equal ends make an empty selection, so a plain click clears the previous one.
  caret_ = anchor_;
  selecting_ = true;
  viewport()->update();
}

void CodeRowsView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !anchor_) return;
  const QPoint point = event->position().toPoint();
  // Dragging past an edge scrolls that way.
  QScrollBar* bar = verticalScrollBar();
  // The distance past the edge is the step: 15 pixels above scrolls up by 15 for that move. This
  // precedes placeAt(), which reads the scroll value.
  if (point.y() < 0) bar->setValue(bar->value() + point.y());
  else if (point.y() > viewport()->height()) bar->setValue(bar->value() + point.y() - viewport()->height());
  caret_ = placeAt(point, anchor_->side);
  viewport()->update();
}

void CodeRowsView::mouseReleaseEvent(QMouseEvent* event) {
  // Only the drag ends; the selection stays for copying.
  if (event->button() == Qt::LeftButton) selecting_ = false;
}

void CodeRowsView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) return copy();
  QScrollBar* bar = verticalScrollBar();
  if (event->key() == Qt::Key_Home) return bar->setValue(0);
  if (event->key() == Qt::Key_End) return bar->setValue(bar->maximum());
  QAbstractScrollArea::keyPressEvent(event);
}

bool CodeRowsView::event(QEvent* event) {
  // Copying the selection goes before any window-wide key.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event) == QKeySequence::Copy) {
    // Accepting the override makes Qt deliver the key as a normal press, which keyPressEvent()
    // then handles.
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}
