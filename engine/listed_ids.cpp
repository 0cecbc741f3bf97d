#include "listed_ids.h"

#include "failure.h"

ListedIds::ListedIds(const Git& git, std::vector<std::string> arguments)
    : reader_([this, &git, arguments = std::move(arguments)](std::stop_token stop) {
        list(stop, git, arguments);
      }) {}

void ListedIds::list(std::stop_token stop, const Git& git,
                     const std::vector<std::string>& arguments) {
  std::optional<std::string> failure;
  try {
    // Read in bulk: git need not write each id on its own.
    Git::Stream stream(git.buffered(arguments), "", ErrorMode::Collect);
    std::string line;
    bool more = true;
    while (more && !stop.stop_requested()) {
      line.clear();
      more = stream.reader().until('\n', line);
      if (line.empty()) continue;
      const std::lock_guard guard(lock_);
      ids_.push_back(std::move(line));
      if (ids_.size() % 256 == 0) arrived_.notify_all();
    }
    // Stopped early, the stream's end kills git; otherwise its status counts:
    // a listing cut short by a dying git is a failure, never a short list.
    if (!stop.stop_requested()) stream.finish();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  const std::lock_guard guard(lock_);
  ended_ = true;
  failure_ = std::move(failure);
  arrived_.notify_all();
}

std::vector<std::string> ListedIds::ids(size_t from, size_t count) {
  std::unique_lock guard(lock_);
  arrived_.wait(guard,
                [&] { return ended_ || (ids_.size() >= from && ids_.size() - from >= count); });
  if (failure_) throw Failure(*failure_);
  if (from >= ids_.size()) return {};
  const auto begin = ids_.begin() + static_cast<ptrdiff_t>(from);
  return {begin, begin + static_cast<ptrdiff_t>(std::min(count, ids_.size() - from))};
}

IdSource::Listed ListedIds::listed(size_t count) {
  std::unique_lock guard(lock_);
  arrived_.wait(guard, [&] { return ended_ || ids_.size() >= count; });
  if (failure_) throw Failure(*failure_);
  return {ids_.size(), ended_};
}
