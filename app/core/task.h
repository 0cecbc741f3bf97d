#pragma once
// Task: the handle of one piece of cancellable work. Copies share one flag;
// cancelling is idempotent, safe from any thread and after the work has ended.
// Work checks the flag at its steps and, once set, stops without effect.

#include <atomic>
#include <memory>

class Task {
 public:
  Task() : flag_(std::make_shared<std::atomic<bool>>(false)) {}

  void cancel() const { flag_->store(true, std::memory_order_relaxed); }
  bool isCancelled() const { return flag_->load(std::memory_order_relaxed); }
  bool operator==(const Task& other) const { return flag_ == other.flag_; }

 private:
  std::shared_ptr<std::atomic<bool>> flag_;
};
