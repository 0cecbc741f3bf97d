#include "kit/page_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/appearance.h"
#include "kit/type_scale.h"

PagePlaceholder::PagePlaceholder(PageId id, Store& s, QWidget* parent) : Page(id, s, parent) {
  auto* column = new QVBoxLayout(this);
  auto* label = new QLabel(title(), this);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(fontFor(TextStyle::title3));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, secondary(palette()));
  label->setPalette(p);
  column->addWidget(label, 1);
}
