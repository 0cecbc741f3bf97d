#pragma once
// CodeViewer: the reader of every source text and patch. A toolbar (for a
// patch "Split"/"Unified"; the find field with its counter, arrows and clear
// button; smaller and larger text; "Find in code"), for a split patch the
// "Before"/"After" strip, then the rows. Rows are built and searched in the
// background over copies; a new text, split setting or patch flag drops the
// rows and the matches and builds again, then searches again for the same
// find text. The size ("readerSize", 10 to 24) and split ("splitDiff")
// settings are shared by every viewer and followed at once. Ctrl+F, Ctrl+-
// and Ctrl+= act on the focused viewer only (`serveKeys` extends that to a
// surrounding window). It never writes to the store.

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "core/reader_rows.h"
#include "core/job_tracker.h"

class CodeRowsView;
class QLabel;
class QLineEdit;
class QToolButton;
class SegmentedPicker;
class Spinner;

class CodeViewer : public QWidget {
  Q_OBJECT

 public:
  CodeViewer(const QString& content, bool patch, QWidget* parent = nullptr);

  // A new text keeps the find text; the same text and flag change nothing.
  void setContent(const QString& content, bool patch);

  QString content() const { return content_; }
  bool patch() const { return patch_; }
  int size() const { return size_; }
  bool split() const { return split_; }
  QString query() const { return query_; }
  void setQuery(const QString& query);
  const QList<CodeRow>& rows() const { return rows_->rows; }
  const QList<int>& matches() const { return matches_; }
  int active() const { return active_; }
  bool loading() const { return loading_; }
  // The row of the current match, if any.
  std::optional<int> current() const;

  // Moves to the next (+1) or previous (-1) match, wrapping around.
  void advance(int step);
  void smaller();
  void larger();
  void focusFind();
  // The three keys also act on this viewer anywhere inside `scope`.
  void serveKeys(QWidget* scope);

  CodeRowsView* rowsView() const { return view_; }
  QLineEdit* findField() const { return find_; }
  QLabel* counter() const { return counter_; }
  QToolButton* splitButton() const { return splitButton_; }
  QToolButton* unifiedButton() const { return unifiedButton_; }
  QToolButton* previousButton() const { return previous_; }
  QToolButton* nextButton() const { return next_; }
  QToolButton* clearButton() const { return clear_; }
  QToolButton* smallerButton() const { return smaller_; }
  QToolButton* largerButton() const { return larger_; }
  QToolButton* findButton() const { return findButton_; }
  QWidget* columnTitles() const { return titles_; }
  Spinner* spinner() const { return spinner_; }

 signals:
  // The rows of the current text are shown; the matches of the current find text are known.
  void built();
  void searched();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void build();
  void search();
  void follow(const QString& key);
  void setActive(int active);
  void sync();
  void restyle();
  bool handleKey(const QKeyEvent* event);

  QString content_;
  bool patch_;
  int size_;
  bool split_;
  QString query_;
  std::shared_ptr<const ReaderRows> rows_;
  QList<int> matches_;
  int active_ = 0;
  bool loading_ = true;

  // Each text, split setting or patch flag the rows are built for has its own serial.
  quint64 serial_ = 0;
  JobTracker builder_{this};
  JobTracker finder_{this};

  CodeRowsView* view_;
  QLineEdit* find_;
  QLabel* glass_;
  QLabel* counter_;
  QToolButton* splitButton_;
  QToolButton* unifiedButton_;
  SegmentedPicker* picker_;
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* clear_;
  QToolButton* smaller_;
  QToolButton* larger_;
  QToolButton* findButton_;
  QWidget* titles_;
  QList<QLabel*> titleLabels_;
  Spinner* spinner_;
};
