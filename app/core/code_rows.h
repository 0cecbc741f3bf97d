#pragma once
// The rows of the code reader: plain text becomes numbered lines; a unified
// patch becomes header rows and code rows with old and new numbers, each run
// of removed lines paired with the added lines that follow it, side by side
// (split) or one after the other (unified), with the changed part of each
// paired line marked. Pure: no widgets, safe on any thread.
//
// Offsets of a changed span count user-perceived characters (extended
// grapheme clusters) of the line's text; canonically equivalent clusters are
// equal. Only drawing converts them to UTF-16 positions.

#include "core/task.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A half-open range [lower, upper) of character offsets.
struct Span {
  int lower = 0;
  int upper = 0;
  bool isEmpty() const { return upper <= lower; }
  bool operator==(const Span&) const = default;
};

// One side of a displayed line.
struct CodeLine {
  std::optional<int> number;  // none for header rows
  QString text;               // without the patch prefix; a header row's whole line
  QString sign;               // "+", "−" (U+2212) or ""
  std::optional<Span> emphasis;
  bool operator==(const CodeLine&) const = default;
};

// One displayed row.
struct CodeRow {
  std::optional<CodeLine> left;
  std::optional<CodeLine> right;
  bool header = false;

  // True when either side's text contains `query`, ignoring case; a missing
  // side never matches.
  bool matches(const QString& query) const;
  bool operator==(const CodeRow&) const = default;
};

// The signs of added and removed lines.
QString addedSign();
QString removedSign();

// The rows of `text`. A patch gives no rows once `task` is cancelled; it is
// checked at line 0 and every 256 lines. Plain text ignores `split` and `task`.
QList<CodeRow> codeRows(const QString& text, bool patch, bool split, const Task& task = {});

// The UTF-16 positions [first, second) of a span of the text's characters,
// for drawing; a span beyond the text ends at the text's end.
std::pair<qsizetype, qsizetype> utf16Range(const QString& text, Span span);

// The range of `a` between the longest prefix and the longest suffix that it
// shares with `b`; the two never overlap.
Span changedSpan(const QString& a, const QString& b);
