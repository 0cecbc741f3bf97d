#pragma once
// ListedIds: the lines of one git listing (such as "rev-list <tip> --"),
// read on a thread of its own while history workers take the ids that have
// arrived, so reading batches need not wait for the whole list. A failed
// listing fails with git's error text (a killed git with the signal's);
// going away early stops git.

#include "history.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ListedIds : public IdSource {
 public:
  ListedIds(const Git& git, std::vector<std::string> arguments);
  ListedIds(const ListedIds&) = delete;
  ListedIds& operator=(const ListedIds&) = delete;

  std::vector<std::string> ids(size_t from, size_t count) override;
  Listed listed(size_t count) override;

 private:
  void list(std::stop_token stop, const Git& git, const std::vector<std::string>& arguments);

  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::string> ids_;
  bool ended_ = false;
  std::optional<std::string> failure_;
  std::jthread reader_;  // last: it stops and joins before the rest goes away
};
