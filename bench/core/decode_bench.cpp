// Decoding the overview answer of an 80,000-commit history: time against
// simdjson's bare parse of the same bytes (target: at most 2 times) and the
// memory the decoded Report holds against the answer's size (at most 1.5).
// Usage: decode_bench [repository]; without one it first writes the
// benchmarks' synthetic history of 80,000 commits (20,000 first-parent, 2,000
// merged side branches) over 20,000 files.
#include "../measure.h"
#include "../synthetic.h"

#include "core/decode.h"
#include "core/runner.h"

#include <QCoreApplication>
#include <QDir>

#include <simdjson.h>

#include <malloc.h>

#include <chrono>
#include <optional>
#include <cstdio>

namespace {

size_t heldBytes() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string scratch = scratchFolder();
  qputenv("HOME", QByteArray::fromStdString(scratch));
  qputenv("XDG_DATA_HOME", QByteArray::fromStdString(scratch + "/data"));
  std::string root = argc > 1 ? argv[1] : "";
  if (root.empty()) {
    root = scratch + "/repo";
    makeRepository(root, Shape{20000, 20000, 150, 2000, 30, 200, 1});
  }
  const QByteArray answer = run({"overview", QString::fromStdString(root), ""});

  // Rounds alternate, so both sides see the same load on the machine. Each
  // decode uses a fresh parser, so the bare parse does too; a parser kept
  // between runs (warm) is shown for comparison.
  double parse = 1e300, decode = 1e300, warm = 1e300;
  simdjson::dom::parser kept;
  for (int round = 0; round < 11; ++round) {
    parse = std::min(parse, milliseconds([&] {
      simdjson::dom::parser parser;
      simdjson::dom::element top;
      if (parser.parse(answer.constData(), size_t(answer.size()), false).get(top)) std::abort();
    }));
    warm = std::min(warm, milliseconds([&] {
      simdjson::dom::element top;
      if (kept.parse(answer.constData(), size_t(answer.size()), false).get(top)) std::abort();
    }));
    std::optional<Report> report;  // released after the clock stops
    decode = std::min(decode, milliseconds([&] { report = decodeReport(answer); }));
  }
  std::printf("bare parse %.1f ms (warm parser %.1f ms), decode %.1f ms: %.2f times (target at most 2)\n",
              parse, warm, decode, decode / parse);

  const size_t before = heldBytes();
  const Report report = decodeReport(answer);
  const size_t held = heldBytes() - before;
  std::printf("answer: %lld commits, %.1f MB\n", static_cast<long long>(report.Commits.size()),
              double(answer.size()) / 1e6);
  std::printf("report holds %.1f MB for %lld commits: %.2f times the answer (target at most 1.5)\n",
              double(held) / 1e6, static_cast<long long>(report.Commits.size()),
              double(held) / double(answer.size()));
  return 0;
}
