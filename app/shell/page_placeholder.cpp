/*
 * Shows one page's title in the middle of an otherwise empty widget. The constructor calls
 * title(), so page_ has to be initialized before its body runs; an index outside the page table
 * gives an empty title.
 */
#include "page_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "appearance.h"
#include "core/presentation.h"
#include "type_scale.h"

PagePlaceholder::PagePlaceholder(int page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName(QStringLiteral("page"));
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

QString PagePlaceholder::title() const { return pages().value(page_); }
