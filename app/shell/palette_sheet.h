#pragma once
// PaletteSheet: the main window's command palette sheet. It presents a fresh
// CommandPalette over `window` while Store.paletteOpen is true and closes it
// when the flag turns false. Closing the sheet in any way sets the flag back
// to false; then, if a choice waits in the pending slot, the slot is cleared
// first and the choice performed on the store, so an action never runs while
// the palette is still on screen.

#include <QObject>
#include <QPointer>

#include <optional>

#include "shell/choice.h"

class CommandPalette;
class QWidget;
class Store;

class PaletteSheet : public QObject {
  Q_OBJECT

 public:
  PaletteSheet(Store& s, QWidget* window);
  ~PaletteSheet() override;

  // The choice waiting for the sheet to close.
  const std::optional<Choice>& pending() const { return pending_; }
  // The palette on screen, or null.
  CommandPalette* palette() const { return palette_; }

 private:
  void sync();
  void closed();

  Store& s_;
  QWidget* window_;
  std::optional<Choice> pending_;
  QPointer<CommandPalette> palette_;
};
