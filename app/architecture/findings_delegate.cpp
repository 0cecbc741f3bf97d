/*
 * Draws a finding as a title, a detail line and an optional row of buttons, and reports a click on
 * one of them through pressed. The buttons are painted, not widgets: findingButtons() decides
 * which exist, buttonRects() where they lie, and sizing, painting and clicking all rely on these
 * two. The order of that list ties label, rectangle and action together by index.
 */
#include "architecture/findings_delegate.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>

#include "core/row_table.h"
#include "kit/appearance.h"
#include "kit/list_look.h"
#include "kit/row_buttons.h"
#include "kit/type_scale.h"

namespace {

constexpr int inset = 6;    // above and below the entry
constexpr int spacing = 6;  // between its lines

// Used for measuring as well as drawing, so that heights and text agree.
QFont titleFont() {
  QFont font = fontFor(TextStyle::body, true);
  font.setBold(true);
  return font;
}
QFont buttonFont() { return fontFor(TextStyle::caption); }

QList<RowButton> rowButtonsOf(const QList<FindingButton>& buttons) {
  QList<RowButton> row;
  for (const FindingButton& button : buttons) row.append({button.text, {}});
  return row;
}

}  // namespace

// Hidden coupling with paths gets all three buttons, without paths just "Shared commits". Cycles
// with paths get the graph, other kinds with paths the timeline, and without paths none.
QList<FindingButton> findingButtons(int kind, const Finding& finding) {
  QList<FindingButton> buttons;
  const bool coupling = kind == Findings::HiddenCoupling;
  if (coupling) buttons.append({QStringLiteral("Shared commits"), FindingAction::SharedCommits});
  if (!finding.paths.isEmpty()) {
    if (kind == Findings::Cycles) buttons.append({QStringLiteral("Dependency Graph"), FindingAction::DependencyGraph});
    else buttons.append({QStringLiteral("File Timeline"), FindingAction::FileTimeline});
    if (coupling) buttons.append({QStringLiteral("Dependency Graph"), FindingAction::DependencyGraph});
  }
  return buttons;
}

// The kind comes as a function and is asked for at each use, so the delegate follows a change of
// kind without being told.
FindingsDelegate::FindingsDelegate(QAbstractItemView& view, std::function<int()> kind)
    : QStyledItemDelegate(&view), view_(view), kind_(std::move(kind)) {}

const Finding& FindingsDelegate::findingAt(const QModelIndex& index) const {
  // The cast is unchecked: the view's model must be a RowTable of findings itself, with no proxy
  // in between.
  return static_cast<const RowTable<Finding>*>(index.model())->rowAt(index.row());
}

QList<QRect> FindingsDelegate::buttonRects(const QRect& row, const Finding& finding) const {
  const QList<RowButton> buttons = rowButtonsOf(findingButtons(kind_(), finding));
  // Also protects rects.first() below, which needs at least one button.
  if (buttons.isEmpty()) return {};
  // Repeats the steps by which paint() moves y past the title and detail; a change in one must be
  // made in the other.
  const int top = row.top() + inset + QFontMetrics(titleFont()).height() + spacing +
                  QFontMetrics(fontFor(TextStyle::body)).height() + spacing;
  const int height = QFontMetrics(buttonFont()).height() + 8;
  const QRect line(row.left(), top, row.width(), height);
  // Laid out from the trailing edge, then moved to the leading one.
  QList<QRect> rects = rowButtonRects(buttons, line, line.right(), buttonFont());
  // If the first button starts at 250 in a row starting at 10, the shift is 240 and the gaps
  // between buttons stay the same.
  const int shift = rects.first().left() - row.left();
  for (QRect& rect : rects) rect.translate(-shift, 0);
  return rects;
}

QSize FindingsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The extra pixel is for the divider. With heights of 18, 16 and 14 for title, detail and button
  // font this is 53, and 81 with buttons.
  int height = 2 * inset + QFontMetrics(titleFont()).height() + spacing +
               QFontMetrics(fontFor(TextStyle::body)).height() + 1;
  if (!findingButtons(kind_(), findingAt(index)).isEmpty())
    height += spacing + QFontMetrics(buttonFont()).height() + 8;
  return {option.rect.width(), height};
}

void FindingsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  const Finding& finding = findingAt(index);
  painter->save();
  const QRect row = option.rect;
  const int width = row.width();
  int y = row.top() + inset;
  // Draws one line and moves y below it, so the calls must come in reading order.
  const auto line = [&](const QFont& font, const QColor& color, const QString& text) {
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(QRect(row.left(), y, width, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(text, Qt::ElideRight, width));
    y += metrics.height() + spacing;
  };
  line(titleFont(), option.palette.color(QPalette::Text), finding.title);
  line(fontFor(TextStyle::body), secondary(option.palette), finding.detail);

  const QList<QRect> rects = buttonRects(row, finding);
  if (!rects.isEmpty()) {
    // The style option carries no pointer position, so the global one is mapped to the viewport,
    // where the rectangles live. (−1, −1) stands for a row without the pointer.
    const QPoint cursor = option.state & QStyle::State_MouseOver
                              ? view_.viewport()->mapFromGlobal(QCursor::pos())
                              : QPoint(-1, -1);
    paintRowButtons(painter, option, rowButtonsOf(findingButtons(kind_(), finding)), rects,
                    rowButtonAt(rects, cursor), buttonFont());
  }
  QColor divider = secondary(option.palette);
  divider.setAlphaF(0.3f);
  // bottom() of a QRect is its last pixel row, so the divider stays inside the entry.
  painter->fillRect(QRect(row.left(), row.bottom(), width, 1), divider);
  painter->restore();
}

bool FindingsDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
  const std::optional<QPoint> released = leftRelease(event);
  // Returning false leaves the event to the view's usual handling, as does a release beside the
  // buttons.
  if (!released) return false;
  const Finding finding = findingAt(index);  // a copy: the action may replace the rows
  const int hit = rowButtonAt(buttonRects(option.rect, finding), *released);
  if (hit < 0) return false;
  emit pressed(finding, findingButtons(kind_(), finding)[hit].action);
  return true;
}
