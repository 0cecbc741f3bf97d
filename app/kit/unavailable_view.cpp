/*
 * Builds a centred column of symbol, title and wrapping description, held in the middle by equal
 * stretches above and below.
 */
#include "kit/unavailable_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

constexpr int kGlyph = 40;

}  // namespace

UnavailableView::UnavailableView(const QString& title, const QString& symbol,
                                 const QString& description, QWidget* parent)
    : QWidget(parent),
      symbol_(symbol),
      glyph_(new QLabel(this)),
      title_(new QLabel(title, this)),
      description_(new QLabel(description, this)) {
  setObjectName(QStringLiteral("unavailable"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(8);
  column->addStretch(1);
  for (QLabel* label : {glyph_, title_, description_}) {
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps a title or description such as "a <b> c" from being read as markup.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
  }
  column->addStretch(1);
  title_->setFont(fontFor(TextStyle::title3, QFont::Bold));
  description_->setWordWrap(true);
  followColor(title_, secondary);
  followColor(description_, secondary);
  // A pixmap has its colour baked in, unlike a label's text, so the glyph is drawn from symbol_
  // inside the callback, with the palette and pixel ratio of that moment.
  followPalette(glyph_, [this] {
    glyph_->setPixmap(symbolPixmap(symbol_, kGlyph, secondary(palette()), devicePixelRatioF()));
  });
}

QString UnavailableView::title() const { return title_->text(); }

QString UnavailableView::description() const { return description_->text(); }

void UnavailableView::setDescription(const QString& description) { description_->setText(description); }
