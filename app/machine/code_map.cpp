#include "code_map.h"

#include <utility>

CodeMap::CodeMap(Store& s, QList<File> files, TreeDelta delta, QString revision, QString prefix, int size,
                 int tint, double zoom, QSizeF pan, QSizeF drag, double pinch, QWidget* parent)
    : PagePlaceholder(1, parent),
      s_(s),
      files_(std::move(files)),
      delta_(std::move(delta)),
      revision_(std::move(revision)),
      prefix_(std::move(prefix)),
      size_(size),
      tint_(tint),
      zoom_(zoom),
      pan_(std::move(pan)),
      drag_(std::move(drag)),
      pinch_(pinch) {}
