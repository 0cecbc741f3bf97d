#pragma once
// CodeViewer: the reader of source texts and patches. For now it shows the
// text read-only in the monospaced face at the "readerSize" setting; line
// numbers, highlighting, diff rows and find come with the full reader.

#include <QString>
#include <QWidget>

class QPlainTextEdit;

class CodeViewer : public QWidget {
  Q_OBJECT

 public:
  CodeViewer(const QString& content, bool patch, QWidget* parent = nullptr);

  QString content() const { return content_; }
  bool patch() const { return patch_; }
  QPlainTextEdit* text() const { return text_; }

 private:
  const QString content_;
  const bool patch_;
  QPlainTextEdit* text_;
};
