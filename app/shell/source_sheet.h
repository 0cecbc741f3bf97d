#pragma once
// SourceSheet: the window-modal sheet that shows a source text or a patch:
// a header with the title (middle-truncated), the "Open working copy" menu
// for a repository file's text, and "Done" (also Escape), above the reader.
// It shows what it is given; however it closes, it announces `closed`.
// While open it keeps one reader, whose keys (Ctrl+F, Ctrl+-, Ctrl+=) act
// from anywhere in the sheet.

#include <QDialog>
#include <QString>

class CodeViewer;
class EditorMenu;
class ElidedLabel;
class QLabel;
class QPushButton;
class QVBoxLayout;

class SourceSheet : public QDialog {
  Q_OBJECT

 public:
  explicit SourceSheet(QWidget* parent = nullptr);

  // `root` empty: no report is loaded, so no editor menu.
  void setContent(const QString& title, const QString& detail, bool patch, const QString& root);

  QString title() const;
  CodeViewer* viewer() const { return viewer_; }
  EditorMenu* editorMenu() const { return editor_; }
  QPushButton* doneButton() const { return done_; }
  QString symbolName() const { return symbolName_; }

 signals:
  void closed();

 private:
  void restyle();

  QVBoxLayout* column_;
  QWidget* header_;
  QLabel* symbol_;
  ElidedLabel* title_;
  EditorMenu* editor_ = nullptr;
  QPushButton* done_;
  CodeViewer* viewer_ = nullptr;
  QString symbolName_;
  // What the header and the reader were last built from.
  QString titleShown_;
  QString detailShown_;
  QString rootShown_;
  bool patch_ = false;
};
