#include "code_map_tiles.h"

#include "presentation.h"
#include "text_order.h"
#include "treemap.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <vector>

namespace {

// One file under the prefix, with what every level needs of it.
struct Member {
  const File* file;
  double weight;
  double score;
};

struct Entry {
  QStringView name;
  double weight = 0;
  qsizetype first = 0;  // into the level's ordered members
  qsizetype count = 0;  // 0 for the merged entry
};

struct Context {
  const std::vector<Member>& members;
  const Index* index;
  int tint;
  double maximum;
  QList<Tile>& out;
};

const Stats* statsOf(const Index* index, const QString& path) {
  if (!index) return nullptr;
  const auto hit = index->stats.constFind(path);
  return hit == index->stats.constEnd() ? nullptr : &*hit;
}

double weightOf(const File& file, int size, const Stats* stats) {
  switch (size) {
    case 1:
      return std::max<double>(1, file.Size);
    case 2:
      return stats ? std::max<double>(1, stats->count()) : 1;
    default:
      return std::max<double>(1, file.Lines);
  }
}

double scoreOf(int tint, const Stats* stats, qint64 nowMs) {
  switch (tint) {
    case 0:
      return stats ? stats->count() : 0;
    case 1: {
      if (!stats || stats->commits.isEmpty()) return 1;
      const double age = std::abs(double(nowMs) - double(stats->commits.first()->Date) * 1000.0) / 86400000.0;
      return 365.0 / (age + 365.0);
    }
    case 2:
      return stats ? stats->churn() : 0;
    case 3:
      return stats ? stats->people.size() : 0;
    default:
      return 0;
  }
}

QColor fileColor(const Context& c, const Member& m) {
  if (c.tint == 4) {
    const QByteArray bytes = m.file->language().toUtf8();
    unsigned sum = 0;
    for (const char b : bytes) sum += static_cast<unsigned char>(b);
    return palette()[sum % 8];
  }
  if (c.tint == 5) {
    if (c.index) {
      const auto hit = c.index->ownership.constFind(m.file->Path);
      if (hit != c.index->ownership.constEnd()) return ownerColor(hit->lead());
    }
    return ownerColor(std::nullopt);
  }
  return scoreColor(std::sqrt(m.score / c.maximum));
}

void layOutLevel(const Context& c, std::span<const int> files, const QString& prefix, int depth, const QRectF& r) {
  if (!(r.width() > 1) || !(r.height() > 1) || files.empty()) return;

  // Group by the next path component, keeping each group's files in order.
  const qsizetype cut = prefix.size();
  QHash<QStringView, int> groupOf;
  std::vector<Entry> entries;
  std::vector<int> group(files.size());
  for (size_t k = 0; k < files.size(); ++k) {
    const QString& path = c.members[files[k]].file->Path;
    QStringView rest = QStringView(path).mid(cut);
    const qsizetype slash = rest.indexOf(u'/');
    if (slash >= 0) rest = rest.left(slash);
    auto hit = groupOf.constFind(rest);
    if (hit == groupOf.constEnd()) {
      hit = groupOf.insert(rest, int(entries.size()));
      entries.push_back(Entry{rest});
    }
    Entry& entry = entries[size_t(*hit)];
    entry.weight += c.members[size_t(files[k])].weight;
    ++entry.count;
    group[k] = *hit;
  }
  qsizetype offset = 0;
  for (Entry& entry : entries) {
    entry.first = offset;
    offset += entry.count;
  }
  std::vector<int> ordered(files.size());
  {
    std::vector<qsizetype> fill(entries.size());
    for (size_t e = 0; e < entries.size(); ++e) fill[e] = entries[e].first;
    for (size_t k = 0; k < files.size(); ++k) ordered[fill[group[k]]++] = files[k];
  }

  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.weight != b.weight) return a.weight > b.weight;
    return compareCodePoints(a.name, b.name) < 0;
  });

  double total = 0;
  for (const Entry& entry : entries) total += entry.weight;
  const double threshold = total * 24.0 / (r.width() * r.height());
  const auto small =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.weight < threshold; });
  QString mergedName;
  if (entries.end() - small >= 2) {
    Entry merged;
    merged.count = 0;
    for (auto it = small; it != entries.end(); ++it) merged.weight += it->weight;
    mergedName = QCoreApplication::translate("CodeMap", "+ %1 more").arg(entries.end() - small);
    merged.name = mergedName;
    entries.erase(small, entries.end());
    entries.push_back(merged);
  }

  QList<double> weights;
  weights.reserve(qsizetype(entries.size()));
  for (const Entry& entry : entries) weights.append(entry.weight);
  const QList<QRectF> rects = squarify(weights, r);

  for (size_t e = 0; e < entries.size(); ++e) {
    const QRectF& box = rects[qsizetype(e)];
    if (!(box.width() > 3) || !(box.height() > 3)) continue;
    const Entry& entry = entries[e];
    const std::span<const int> own(ordered.data() + entry.first, size_t(entry.count));
    const bool merged = entry.count == 0;
    const bool folder = !merged && c.members[own.front()].file->Path.size() != cut + entry.name.size();
    Tile tile;
    tile.rect = box.adjusted(1.4, 1.4, -1.4, -1.4);
    tile.name = entry.name.toString();
    if (!merged) tile.path = QString(prefix).append(entry.name);
    tile.weight = entry.weight;
    tile.folder = folder;
    if (!folder && !merged) tile.color = fileColor(c, c.members[own.front()]);
    const QRectF inset = tile.rect;
    const QString path = tile.path;
    c.out.append(std::move(tile));
    if (folder && depth < 5 && inset.height() > 50 && inset.width() > 65)
      layOutLevel(c, own, path + u'/', depth + 1,
                  QRectF(inset.x() + 3, inset.y() + 23, inset.width() - 6, inset.height() - 26));
  }
}

}  // namespace

QString TileSettings::key() const {
  return revision + u':' + QString::number(size) + u':' + QString::number(tint) + u':' + prefix;
}

QColor scoreColor(double s) { return QColor::fromHsvF(0.61 + 0.14 * s, 0.55 + 0.17 * s, 0.44 + 0.49 * s); }

QList<Tile> layOutTiles(const QList<File>& files, const Index* index, const TileSettings& settings,
                        const QRectF& rect, const QDateTime& now) {
  const qint64 nowMs = now.toMSecsSinceEpoch();
  std::vector<Member> members;
  members.reserve(size_t(files.size()));
  double maximum = 0;
  bool any = false;
  for (const File& file : files) {
    if (!file.Path.startsWith(settings.prefix)) continue;
    const Stats* stats = statsOf(index, file.Path);
    const double score = scoreOf(settings.tint, stats, nowMs);
    maximum = any ? std::max(maximum, score) : score;
    any = true;
    members.push_back(Member{&file, weightOf(file, settings.size, stats), score});
  }
  if (!any) maximum = 1;
  maximum = std::max(maximum, 0.01);

  QList<Tile> out;
  std::vector<int> all(members.size());
  std::iota(all.begin(), all.end(), 0);
  const Context c{members, index, settings.tint, maximum, out};
  layOutLevel(c, all, settings.prefix, 0, rect);
  return out;
}
