/*
 * Fills a read-only, unwrapped text view that takes the whole widget; the patch flag is stored and
 * does not change the display.
 */
#include "code/code_viewer.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/settings.h"
#include "kit/type_scale.h"

CodeViewer::CodeViewer(const QString& content, bool patch, QWidget* parent)
    : QWidget(parent), content_(content), patch_(patch) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  text_ = new QPlainTextEdit(this);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QFont font = fontFor(TextStyle::body, true);
  // A size setting below 8, such as 0, is raised to 8 pixels.
  font.setPixelSize(std::max(8, Settings::shared().number(QStringLiteral("readerSize"))));
  text_->setFont(font);
  text_->setPlainText(content);
  column->addWidget(text_);
}
