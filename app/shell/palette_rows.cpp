/*
 * Feeds the palette's list and paints its rows. The model holds the choices and the number of the
 * highlighted row; the delegate reads each row through the model's roles. Painting works inwards:
 * the icon at the left, then the Return mark and the subtitle at the right each cut their space
 * off rest, and the title, drawn last, gets what remains.
 */
#include "shell/palette_rows.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

void PaletteRows::setChoices(const Choices& choices, int highlighted) {
  beginResetModel();
  choices_ = choices;
  highlighted_ = highlighted;
  endResetModel();
}

void PaletteRows::setHighlighted(int row) {
  const int old = highlighted_;
  // Set before the signals, because a view asking for HighlightRole must get the new row. The old
  // row is announced too, or it could keep its wash; a number outside the list is skipped.
  highlighted_ = row;
  for (const int changed : {old, row})
    if (changed >= 0 && changed < choices_.size())
      emit dataChanged(index(changed), index(changed), {HighlightRole});
}

int PaletteRows::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(choices_.size());
}

QVariant PaletteRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= choices_.size()) return {};
  const Choice& c = choices_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return c.title;
    // The tooltip gives the full texts, since paint() may shorten both.
    case Qt::ToolTipRole: return c.subtitle.isEmpty() ? c.title : c.title + u'\n' + c.subtitle;
    case SubtitleRole: return c.subtitle;
    case IconRole: return c.icon;
    case IdRole: return c.id;
    case HighlightRole: return index.row() == highlighted_;
    default: return {};
  }
}

QSize PaletteRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  // The gap is part of the item's size but paint() uses only height, which leaves it free below
  // the row.
  return {option.rect.width(), height + gap};
}

void PaletteRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRect row(option.rect.left(), option.rect.top(), option.rect.width(), height);
  const bool highlighted = index.data(PaletteRows::HighlightRole).toBool();
  if (highlighted) {
    QColor wash = Color::iris();
    wash.setAlphaF(0.22f);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(row), 7, 7);
    painter->fillPath(shape, wash);
  }

  const qreal ratio = painter->device()->devicePixelRatioF();
  const QColor dim = secondary(option.palette);
  QRect rest = row.adjusted(12, 0, -12, 0);

  const int glyph = 18;
  const QPixmap icon = symbolPixmap(index.data(PaletteRows::IconRole).toString(), glyph,
                                    tint(option.palette), ratio);
  // The 18-point glyph is centred in a 20-point column. QRect::center() rounds down, which the + 1
  // makes up for: in a row 40 high, 19 - 9 + 1 leaves 11 points above and 11 below.
  painter->drawPixmap(QPoint(rest.left() + (20 - glyph) / 2, row.center().y() - glyph / 2 + 1),
                      icon);
  rest.setLeft(rest.left() + 20 + 12);

  if (highlighted) {
    const int mark = 14;
    const QPixmap enter = symbolPixmap(QStringLiteral("return"), mark, dim, ratio);
    // QRect::right() is the last column inside, so + 1 puts the mark flush with it.
    painter->drawPixmap(QPoint(rest.right() - mark + 1, row.center().y() - mark / 2 + 1), enter);
    rest.setRight(rest.right() - mark - 12);
  }

  // The subtitle takes what it needs up to 240 points; the title the rest.
  const QFont caption = fontFor(TextStyle::caption);
  const QFontMetrics captionMetrics(caption);
  const QString subtitle = index.data(PaletteRows::SubtitleRole).toString();
  // Rounded up, so a subtitle that fits is never shortened.
  const int needed = int(std::ceil(QFontMetricsF(caption).horizontalAdvance(subtitle)));
  // At most half the remaining width goes to the subtitle: with 400 points left, one needing 300
  // gets 200; with 600 left it gets 240.
  const int subtitleWidth = std::min({needed, 240, std::max(rest.width() / 2, 0)});
  if (subtitleWidth > 0) {
    const QRect place(rest.right() - subtitleWidth + 1, row.top(), subtitleWidth, row.height());
    painter->setFont(caption);
    painter->setPen(dim);
    painter->drawText(place, Qt::AlignRight | Qt::AlignVCenter,
                      captionMetrics.elidedText(subtitle, Qt::ElideMiddle, subtitleWidth));
    rest.setRight(place.left() - 12);
  }

  const QFont body = fontFor(TextStyle::body);
  painter->setFont(body);
  painter->setPen(option.palette.color(QPalette::WindowText));
  painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(body).elidedText(index.data().toString(), Qt::ElideMiddle,
                                                  std::max(rest.width(), 0)));
  painter->restore();
}
