#pragma once
// PageHistory: the main window's back and forward lists of page indexes.
// `changed` is told of every page change and records the page that was left,
// except the change that Back or Forward itself makes. Both lists are
// unbounded and live as long as the window; nothing is saved.

#include <QList>

#include <optional>

class PageHistory {
 public:
  // The page went from `old` to `now` (a real change, old != now).
  void changed(int old, int now);

  // The page to show for Back or Forward from `current`; none when that
  // list is empty. The change to the returned page is then not recorded.
  std::optional<int> goBack(int current);
  std::optional<int> goForward(int current);

  const QList<int>& back() const { return back_; }
  const QList<int>& forward() const { return forward_; }
  bool moving() const { return moving_; }

 private:
  QList<int> back_;
  QList<int> forward_;
  bool moving_ = false;
};
