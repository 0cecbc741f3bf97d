#pragma once
// highlighted: the colours of one displayed line. Token colours come from one
// expression shared by every language (comments and "#" lines, strings,
// numbers, capitalised words, keywords); a header line is drawn in iris
// instead. Behind them: the changed span of a paired line, then every
// occurrence of the find text, which wins where the two overlap. No state
// from line to line. Pure: no widgets; the expression is built once.

#include "core/code_rows.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextLayout>

// The colours a line is drawn with, in the viewer's appearance.
struct CodeColors {
  QColor secondary;
  QColor orange;
  QColor blue;
  QColor teal;
  QColor pink;
  QColor green;
  QColor red;
  QColor yellow;
  QColor iris;
};

// A line's text with its formats in UTF-16 positions, in the order they
// apply: `tokens` foregrounds, then `spans` (0 or 1) changed-span background,
// then the find marks. Within each group ranges ascend and never overlap.
struct Highlighted {
  QString text;
  QList<QTextLayout::FormatRange> formats;
  qsizetype tokens = 0;
  qsizetype spans = 0;
};

// Lines this long in UTF-8 get no token colours.
constexpr int longLineBytes = 12000;

Highlighted highlighted(const CodeLine& line, const QString& query, bool header, const CodeColors& colors);
