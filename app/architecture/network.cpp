/*
 * Connects the drawing of related files to the store's selection and to the caller's trail. The
 * canvas reports clicks and hovering as signals; the slots here update the trail, the focus and
 * the store, then hand the new centre or focus back to the canvas. The view does not fetch rows
 * itself: after a selection the old ones stay until setRows is called, and refill then brings
 * every control in line with the current state.
 */
#include "architecture/network.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "architecture/network_canvas.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/panel.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

// The canvas is built from reduce_, so that member has to stay declared ahead of canvas_.
Network::Network(Store& s, bool reduce, QList<Coupled> rows, QString focus, QStringList& trail,
                 QWidget* parent)
    : QWidget(parent),
      s_(s),
      reduce_(reduce),
      rows_(std::move(rows)),
      focus_(std::move(focus)),
      trail_(trail),
      back_(new QPushButton(symbol(QStringLiteral("arrow.backward")), QStringLiteral("Back"), this)),
      count_(new QLabel(this)),
      canvas_(new NetworkCanvas(reduce_)),
      detailPath_(new ElidedLabel(QString(), Qt::ElideMiddle, this)),
      detailFigures_(new QLabel(this)) {
  setObjectName(QStringLiteral("network"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  head->addWidget(back_);
  count_->setFont(fontFor(TextStyle::headline));
  head->addWidget(count_);
  head->addStretch(1);
  auto* legend = new QLabel(QStringLiteral("Line width · shared commits"), this);
  legend->setFont(fontFor(TextStyle::caption));
  followColor(legend, secondary);
  head->addWidget(legend);
  column->addLayout(head);

  column->addWidget(panel(canvas_), 1);

  auto* detail = new QHBoxLayout;
  detailPath_->setFont(fontFor(TextStyle::caption));
  detailFigures_->setFont(fontFor(TextStyle::caption, true));
  detail->addWidget(detailPath_, 1);
  detail->addWidget(detailFigures_);
  column->addLayout(detail);

  auto* hint = new QLabel(QStringLiteral("Select a node to follow its connections. Ranking shows all matches."), this);
  hint->setFont(fontFor(TextStyle::caption));
  followColor(hint, secondary);
  column->addWidget(hint);

  connect(back_, &QPushButton::clicked, this, &Network::back);
  connect(canvas_, &NetworkCanvas::clicked, this, &Network::choose);
  connect(canvas_, &NetworkCanvas::entered, this, &Network::enter);
  connect(canvas_, &NetworkCanvas::left, this, &Network::leave);
  canvas_->setCentre(s_.path());
  refill();
}

void Network::setRows(const QList<Coupled>& rows) {
  rows_ = rows;
  refill();
}

void Network::choose(const QString& path) {
  // The path must go on the trail before select() replaces it; the centre is read from the store
  // afterwards.
  trail_.append(s_.path());
  focus_.clear();
  canvas_->setFocus(focus_);
  s_.select(path);
  canvas_->setCentre(s_.path());
  back_->setEnabled(!trail_.isEmpty());
  showDetail();
}

void Network::back() {
  if (trail_.isEmpty()) return;
  // Nothing is added to the trail here, so repeated clicks walk further back instead of switching
  // between two files.
  const QString previous = trail_.takeLast();
  back_->setEnabled(!trail_.isEmpty());
  s_.select(previous);
  canvas_->setCentre(s_.path());
}

void Network::enter(const QString& path) {
  focus_ = path;
  canvas_->setFocus(focus_);
  showDetail();
}

void Network::leave(const QString& path) {
  // After choose has cleared the focus, a late leave from the clicked node also ends here.
  if (focus_ != path) return;  // the pointer is on another node already
  focus_.clear();
  canvas_->setFocus(focus_);
  showDetail();
}

void Network::refill() {
  back_->setEnabled(!trail_.isEmpty());
  count_->setText(QStringLiteral("%1 related files").arg(rows_.size()));
  // The centre has to be set before the rows: the canvas moves its nodes only if it knows of a new
  // centre when the rows arrive.
  canvas_->setCentre(s_.path());
  canvas_->setRows(rows_);
  canvas_->setFocus(focus_);
  showDetail();
}

void Network::showDetail() {
  // The first row is the fallback, which also covers a focus whose path is not among the new rows.
  // Without rows both labels are emptied.
  const Coupled* shown = rows_.isEmpty() ? nullptr : &rows_.first();
  for (const Coupled& row : rows_)
    if (row.path == focus_) shown = &row;
  detailPath_->setText(shown ? shown->path : QString());
  detailFigures_->setText(shown ? figures(*shown) : QString());
}
