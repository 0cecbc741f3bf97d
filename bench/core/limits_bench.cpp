// limits_bench [work folder] [rounds]: every cost a user waits for, against
// what git alone needs, on three generated repositories side by side: 80,000
// commits (20,000 first-parent), 6,000 (3,800) and 5,000 (2,300). The
// repositories are written under the work folder (default
// $TMPDIR/vistrel-bench) on first use and reused after; each round works on
// a clone in a scratch folder, which gains one commit per round.
//
//   cold index / the engine's own git log in batches of 2000 ids on its workers
//   source of a small blob / git cat-file blob
//   incremental overview after one commit / cold index; its peak memory; and,
//   for scale, the git questions of that read alone / cold index
//   cold tree / ls-tree -rlz piped into cat-file --batch; warm tree / ls-tree -rlz
//   the application: engine exit to report published, on the largest report;
//   the decoded report's memory against the answer; decode (until the report
//   is made) against a bare parse
//
// Figures are medians over the rounds; ratios are medians of each round's ratio.
#include "../measure.h"
#include "../synthetic.h"


#include "core/decode.h"
#include "core/index.h"
#include "core/processors.h"
#include "core/runner.h"
#include "core/store.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <simdjson.h>

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

struct Sized {
  const char* name;
  Shape shape;
};

const Sized kShapes[] = {
    {"80000-20000", Shape{20000, 20000, 150, 2000, 30, 200, 1}},
    {"6000-3800", Shape{3800, 2000, 60, 220, 10, 40, 1}},
    {"5000-2300", Shape{2300, 1500, 40, 270, 10, 30, 1}},
};

size_t heldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

struct Figures {
  std::vector<double> raw, cold, coldRatio, incremental, incrementalRatio, coldPeak, incrementalPeak,
      questions, questionsRatio;
};

// One figure row: a label and, per shape, the text of its value.
void row(const char* label, const std::vector<std::string>& values, const char* target) {
  std::printf("%-44s", label);
  for (const std::string& value : values) std::printf(" %16s", value.c_str());
  std::printf("   %s\n", target);
}

std::string number(double value, const char* format = "%.3f") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string folder =
      argc > 1 ? argv[1] : (std::filesystem::temp_directory_path() / "vistrel-bench").string();
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  std::filesystem::create_directories(folder);

  // The engine's home, data and settings folders, for its own runs and the
  // application's, never the user's.
  const std::string home = scratchFolder();
  const std::vector<std::string> environment = {"PATH=/usr/bin:/bin", "HOME=" + home,
                                                "XDG_DATA_HOME=" + home + "/data",
                                                "XDG_CONFIG_HOME=" + home + "/config"};
  for (const std::string& variable : environment) {
    const size_t equals = variable.find('=');
    ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
  }
  const std::string tessary = programFolder() + "/tessary";
  setEnginePath(QString::fromStdString(tessary));
  const auto run = [&](const std::vector<std::string>& arguments, const std::string& input = "",
                       Peak peak = Peak::Sampled) {
    // Every run's output is counted and thrown away, the engine's as git's.
    const Measured m = measure(arguments[0], {arguments.begin() + 1, arguments.end()}, environment,
                               input, peak, Output::Counted);
    if (m.status != 0) {
      std::fprintf(stderr, "%s %s failed\n", arguments[0].c_str(), arguments[1].c_str());
      std::exit(1);
    }
    return m;
  };

  std::vector<std::string> clones;
  for (const Sized& sized : kShapes) {
    const std::string source = folder + "/history-" + sized.name;
    if (!std::filesystem::exists(source + "/.git")) {
      std::fprintf(stderr, "writing %s\n", source.c_str());
      makeRepository(source, sized.shape);
    }
    const std::string clone = scratchFolder() + "/repo";
    gitIn(home, "", {"clone", "--quiet", "--no-checkout", source, clone});
    clones.push_back(clone);
    std::printf("%s: %zu commits, %zu first-parent\n", sized.name,
                lines(gitIn(clone, "", {"rev-list", "main", "--"})).size(),
                lines(gitIn(clone, "", {"rev-list", "--first-parent", "main"})).size());
  }
  std::printf("%u processors usable, %d rounds\n\n", unsigned(processorCount()), rounds);

  // Histories, each round on every shape.
  std::vector<Figures> figures(clones.size());
  for (int round = 0; round < rounds; ++round) {
    for (size_t s = 0; s < clones.size(); ++s) {
      const std::string& root = clones[s];
      Figures& f = figures[s];
      const double raw =
          rawHistoryBatches(root, lines(gitIn(root, "", {"rev-list", "main", "--"})));
      run({tessary, "clear"});
      const Measured cold = run({tessary, "index", root, ""});
      const std::string savedTip = lines(gitIn(root, "", {"rev-parse", "main"})).front();
      addCommit(root, round + 1);
      const Measured incremental = run({tessary, "overview", root, ""});
      const double questions = rawForwardQuestions(
          root, savedTip, lines(gitIn(root, "", {"rev-parse", "main"})).front());
      f.raw.push_back(raw);
      f.cold.push_back(cold.seconds);
      f.coldRatio.push_back(cold.seconds / raw);
      f.incremental.push_back(incremental.seconds);
      f.incrementalRatio.push_back(incremental.seconds / cold.seconds);
      f.coldPeak.push_back(double(cold.peakKilobytes) * 1024);
      f.incrementalPeak.push_back(double(incremental.peakKilobytes) * 1024);
      f.questions.push_back(questions);
      f.questionsRatio.push_back(questions / cold.seconds);
    }
  }
  std::vector<std::string> header;
  for (const Sized& sized : kShapes) header.push_back(sized.name);
  row("", header, "target");
  const auto each = [&](auto value) {
    std::vector<std::string> out;
    for (const Figures& f : figures) out.push_back(value(f));
    return out;
  };
  row("raw git log batches", each([](const Figures& f) { return seconds(median(f.raw)); }), "");
  row("cold index", each([](const Figures& f) { return seconds(median(f.cold)); }), "");
  row("cold index / raw git log batches",
      each([](const Figures& f) { return number(median(f.coldRatio)); }), "<= 1.15");
  row("incremental overview (one commit)",
      each([](const Figures& f) { return seconds(median(f.incremental)); }), "");
  row("incremental / cold index",
      each([](const Figures& f) { return number(100 * median(f.incrementalRatio), "%.1f %%"); }),
      "<= 5 %");
  row("its git questions alone (two rounds)",
      each([](const Figures& f) { return seconds(median(f.questions)); }), "");
  row("git questions alone / cold index",
      each([](const Figures& f) { return number(100 * median(f.questionsRatio), "%.1f %%"); }), "");
  row("peak memory: cold index",
      each([](const Figures& f) { return megabytes(median(f.coldPeak)); }), "");
  row("peak memory: incremental",
      each([](const Figures& f) { return megabytes(median(f.incrementalPeak)); }), "<= cold index");
  std::printf("\n");

  // A small blob and a tree, on the largest repository.
  const std::string& root = clones.front();
  const std::string tip = lines(gitIn(root, "", {"rev-parse", "main"})).front();
  const std::vector<std::string> listing = lines(gitIn(root, "", {"ls-tree", "-rl", tip}));
  std::string blob;
  long blobSize = 0;
  for (const std::string& line : listing) {
    const size_t tab = line.find('\t');
    const long size = std::atol(line.substr(52, tab - 52).c_str());
    if (line.rfind("100", 0) == 0 && size > blobSize) {
      blobSize = size;
      blob = line.substr(12, 40);
    }
  }
  std::vector<double> sources, catFiles, sourceRatios;
  const int runs = 4 * rounds + 1;
  // Runs of a few milliseconds, timed unsampled and many times over: their
  // ratio swings with every wakeup on a shared machine.
  for (int i = 0; i < 5 * runs; ++i) {
    catFiles.push_back(
        run({"/usr/bin/git", "-C", root, "cat-file", "blob", blob}, "", Peak::Unsampled).seconds);
    sources.push_back(run({tessary, "source", root, blob}, "", Peak::Unsampled).seconds);
    sourceRatios.push_back(sources.back() / catFiles.back());
  }
  std::printf("source of a %ld-byte blob %s, git cat-file blob %s: %.2f   target <= 2\n", blobSize,
              seconds(median(sources)).c_str(), seconds(median(catFiles)).c_str(),
              median(sourceRatios));

  const std::string pipeline = "/usr/bin/git -C '" + root + "' ls-tree -rlz " + tip +
                               " | tr '\\0' '\\n' | awk '$2 == \"blob\" {print $3}' | "
                               "/usr/bin/git -C '" + root + "' cat-file --batch";
  std::vector<double> colds, pipes, coldRatios, warms, lsTrees, warmRatios;
  for (int i = 0; i < runs; ++i) {
    pipes.push_back(run({"/bin/sh", "-c", pipeline}).seconds);
    run({tessary, "clear"});
    colds.push_back(run({tessary, "tree", root, tip}).seconds);
    coldRatios.push_back(colds.back() / pipes.back());
    lsTrees.push_back(run({"/usr/bin/git", "-C", root, "ls-tree", "-rlz", tip}).seconds);
    warms.push_back(run({tessary, "tree", root, tip}).seconds);
    warmRatios.push_back(warms.back() / lsTrees.back());
  }
  std::printf("cold tree of %zu files %s, ls-tree | cat-file --batch %s: %.2f   target <= 1.2\n",
              listing.size(), seconds(median(colds)).c_str(), seconds(median(pipes)).c_str(),
              median(coldRatios));
  std::printf("warm tree %s, ls-tree -rlz %s: %.2f   target <= 1.5\n\n",
              seconds(median(warms)).c_str(), seconds(median(lsTrees)).c_str(),
              median(warmRatios));

  // The application on the largest report, answered from the cache: a load
  // through the store, until its status clears and the report is shown,
  // against the engine run alone. The main thread waits in an event loop, as
  // the application's does, so the result is applied as soon as it is posted.
  // What is released after that (the answer, the previous report, built
  // values) is not waited for, but drained before the next round.
  run({tessary, "index", root, ""});
  const QByteArray answer = ::run({"overview", QString::fromStdString(root), ""});
  std::vector<double> decodes, indexes, loads, engines, shown;
  Store store;
  for (int i = 0; i < runs; ++i) {
    std::optional<Report> report;
    std::optional<Index> index;
    decodes.push_back(milliseconds([&] { report = decodeReport(answer); }));
    indexes.push_back(milliseconds([&] { index.emplace(*report); }));
    index.reset();
    report.reset();
    engines.push_back(1000 * run({tessary, "overview", root, ""}).seconds);
    const auto start = std::chrono::steady_clock::now();
    double published = 0;
    QEventLoop shownLoop;
    const QMetaObject::Connection shownAt = QObject::connect(&store, &Store::statusChanged, [&] {
      if (!store.status().isEmpty()) return;
      published = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      shownLoop.quit();
    });
    store.load(QString::fromStdString(root));
    shownLoop.exec();
    store.drain();
    QObject::disconnect(shownAt);
    loads.push_back(published);
    shown.push_back(loads.back() - engines.back());
  }
  std::printf("application on the %s report (%.1f MB):\n", kShapes[0].name,
              double(answer.size()) / 1e6);
  std::printf("  load through the store %.1f ms, engine alone %.1f ms\n", median(loads),
              median(engines));
  std::printf("  engine exit to report published %.1f ms   target <= 200 ms\n", median(shown));
  std::printf("  of which decode %.1f ms, index %.1f ms\n", median(decodes), median(indexes));
  {
    const size_t before = heldBytes();
    const Report report = decodeReport(answer);
    const size_t held = heldBytes() - before;
    std::printf("  decoded report holds %.1f MB: %.2f times the answer   target <= 1.5\n",
                double(held) / 1e6, double(held) / double(answer.size()));
  }

  // Decode against a bare parse, on the smallest report. The parse is timed
  // right after an untimed one, at its quickest, whatever the decode before
  // left in the caches. The decode is timed until its report is made: the
  // application releases a replaced report on a worker.
  run({tessary, "index", clones.back(), ""});
  const QByteArray small = ::run({"overview", QString::fromStdString(clones.back()), ""});
  const auto parse = [&] {
    simdjson::dom::parser parser;
    simdjson::dom::element top;
    if (parser.parse(small.constData(), size_t(small.size()), false).get(top)) std::abort();
  };
  std::vector<double> parses, smallDecodes, decodeRatios;
  for (int i = 0; i < 4 * runs; ++i) {
    parse();
    parses.push_back(milliseconds(parse));
    std::optional<Report> report;
    smallDecodes.push_back(milliseconds([&] { report = decodeReport(small); }));
    report.reset();
    decodeRatios.push_back(smallDecodes.back() / parses.back());
  }
  std::printf("  %s report (%.1f MB): decode %.2f ms, bare parse %.2f ms: %.2f   target <= 2\n",
              kShapes[2].name, double(small.size()) / 1e6, median(smallDecodes), median(parses),
              median(decodeRatios));
  return 0;
}
