#pragma once
// ReaderRows: the rows of one text with the display columns of each side,
// so the reader knows every row's wrapped height from its width alone and
// lays out exactly only the rows on screen. Columns are those of a monospaced
// face: a tab runs to the next multiple of `tabColumns`, wide East Asian
// characters and emoji take two, combining marks none, the rest one.
// Pure: no widgets, safe on any thread.

#include "core/code_rows.h"
#include "core/task.h"

#include <QList>
#include <QStringView>

#include <array>
#include <vector>

constexpr int tabColumns = 4;

struct ReaderRows {
  QList<CodeRow> rows;
  std::vector<std::array<int, 2>> columns;  // of the left and the right line, per row
};

// codeRows with the columns; empty once `task` is cancelled.
ReaderRows readerRows(const QString& text, bool patch, bool split, const Task& task = {});

int textColumns(QStringView text);

// The number of lines the text takes when cut every `perLine` columns; at least 1.
int wrappedLines(int columns, int perLine);

// Where each line starts (UTF-16 positions, the first 0) when the text is cut
// so that no line holds more than `perLine` columns; a character never splits.
std::vector<qsizetype> columnBreaks(QStringView text, int perLine);

// The rows of `rows` that match `query`, ascending; empty once `task` is cancelled.
QList<int> matchingRows(const QList<CodeRow>& rows, const QString& query, const Task& task = {});
