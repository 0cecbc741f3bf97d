#include "shell/fuzzy.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// Most texts are plain ASCII; there every code unit is one character and
// lower-casing needs no allocation. A carriage return may pair with a line
// feed into one character, so it takes the general path.
bool plain(QStringView s) {
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u >= 0x80 || u == u'\r') return false;
  }
  return true;
}

char16_t lowerAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

bool separator(char16_t c) {
  return c == u' ' || c == u'/' || c == u'_' || c == u'-' || c == u'.';
}

struct AsciiText {
  QStringView s;
  qsizetype size() const { return s.size(); }
  bool same(qsizetype i, const AsciiText& other, qsizetype j) const {
    return lowerAscii(s[i].unicode()) == lowerAscii(other.s[j].unicode());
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
  bool same(qsizetype i, const Characters& other, qsizetype j) const { return at(i) == other.at(j); }
  bool separatorAt(qsizetype i) const {
    const QStringView c = at(i);
    return c.size() == 1 && separator(c[0].unicode());
  }
};

template <class Text>
std::optional<int> scoreOf(const Text& q, const Text& t) {
  const qsizetype n = q.size();
  const qsizetype m = t.size();
  if (n == 0) return 0;
  const auto matchesAt = [&](qsizetype start) {
    for (qsizetype j = 0; j < n; ++j)
      if (!t.same(start + j, q, j)) return false;
    return true;
  };
  const int capped = int(std::min<qsizetype>(m, 1000));
  if (m >= n && matchesAt(0)) return m == n ? 10000 : 5000 - capped;
  for (qsizetype start = 1; start + n <= m; ++start)
    if (matchesAt(start)) return 3000 - capped;

  qsizetype next = 0;
  int run = 0;
  int score = 0;
  bool boundary = true;
  for (qsizetype i = 0; i < m; ++i) {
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

// One query scored against many texts: its general form is built once, and
// only when a text needs it.
class Pattern {
 public:
  explicit Pattern(QStringView query) : query_(query), plain_(plain(query)) {}

  std::optional<int> score(QStringView text) const {
    if (plain_ && plain(text)) return scoreOf(AsciiText{query_}, AsciiText{text});
    if (!characters_) characters_.emplace(query_);
    return scoreOf(*characters_, Characters(text));
  }

 private:
  QStringView query_;
  bool plain_;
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
                    std::stop_token stop) {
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
    if (i % 128 == 0 && stop.stop_requested()) return {};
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
