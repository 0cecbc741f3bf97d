#pragma once
// ProgressReader: splits the head of the engine's standard output into
// progress lines as bytes arrive. While the unread bytes start with
// {"progress" and hold a line feed, the line is taken off and, when it is a
// JSON object of texts, its "progress" text ("" when missing) is handed on.
// Everything from the first other line on is kept byte for byte. A long
// output's buffer doubles as it grows, and the pages of its fresh half are
// faulted in on a thread of its own while the reads fill it: first touches
// cost about as much as the copying, and the engine waits on its pipe meanwhile.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

class ProgressReader {
 public:
  using Callback = std::function<void(const QString&)>;

  explicit ProgressReader(Callback progress) : progress_(std::move(progress)) {}
  ProgressReader(const ProgressReader&) = delete;
  ProgressReader& operator=(const ProgressReader&) = delete;

  void feed(const QByteArray& bytes);
  // The bytes not taken as progress lines, with spare room behind them so the
  // decoder can read them in place.
  QByteArray rest() const;
  // The same, taking the reader's own buffer where that needs no copy; the
  // reader is left empty.
  QByteArray takeRest();
  // How many bytes the reader holds.
  qsizetype size() const { return buffer_.size(); }

 private:
  // Room for `more` bytes, faulted in ahead of the reads.
  void grow(qsizetype more);
  void stopFaulting();

  Callback progress_;
  QByteArray buffer_;
  std::vector<std::jthread> faulting_;  // each stops after its current step
  qsizetype start_ = 0;  // head of the unread bytes
  bool done_ = false;    // the head is the result: no more progress lines
};

// The "progress" text of one line, or nothing when the line is not a JSON
// object whose values are all texts.
std::optional<QString> progressText(QByteArrayView line);
