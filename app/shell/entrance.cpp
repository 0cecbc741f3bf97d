/*
 * Switches between two stacked pages, the start page and a centred loading card, by whether the
 * store's status text is empty.
 */
#include "shell/entrance.h"

#include <QGridLayout>
#include <QStackedLayout>

#include "core/store.h"
#include "shell/loading_report.h"
#include "shell/welcome.h"

Entrance::Entrance(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  stack_ = new QStackedLayout(this);
  welcome_ = new Welcome;
  stack_->addWidget(welcome_);

  loadingPage_ = new QWidget;
  auto* centre = new QGridLayout(loadingPage_);
  loading_ = new LoadingReport(QString());
  // Centring in the cell keeps the card at its own size instead of stretching it.
  centre->addWidget(loading_, 0, 0, Qt::AlignCenter);
  stack_->addWidget(loadingPage_);
  stack_->setCurrentWidget(welcome_);
}

void Entrance::bind(Store& s) {
  welcome_->bind(s);
  Store* store = &s;
  connect(store, &Store::statusChanged, this, [this, store] { setStatus(store->status()); });
  // The signal reports only later changes, so the current status is applied once here.
  setStatus(store->status());
}

void Entrance::setStatus(const QString& status) {
  loading_->setStatus(status);
  stack_->setCurrentWidget(status.isEmpty() ? static_cast<QWidget*>(welcome_) : loadingPage_);
}

bool Entrance::showsLoading() const { return stack_->currentWidget() == loadingPage_; }
