#include "architecture/network.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/store.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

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
      peers_(new QListWidget(this)) {
  setObjectName(QStringLiteral("network"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto* head = new QHBoxLayout;
  head->addWidget(back_);
  count_->setFont(fontFor(TextStyle::headline));
  head->addWidget(count_);
  head->addStretch(1);
  column->addLayout(head);
  peers_->setFrameShape(QFrame::NoFrame);
  peers_->setSpacing(5);
  peers_->setCursor(Qt::PointingHandCursor);
  column->addWidget(peers_, 1);

  connect(back_, &QPushButton::clicked, this, &Network::back);
  connect(peers_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { choose(item->data(Qt::UserRole).toString()); });
  refill();
}

void Network::setRows(const QList<Coupled>& rows) {
  rows_ = rows;
  refill();
}

void Network::choose(const QString& path) {
  trail_.append(s_.path());
  focus_.clear();
  s_.select(path);
  back_->setEnabled(!trail_.isEmpty());
}

void Network::back() {
  if (trail_.isEmpty()) return;
  const QString previous = trail_.takeLast();
  back_->setEnabled(!trail_.isEmpty());
  s_.select(previous);
}

void Network::refill() {
  back_->setEnabled(!trail_.isEmpty());
  count_->setText(QStringLiteral("%1 related files").arg(rows_.size()));
  peers_->clear();
  for (const Coupled& row : rows_) {
    auto* item = new QListWidgetItem(row.path + QStringLiteral("\n") + figures(row), peers_);
    item->setData(Qt::UserRole, row.path);
    item->setToolTip(row.path);
  }
}
