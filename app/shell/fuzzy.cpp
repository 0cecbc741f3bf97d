#include "shell/fuzzy.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Most texts hold only characters below the combining marks (U+0300). There
// every code unit is one character, lower-cases to one code unit and is
// already composed. Two exceptions take the general path: a carriage return
// may pair with a line feed into one character, and U+0130 lower-cases to two
// code points.
constexpr char16_t simpleEnd = 0x300;

bool simple(char16_t u) { return u < simpleEnd && u != u'\r' && u != 0x130; }

bool plain(QStringView s) {
  return std::all_of(s.begin(), s.end(), [](QChar c) { return simple(c.unicode()); });
}

struct LowerTable {
  char16_t map[simpleEnd];
  LowerTable() {
    for (char32_t u = 0; u < simpleEnd; ++u) map[u] = char16_t(QChar::toLower(u));
  }
};
const LowerTable lowerTable;

char16_t lower(char16_t u) { return lowerTable.map[u]; }

bool separator(char16_t c) {
  return c == u' ' || c == u'/' || c == u'_' || c == u'-' || c == u'.';
}

// A plain text, lower-cased as it is read: one code unit per character.
struct SimpleText {
  QStringView s;
  qsizetype size() const { return s.size(); }
  char16_t at(qsizetype i) const { return lower(s[i].unicode()); }
  bool same(qsizetype i, const SimpleText& other, qsizetype j) const {
    return at(i) == other.at(j);
  }
  bool separatorAt(qsizetype i) const { return separator(s[i].unicode()); }
};

std::vector<qsizetype> characterBounds(const QString& s) {
  std::vector<qsizetype> bounds{0};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
    bounds.push_back(at);
  return bounds;
}

// Any text, lower-cased and composed, split into user-perceived characters.
struct Characters {
  QString s;
  std::vector<qsizetype> bounds;  // size() + 1 offsets into s

  explicit Characters(QStringView text)
      : s(text.toString().toLower().normalized(QString::NormalizationForm_C)),
        bounds(characterBounds(s)) {}

  qsizetype size() const { return qsizetype(bounds.size()) - 1; }
  QStringView at(qsizetype i) const {
    return QStringView(s).sliced(bounds[i], bounds[i + 1] - bounds[i]);
  }
  bool same(qsizetype i, const Characters& other, qsizetype j) const {
    return at(i) == other.at(j);
  }
  bool separatorAt(qsizetype i) const {
    const QStringView c = at(i);
    return c.size() == 1 && separator(c[0].unicode());
  }
};

// The characters of q in t in order: the score of that match, or none.
template <class Text>
std::optional<int> inOrder(const Text& q, const Text& t) {
  const qsizetype n = q.size();
  qsizetype next = 0;
  int run = 0;
  int score = 0;
  bool boundary = true;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t.same(i, q, next)) {
      score += 5 * run + (boundary ? 20 : 0);
      if (next == n - 1) return score;
      ++next;
      ++run;
    } else {
      run = 0;
    }
    boundary = t.separatorAt(i);
  }
  return std::nullopt;
}

// The score of a text that matches in order (with `spread`, the in-order
// score): equal, prefix and contained texts rank above it.
template <class Text>
int ranked(const Text& q, const Text& t, int spread) {
  const qsizetype n = q.size();
  const qsizetype m = t.size();
  const auto matchesAt = [&](qsizetype start) {
    for (qsizetype j = 0; j < n; ++j)
      if (!t.same(start + j, q, j)) return false;
    return true;
  };
  const int capped = int(std::min<qsizetype>(m, 1000));
  if (matchesAt(0)) return m == n ? 10000 : 5000 - capped;
  for (qsizetype start = 1; start + n <= m; ++start)
    if (matchesAt(start)) return 3000 - capped;
  return spread;
}

// Equal, prefix and contained texts all match in order too, so most texts
// are turned down by the one in-order pass.
template <class Text>
std::optional<int> scoreOf(const Text& q, const Text& t) {
  if (q.size() == 0) return 0;
  const std::optional<int> spread = inOrder(q, t);
  if (!spread) return std::nullopt;
  return ranked(q, t, *spread);
}

// One query scored against many texts: lower-cased once; its general form is
// built only when a text needs it.
class Pattern {
 public:
  explicit Pattern(QStringView query) : query_(query), plain_(plain(query)) {
    if (plain_)
      for (const QChar c : query) lowered_.push_back(lower(c.unicode()));
  }

  std::optional<int> score(QStringView text) const {
    if (query_.isEmpty()) return 0;
    if (plain_) {
      const int quick = plainScore(text);
      if (quick >= 0) return quick;
      if (quick == noMatch) return std::nullopt;
    }
    if (!characters_) characters_.emplace(query_);
    return scoreOf(*characters_, Characters(text));
  }

 private:
  // Scores are never negative, so two negative values say what else happened.
  static constexpr int noMatch = -1;
  static constexpr int undecided = -2;  // not plain: the general path decides

  // The in-order pass over the raw text, lower-casing as it reads.
  int plainScore(QStringView text) const {
    const qsizetype n = qsizetype(lowered_.size());
    qsizetype next = 0;
    int run = 0;
    int score = 0;
    bool boundary = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t u = text[i].unicode();
      if (!simple(u)) return undecided;
      if (lower(u) == lowered_[std::size_t(next)]) {
        score += 5 * run + (boundary ? 20 : 0);
        if (next == n - 1) {
          if (!plain(text.sliced(i + 1))) return undecided;
          return ranked(SimpleText{query_}, SimpleText{text}, score);
        }
        ++next;
        ++run;
      } else {
        run = 0;
      }
      boundary = separator(u);
    }
    return noMatch;
  }

  QStringView query_;
  bool plain_;
  std::u16string lowered_;
  mutable std::optional<Characters> characters_;
};

qsizetype characterCount(QStringView s) {
  if (plain(s)) return s.size();
  return qsizetype(characterBounds(s.toString()).size()) - 1;
}

// Exact code units, and the prefix must end on a character boundary.
bool beginsWith(QStringView text, QStringView prefix) {
  if (!text.startsWith(prefix)) return false;
  if (prefix.size() == text.size() || plain(text)) return true;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
  finder.setPosition(prefix.size());
  return finder.isAtBoundary();
}

}  // namespace

std::optional<int> fuzzyScore(QStringView query, QStringView text) {
  return Pattern(query).score(text);
}

Choices rankChoices(const Choices& candidates, const QString& query, const QStringList& recent,
                    const Task& task) {
  const QString q = query.trimmed();
  if (q.isEmpty()) {
    Choices result;
    for (const QString& id : recent) {
      const auto found = std::find_if(candidates.begin(), candidates.end(),
                                      [&](const Choice& c) { return c.id == id; });
      if (found != candidates.end()) result.append(*found);
    }
    const qsizetype lead = std::min<qsizetype>(candidates.size(), 35);
    for (qsizetype i = 0; i < lead; ++i)
      if (!recent.contains(candidates[i].id)) result.append(candidates[i]);
    return result.mid(0, 30);
  }

  const Pattern pattern(q);
  const bool byId = characterCount(q) > 3;
  struct Match {
    int score;
    qsizetype position;
  };
  std::vector<Match> matches;
  for (qsizetype i = 0; i < candidates.size(); ++i) {
    if (i % 128 == 0 && task.isCancelled()) return {};
    const Choice& c = candidates[i];
    std::optional<int> score;
    if (byId && beginsWith(c.id, q) && characterCount(c.id) > 39)
      score = 12000;
    else if (!(score = pattern.score(c.title)))
      score = pattern.score(c.subtitle);
    if (score) matches.push_back({*score, i});
  }

  // Scores first, then input order: a total order, so a partial sort of the
  // pairs gives the same head as a stable sort of everything.
  const auto keep = std::min<std::size_t>(matches.size(), 80);
  std::partial_sort(matches.begin(), matches.begin() + qsizetype(keep), matches.end(),
                    [](const Match& a, const Match& b) {
                      return a.score != b.score ? a.score > b.score : a.position < b.position;
                    });
  Choices result;
  result.reserve(qsizetype(keep));
  for (std::size_t k = 0; k < keep; ++k) result.append(candidates[matches[k].position]);
  return result;
}
