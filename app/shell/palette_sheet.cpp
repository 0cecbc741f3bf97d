/*
 * Two triggers drive the sheet: the store's flag, handled by sync, and the dialog's finish,
 * handled by closed. A null palette_ tells both that no palette is up.
 */
#include "shell/palette_sheet.h"

#include <QWidget>

#include "shell/choices.h"
#include "core/store.h"
#include "shell/palette.h"

PaletteSheet::PaletteSheet(Store& s, QWidget* window) : QObject(window), s_(s), window_(window) {
  connect(&s_, &Store::paletteOpenChanged, this, &PaletteSheet::sync);
  sync();
}

PaletteSheet::~PaletteSheet() {
  if (palette_) {
    palette_->disconnect(this);
    delete palette_.data();
  }
}

void PaletteSheet::sync() {
  if (s_.paletteOpen() && !palette_) {
    // The palette takes the main window's appearance and keeps following it.
    palette_ = new CommandPalette(s_, pending_, window_);
    connect(palette_, &QDialog::finished, this, &PaletteSheet::closed);
    palette_->open();
  } else if (!s_.paletteOpen() && palette_ && palette_->isVisible()) {
    palette_->done(QDialog::Rejected);
  }
}

void PaletteSheet::closed() {
  // Each opening starts afresh.
  palette_->deleteLater();
  // Cleared before the flag is set, so the sync this sets off finds nothing left to close.
  palette_ = nullptr;
  if (s_.paletteOpen()) s_.setPaletteOpen(false);
  if (!pending_) return;
  // Copied out because the reset empties the slot before perform runs.
  const Choice choice = *pending_;
  pending_.reset();
  perform(s_, choice);
}
