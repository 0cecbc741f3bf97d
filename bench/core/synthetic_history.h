/*
 * Builds a Report in memory from one seeded generator, writes a Report as JSON text, and turns a
 * parsed simdjson document back into a Report. The functions can be chained: syntheticReport, then
 * reportJson, a simdjson parse, and decodeForBench. The draws share a single random stream, so
 * adding, removing or moving one changes what is generated after it. The keys written by
 * reportJson and those looked up by decodeForBench have to stay in step.
 */
#pragma once
// A synthetic report of a long history, built in memory: hot and cold files
// in nested folders, vendored folders, renames, merges, large commits and
// side branches left out of the first-parent timeline. Deterministic.

#include "core/records.h"

#include <QSet>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// There must be at least one author, since each commit picks from that list. startFiles may be 0:
// the first change then creates a file.
struct SyntheticOptions {
  int commits = 80000;
  int authors = 60;
  int startFiles = 300;
  uint64_t seed = 7;
};

inline Report syntheticReport(const SyntheticOptions& options = {}) {
  std::mt19937_64 random(options.seed);
  // An n of 0 gives 0 without a division by zero, and without using up a draw.
  const auto below = [&](uint64_t n) { return n ? random() % n : 0; };
  const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  static const char* extensions[] = {"c", "h", "go", "ts", "js", "py", "md", "rs", "swift", "css"};
  static const char* roots[] = {"src", "lib", "app", "web", "docs", "tests", "vendor", "tools"};

  int fileNumber = 0;
  const auto newPath = [&]() {
    QString path = roots[below(8)];
    const int depth = 1 + int(below(3));
    for (int d = 0; d < depth; ++d) path += QString("/m%1").arg(below(12));
    // Replaces the whole path built so far, after its folder draws have been made.
    if (chance(0.02)) path = "web/node_modules/pkg" + QString::number(below(30));
    // The running number makes each generated path distinct, whatever folder and extension are
    // drawn.
    return path + QString("/f%1.%2").arg(fileNumber++).arg(extensions[below(10)]);
  };

  std::vector<QString> alive;
  for (int i = 0; i < options.startFiles; ++i) alive.push_back(newPath());
  std::vector<QString> authors;
  for (int i = 0; i < options.authors; ++i) authors.push_back(QString("Author %1").arg(i));

  // Oldest first while generating; the report lists newest first.
  std::vector<Commit> history;
  history.reserve(options.commits);
  QStringList timeline;
  qint64 date = 1451606400;  // 2016-01-01
  QString previous;
  for (int n = 0; n < options.commits; ++n) {
    Commit commit;
    // 16 random hex digits followed by the commit number in 24, 40 in all. The number part keeps
    // hashes distinct even if the random parts collide: commit 255 ends in "00ff".
    commit.Hash = QString("%1").arg(quint64(random()), 16, 16, QChar('0')) +
                  QString("%1").arg(n, 24, 16, QChar('0'));
    // Skewed towards a few prolific authors.
    const uint64_t a = std::min<uint64_t>(below(options.authors), below(options.authors));
    // The index is the smaller of two uniform draws: with 60 authors, about three commits in four
    // go to the first 30.
    commit.Author = authors[a];
    commit.Message = QString("Change %1 of the synthetic history").arg(n);
    const bool merge = n > 0 && chance(0.04);
    // A merge names the previous commit twice, so Parents holds two ids separated by a space while
    // the history stays a single chain.
    commit.Parents = previous.isEmpty() ? QString() : merge ? previous + " " + previous : previous;
    // Steps of 0 to 5999 seconds: dates never go backwards, but neighbours can share one.
    date += qint64(below(6000));
    commit.Date = date;

    // Usually 1 to 8 changes, leaning small: draws of 3 and 6 give 4. One commit in 200 gets 60 to
    // 359 instead.
    int size = 1 + int(std::min(below(8), below(8)));
    if (chance(0.005)) size = 60 + int(below(300));
    QSet<QString> touched;
    for (int c = 0; c < size; ++c) {
      Change change;
      if (chance(0.06) || alive.empty()) {
        change.Path = newPath();
        alive.push_back(change.Path);
        change.Add = 1 + qint64(below(300));
      } else {
        // Hot files: a square of a uniform index favours the front.
        const uint64_t r = below(alive.size());
        // With 300 files, r = 150 gives 75 and r = 299 gives 298, so half the picks land in the
        // first quarter and the index stays in range.
        const size_t i = size_t((r * r) / alive.size());
        if (chance(0.005)) {
          // The old path must be copied before its slot is overwritten. The new path keeps the
          // slot, so a renamed file stays as hot as it was.
          change.Old = alive[i];
          alive[i] = newPath();
        }
        change.Path = alive[i];
        change.Add = qint64(below(40));
        change.Del = qint64(below(30));
      }
      // A file picked twice in one commit is recorded once, so a commit can have fewer changes
      // than size.
      if (touched.contains(change.Path)) continue;
      touched.insert(change.Path);
      commit.Changes.append(change);
    }
    history.push_back(commit);
    // Side-branch commits are not on the first-parent line.
    if (merge || !chance(0.1)) timeline.append(commit.Hash);
    // Advances for commits left off the timeline too, so the parent chain runs through all of
    // them.
    previous = commit.Hash;
  }

  Report report;
  report.Root = "/synthetic";
  report.Branch = "main";
  report.Tip = previous;
  // Stays in generation order, oldest first, unlike Commits, which is reversed below.
  report.Timeline = timeline;
  report.Commits.reserve(qsizetype(history.size()));
  for (auto it = history.rbegin(); it != history.rend(); ++it) report.Commits.append(*it);
  // Sorting comes before the loop below, which draws an ID, size and line count for each path in
  // this order.
  std::sort(alive.begin(), alive.end());
  alive.erase(std::unique(alive.begin(), alive.end()), alive.end());
  for (const QString& path : alive)
    report.Files.append(File{path, QString::number(below(1u << 30), 16), qint64(below(90000)),
                             qint64(below(2000))});
  return report;
}

// The report as the engine's compact JSON, for timing a bare parse of it.
inline std::string reportJson(const Report& report) {
  std::string out;
  // Strings are written without escaping. That suits the generated names and messages; a quote,
  // backslash or control character would make the JSON invalid.
  const auto text = [&](const QString& s) {
    out += '"';
    out += s.toStdString();
    out += '"';
  };
  out += R"({"Root":)";
  text(report.Root);
  out += R"(,"Branch":)";
  text(report.Branch);
  out += R"(,"Tip":)";
  text(report.Tip);
  // Text and Branches, like Shallow at the end, are constants and not taken from the report.
  out += R"(,"Text":"","Branches":["main"],"Timeline":[)";
  for (qsizetype i = 0; i < report.Timeline.size(); ++i) {
    if (i) out += ',';
    text(report.Timeline[i]);
  }
  out += R"(],"Commits":[)";
  for (qsizetype i = 0; i < report.Commits.size(); ++i) {
    const Commit& c = report.Commits[i];
    if (i) out += ',';
    out += R"({"Hash":)";
    text(c.Hash);
    out += R"(,"Author":)";
    text(c.Author);
    out += R"(,"Message":)";
    text(c.Message);
    out += R"(,"Parents":)";
    text(c.Parents);
    out += R"(,"Date":)" + std::to_string(c.Date) + R"(,"Changes":[)";
    for (qsizetype j = 0; j < c.Changes.size(); ++j) {
      const Change& ch = c.Changes[j];
      if (j) out += ',';
      out += R"({"Path":)";
      text(ch.Path);
      out += R"(,"Old":)";
      text(ch.Old);
      out += R"(,"Add":)" + std::to_string(ch.Add) + R"(,"Del":)" + std::to_string(ch.Del) + "}";
    }
    out += "]}";
  }
  out += R"(],"Files":[)";
  for (qsizetype i = 0; i < report.Files.size(); ++i) {
    const File& f = report.Files[i];
    if (i) out += ',';
    out += R"({"Path":)";
    text(f.Path);
    out += R"(,"ID":)";
    text(f.ID);
    out += R"(,"Size":)" + std::to_string(f.Size) + R"(,"Lines":)" + std::to_string(f.Lines) + "}";
  }
  out += R"(],"Shallow":false})";
  return out;
}

#include <simdjson.h>

// A stand-in for decoding the engine's answer (strings copied into QString,
// lists appended in order), used only to set the index build against the
// cost of the decode it follows.
inline Report decodeForBench(simdjson::dom::element root) {
  // Copies the bytes into a QString, so the finished Report does not depend on the parser's
  // buffers. With simdjson's exceptions enabled, a missing key or a value of another type throws.
  const auto text = [](simdjson::dom::element e) {
    const std::string_view v = e.get_string().value();
    return QString::fromUtf8(v.data(), qsizetype(v.size()));
  };
  Report report;
  report.Root = text(root["Root"]);
  report.Branch = text(root["Branch"]);
  report.Tip = text(root["Tip"]);
  for (simdjson::dom::element id : root["Timeline"].get_array()) report.Timeline.append(text(id));
  const simdjson::dom::array commits = root["Commits"].get_array();
  // The array's size is known after parsing, so the list is reserved once instead of growing; the
  // same is done for each commit's changes.
  report.Commits.reserve(qsizetype(commits.size()));
  for (simdjson::dom::element c : commits) {
    Commit commit;
    commit.Hash = text(c["Hash"]);
    commit.Author = text(c["Author"]);
    commit.Message = text(c["Message"]);
    commit.Parents = text(c["Parents"]);
    commit.Date = c["Date"].get_int64().value();
    const simdjson::dom::array changes = c["Changes"].get_array();
    commit.Changes.reserve(qsizetype(changes.size()));
    for (simdjson::dom::element ch : changes)
      commit.Changes.append(Change{text(ch["Path"]), text(ch["Old"]), ch["Add"].get_int64().value(),
                                   ch["Del"].get_int64().value()});
    report.Commits.append(std::move(commit));
  }
  for (simdjson::dom::element f : root["Files"].get_array())
    report.Files.append(File{text(f["Path"]), text(f["ID"]), f["Size"].get_int64().value(),
                             f["Lines"].get_int64().value()});
  return report;
}
