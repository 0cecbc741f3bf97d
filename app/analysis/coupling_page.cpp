/*
 * Keeps a page of settings in step with the shared store in both directions: each control writes
 * its change to the store, and storeChanged() copies the store's values back into the controls.
 * The path and the limits live in the store, while the choice between graph and list belongs to
 * the page. Changing that choice goes through buildRows(), which replaces the whole rows view.
 */
#include "analysis/coupling_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

#include "analysis/coupling_model.h"
#include "kit/file_chooser.h"
#include "analysis/pairs.h"
#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/segmented_picker.h"

namespace {

QSpinBox* stepper(const QString& label, int lowest, int highest, QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setPrefix(label);
  box->setRange(lowest, highest);
  box->setSingleStep(1);
  return box;
}

}  // namespace

Coupling::Coupling(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::ChangeCoupling, s, parent),
      r_(r),
      path_(new ElidedLabel),
      clear_(new QPushButton(QStringLiteral("Clear"))),
      mode_(new SegmentedPicker({QStringLiteral("Graph"), QStringLiteral("Ranking")}, 0)),
      minimum_(stepper(QStringLiteral("Minimum shared  "), 1, 100, this)),
      maximum_(stepper(QStringLiteral("Max files  "), 1, 500, this)),
      skipRoot_(new QCheckBox(QStringLiteral("Skip roots"))),
      column_(new QVBoxLayout(this)) {
  column_->setContentsMargins(20, 20, 20, 20);
  column_->setSpacing(14);

  auto* head = new QHBoxLayout;
  head->addWidget(new FileChooser(r_.Files, [this](const QString& path) {
    store().setPath(path);
  }, this));
  head->addWidget(path_, 1);
  head->addStretch(0);
  head->addWidget(clear_);
  mode_->setFixedWidth(170);
  head->addWidget(mode_);
  column_->addLayout(head);

  auto* settings = new QHBoxLayout;
  settings->addWidget(minimum_);
  settings->addWidget(maximum_);
  settings->addWidget(skipRoot_);
  settings->addStretch(1);
  column_->addLayout(settings);

  auto* note =
      new QLabel(QStringLiteral("Excludes merges, vendor and node_modules. J = Jaccard similarity."), this);
  followColor(note, secondary);
  column_->addWidget(note);

  connect(clear_, &QPushButton::clicked, this, [this] { store().setPath(QString()); });
  connect(mode_, &SegmentedPicker::chosen, this, [this](int index) { setGraph(index == 0); });
  connect(minimum_, &QSpinBox::valueChanged, this, [this](int value) {
    if (value != store().minimum()) store().setMinimum(value);
  });
  connect(maximum_, &QSpinBox::valueChanged, this, [this](int value) {
    if (value != store().maximum()) store().setMaximum(value);
  });
  connect(skipRoot_, &QCheckBox::toggled, this, [this](bool on) {
    if (on != store().skipRoot()) store().setSkipRoot(on);
  });

  // Called by hand once so that the controls start with the store's values; the connections above
  // are already live, and only the signal blockers keep this from writing back.
  storeChanged();
  buildRows();
}

void Coupling::setGraph(bool graph) {
  mode_->setCurrent(graph ? 0 : 1);
  // The view is rebuilt only for a real change of mode, because a rebuild throws the old view away
  // with its state.
  if (graph == graph_) return;
  graph_ = graph;
  buildRows();
}

void Coupling::storeChanged() {
  const Store& s = store();
  path_->setText(s.path());
  path_->setToolTip(plainTip(s.path()));
  clear_->setVisible(!s.path().isEmpty());
  // The spin boxes clamp what they are given: a stored minimum of 150 shows as 100. With the
  // signals blocked, that clamped value does not overwrite the store's 150.
  const QSignalBlocker quietMinimum(minimum_), quietMaximum(maximum_), quietSkip(skipRoot_);
  minimum_->setValue(int(s.minimum()));
  maximum_->setValue(int(s.maximum()));
  skipRoot_->setChecked(s.skipRoot());
}

void Coupling::showEvent(QShowEvent* event) {
  Page::showEvent(event);
  // A window coming back from the taskbar is no new showing of the page.
  if (event->spontaneous() || !store().index()) return;
  const QString path = startingPath(store().path(), r_.Files, *store().index());
  // With a file already selected, startingPath() returns it unchanged and the store is left alone.
  if (path != store().path()) store().setPath(path);
}

void Coupling::buildRows() {
  // The old view goes before the new one joins the column. On the first call the pointer is null
  // and the delete does nothing.
  delete pairs_;
  constexpr qint64 all = std::numeric_limits<qint64>::max();
  // The ranked list scrolls itself.
  pairs_ = new Pairs(store(), all, graph_, this);
  column_->addWidget(pairs_, 1);
  track(pairs_->jobs());
}
