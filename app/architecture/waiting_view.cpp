/*
 * Centres a spinner and its label by equal stretches on both sides of a row and a column, with Qt
 * parents owning the parts.
 */
#include "architecture/waiting_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "kit/spinner.h"

QWidget* waitingView(const QString& label, QWidget* parent) {
  auto* view = new QWidget(parent);
  auto* column = new QVBoxLayout(view);
  column->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(new Spinner(20, view));
  row->addWidget(new QLabel(label, view));
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  return view;
}
