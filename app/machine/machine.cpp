#include "machine/machine.h"

#include "film/export_movie.h"
#include "kit/reduce_motion.h"
#include "kit/symbols.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

Machine::Machine(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::TimeMachine, s, parent), r_(r), reduceMotion_(reduceMotion()) {
  auto* bar = new QHBoxLayout();
  auto* button = new QPushButton(symbol(QStringLiteral("film")), QStringLiteral("Export"), this);
  button->setAutoDefault(false);
  bar->addStretch(1);
  bar->addWidget(button);
  static_cast<QBoxLayout*>(layout())->insertLayout(0, bar);
  connect(button, &QPushButton::clicked, this, &Machine::openExport);
}

void Machine::openExport() {
  playing_ = false;
  exporting_ = true;
  auto* sheet = new ExportMovie(store(), r_, this);
  connect(sheet, &QDialog::finished, this, [this, sheet] {
    exporting_ = false;
    sheet->deleteLater();
  });
  sheet->open();
}
