/*
 * Builds the sheet's header and layout once, then swaps the changing parts as content arrives.
 * `setContent` compares the new title, text, root and patch flag with what was last shown, and
 * from that rebuilds the header, the reader, both or neither. The comparison has to come before
 * the remembered values are overwritten. Palette changes lead to `restyle`, which redraws the
 * title font and the symbol from `symbolName_`.
 */
#include "shell/source_sheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/code_viewer.h"
#include "shell/editor_menu.h"
#include "kit/elided_label.h"
#include "kit/follow_palette.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

SourceSheet::SourceSheet(QWidget* parent) : QDialog(parent) {
  setWindowModality(Qt::WindowModal);
  setWindowTitle(QStringLiteral("Vistrel"));
  setMinimumSize(760, 510);
  resize(1040, 680);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(16, 16, 16, 16);

  header_ = new QWidget(this);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(0, 0, 0, 0);
  symbol_ = new QLabel(header_);
  title_ = new ElidedLabel(QString(), Qt::ElideMiddle, header_);
  done_ = new QPushButton(tr("Done"), header_);
  // Push buttons in a dialog are auto-default, so without this Enter pressed elsewhere in the
  // sheet could trigger "Done" and close it.
  done_->setAutoDefault(false);
  row->addWidget(symbol_);
  row->addWidget(title_, 1);
  row->addStretch(0);
  row->addWidget(done_);
  column_->addWidget(header_);

  // Escape rejects the dialog, "Done" accepts it; both end in `closed`.
  connect(done_, &QPushButton::clicked, this, &QDialog::accept);
  connect(this, &QDialog::finished, this, &SourceSheet::closed);
  followPalette(this, [this] { restyle(); });
}

// A null `viewer_` marks the first call and forces both parts to be built. Later, a new `root`
// alone rebuilds the header and leaves the reader as it is, while a flipped `patch` affects both.
void SourceSheet::setContent(const QString& title, const QString& detail, bool patch, const QString& root) {
  const bool headerChanged = viewer_ == nullptr || title != titleShown_ || root != rootShown_ || patch != patch_;
  const bool textChanged = viewer_ == nullptr || detail != detailShown_ || patch != patch_;
  titleShown_ = title;
  detailShown_ = detail;
  rootShown_ = root;
  patch_ = patch;
  if (headerChanged) {
    title_->setText(title);
    symbolName_ = patch ? QStringLiteral("square.split.2x1") : QStringLiteral("doc.text");
    auto* row = static_cast<QHBoxLayout*>(header_->layout());
    // `deleteLater` waits for the event loop, so the old menu is hidden at once; otherwise it
    // would still show beside its successor until then.
    if (editor_) {
      editor_->hide();
      editor_->deleteLater();
    }
    editor_ = nullptr;
    // The checks run whenever the header is built: the file may have changed.
    if (!patch && !root.isEmpty()) {
      editor_ = new EditorMenu(root, title, header_);
      // Index 2 comes after the symbol (0) and the title (1), which keeps the menu ahead of the
      // stretch and "Done".
      row->insertWidget(2, editor_);
    }
    restyle();
  }
  if (!textChanged) return;
  // While open, the one reader follows the text, keeping its find text; a
  // sheet shown anew starts with a fresh reader.
  if (viewer_ && isVisible()) {
    viewer_->setContent(detail, patch);
    return;
  }
  if (viewer_) {
    viewer_->hide();
    viewer_->deleteLater();
  }
  viewer_ = new CodeViewer(detail, patch, this);
  viewer_->serveKeys(this);
  column_->addWidget(viewer_, 1);
}

QString SourceSheet::title() const { return title_->text(); }


void SourceSheet::restyle() {
  title_->setFont(fontFor(TextStyle::body, QFont::Bold));
  // The symbol is 2 pixels larger than the body text: a 13-pixel font gives a 15-pixel symbol.
  const int size = fontFor(TextStyle::body).pixelSize() + 2;
  symbol_->setPixmap(symbolPixmap(symbolName_, size, palette().color(QPalette::WindowText), devicePixelRatioF()));
}
