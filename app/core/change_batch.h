#pragma once
// ChangeBatch: hears the Store and runs its reaction once at the next turn of
// the event loop, however many announcements came meanwhile. It hears every
// published property, or only the given change signals.

#include <QObject>
#include <QTimer>

#include <functional>
#include <initializer_list>

class Store;

class ChangeBatch : public QObject {
  Q_OBJECT

 public:
  using Signal = void (Store::*)();

  ChangeBatch(Store& s, std::function<void()> react, std::initializer_list<Signal> heard = {},
              QObject* parent = nullptr);

  bool pending() const { return timer_.isActive(); }
  // Drops the pending reaction, for an owner that brings itself up to date now.
  void cancel() { timer_.stop(); }

 public slots:
  void schedule();

 private:
  std::function<void()> react_;
  QTimer timer_;
};
