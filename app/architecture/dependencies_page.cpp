#include "dependencies_page.h"

#include <utility>

Dependencies::Dependencies(Store& s, const Report& r, std::optional<ModuleGraph> graph,
                           QHash<QString, QString> mapping, QStringList keys, QString failure,
                           QStringList trail, QString search, int mode, QStringList impact, QString focus,
                           QWidget* parent)
    : PagePlaceholder(13, parent),
      s_(s),
      r_(r),
      graph_(std::move(graph)),
      mapping_(std::move(mapping)),
      keys_(std::move(keys)),
      failure_(std::move(failure)),
      trail_(std::move(trail)),
      search_(std::move(search)),
      mode_(mode),
      impact_(std::move(impact)),
      focus_(std::move(focus)) {}
