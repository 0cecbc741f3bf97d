#include "analysis/inspector.h"

#include <QLabel>
#include <QVBoxLayout>

#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/type_scale.h"

Inspector::Inspector(Store& s, const Report& r, QWidget* parent) : QWidget(parent), s_(s), r_(r) {
  setObjectName(QStringLiteral("inspector"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 20, 16, 20);
  auto* label = new QLabel(tr("Inspector"), this);
  label->setFont(fontFor(TextStyle::headline));
  followColor(label, secondary);
  column->addWidget(label);
  column->addStretch(1);
}
