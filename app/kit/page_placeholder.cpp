/*
 * Shows one centred label with the page's title; the Page base has to be built first, because
 * title() looks the text up by id().
 */
#include "kit/page_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/type_scale.h"

PagePlaceholder::PagePlaceholder(PageId id, Store& s, QWidget* parent) : Page(id, s, parent) {
  auto* column = new QVBoxLayout(this);
  auto* label = new QLabel(title(), this);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(fontFor(TextStyle::title3));
  followColor(label, secondary);
  column->addWidget(label, 1);
}
