#include "machine.h"

#include <utility>

Machine::Machine(Store& s, const Report& r, QList<File> files, int mode, TreeDelta delta, bool reduceMotion,
                 bool exporting, bool playing, int speed, QString content, QString loaded,
                 QHash<QString, QList<File>> nearby, QString filter, QDateTime day, QList<Change> removed,
                 QWidget* parent)
    : PagePlaceholder(2, parent),
      s_(s),
      r_(r),
      files_(std::move(files)),
      mode_(mode),
      delta_(std::move(delta)),
      reduceMotion_(reduceMotion),
      exporting_(exporting),
      playing_(playing),
      speed_(speed),
      content_(std::move(content)),
      loaded_(std::move(loaded)),
      nearby_(std::move(nearby)),
      filter_(std::move(filter)),
      day_(std::move(day)),
      removed_(std::move(removed)) {}
