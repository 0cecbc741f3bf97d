/*
 * Compares two file lists by path: each later file takes its match out of a hash of the earlier
 * ones, and what stays behind was removed.
 */
#include "core/tree_delta.h"

#include <QHash>

TreeDelta::TreeDelta(const QList<File>& earlier, const QList<File>& later) {
  QHash<QString, QString> before;
  before.reserve(earlier.size());
  // The first ID of a repeated path counts.
  for (const File& file : earlier)
    if (!before.contains(file.Path)) before.insert(file.Path, file.ID);
  for (const File& file : later) {
    const auto hit = before.find(file.Path);
    if (hit == before.end()) {
      added.insert(file.Path);
      continue;
    }
    if (*hit != file.ID) modified.insert(file.Path);
    before.erase(hit);
  }
  for (auto it = before.cbegin(); it != before.cend(); ++it) removed.insert(it.key());
}
