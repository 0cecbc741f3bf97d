/*
 * Back and Forward set moving_ before the caller switches pages, and the next changed() clears it;
 * the caller must therefore really switch to the returned page, or the next ordinary change goes
 * unrecorded.
 */
#include "shell/page_history.h"

void PageHistory::changed(int old, int now) {
  (void)now;
  if (moving_) {
    moving_ = false;
    return;
  }
  back_.append(old);
  forward_.clear();
}

std::optional<int> PageHistory::goBack(int current) {
  if (back_.isEmpty()) return std::nullopt;
  const int page = back_.takeLast();
  moving_ = true;
  forward_.append(current);
  return page;
}

std::optional<int> PageHistory::goForward(int current) {
  if (forward_.isEmpty()) return std::nullopt;
  const int page = forward_.takeLast();
  moving_ = true;
  back_.append(current);
  return page;
}
