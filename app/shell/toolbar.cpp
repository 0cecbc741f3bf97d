/*
 * Builds the toolbar items in display order and turns the user's choices into signals, while the
 * setters bring state in. The signals hang on `triggered` and `activated`, which the setters do
 * not set off, so showing new state is not announced as a choice. The folder and branch menus are
 * emptied and refilled from each list given. Icons are drawn in a fixed colour, so `restyle`
 * replaces them when the palette changes.
 */
#include "shell/toolbar.h"

#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

#include "core/records.h"
#include "kit/paths.h"
#include "kit/follow_palette.h"
#include "kit/symbols.h"

namespace {

QString hint(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

// `InstantPopup` opens the menu on a press, with no separate default action. `TabFocus` lets the
// keyboard reach the button, while a click leaves the focus where it was.
QToolButton* menuButton(QMenu* menu, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setMenu(menu);
  button->setPopupMode(QToolButton::InstantPopup);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace

// The label is only the last part of the path, "project" for "/home/me/project", so the tooltip
// tells apart folders of the same name. The data also marks the action as a recent folder, which
// `Toolbar::restyle` relies on.
QAction* recentAction(const QString& path, QObject* parent) {
  auto* action = new QAction(symbol(QStringLiteral("folder")), lastComponent(path), parent);
  action->setToolTip(path);
  action->setData(path);
  return action;
}

// 0 stands for "All time". The constructor stores these values as item data, which is what
// `setDays` searches and `daysChosen` sends.
const QList<int>& Toolbar::periods() {
  static const QList<int> days{0, 7, 30, 90, 365};
  return days;
}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonIconOnly);

  back_ = addAction(symbol(QStringLiteral("chevron.left")), tr("Back"));
  forward_ = addAction(symbol(QStringLiteral("chevron.right")), tr("Forward"));
  // Browser keys, so history is reachable without the mouse.
  back_->setShortcut(QKeySequence::Back);
  forward_->setShortcut(QKeySequence::Forward);
  connect(back_, &QAction::triggered, this, &Toolbar::backRequested);
  connect(forward_, &QAction::triggered, this, &Toolbar::forwardRequested);

  folderMenu_ = new QMenu(this);
  // QMenu does not show its actions' tooltips by default, and here they are where the full path
  // can be read.
  folderMenu_->setToolTipsVisible(true);
  folder_ = menuButton(folderMenu_, this);
  folder_->setIcon(symbol(QStringLiteral("folder")));
  folder_->setToolTip(tr("Open Repository…"));
  addWidget(folder_);
  // Puts "Open Repository…" in the menu before a list of recent folders arrives.
  setRecent({});

  branchMenu_ = new QMenu(this);
  branch_ = menuButton(branchMenu_, this);
  branch_->setIcon(symbol(QStringLiteral("arrow.triangle.branch")));
  branch_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  addWidget(branch_);

  period_ = new QComboBox(this);
  period_->setFixedWidth(130);
  period_->setToolTip(tr("Period"));
  period_->setAccessibleName(tr("Period"));
  for (const int days : periods())
    period_->addItem(days == 0 ? tr("All time") : tr("Last %1 days").arg(days), days);
  // `activated` fires only on a user's choice, unlike `currentIndexChanged`, so `setDays` does not
  // echo back as `daysChosen`. Choosing row 2 sends 30.
  connect(period_, &QComboBox::activated, this,
          [this](int row) { emit daysChosen(period_->itemData(row).toInt()); });
  addWidget(period_);

  refresh_ = addAction(symbol(QStringLiteral("arrow.clockwise")), tr("Refresh"));
  refresh_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  connect(refresh_, &QAction::triggered, this, &Toolbar::refreshRequested);

  palette_ = addAction(symbol(QStringLiteral("command")), tr("Command Palette"));
  // The shortcut itself belongs to the menu command; this only names it.
  palette_->setToolTip(tr("Command Palette") + QStringLiteral("  ") + hint(QKeySequence(Qt::CTRL | Qt::Key_K)));
  connect(palette_, &QAction::triggered, this, &Toolbar::paletteRequested);

  search_ = addAction(symbol(QStringLiteral("magnifyingglass")), tr("Search"));
  search_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  connect(search_, &QAction::triggered, this, &Toolbar::searchRequested);

  inspector_ = addAction(symbol(QStringLiteral("sidebar.right")), tr("Inspector"));
  connect(inspector_, &QAction::triggered, this, &Toolbar::inspectorToggled);

  // Tool buttons take no focus by default; Tab should reach every item.
  for (QAction* action : {back_, forward_, refresh_, palette_, search_, inspector_})
    if (QWidget* button = widgetForAction(action)) button->setFocusPolicy(Qt::TabFocus);
  followPalette(this, [this] { restyle(); });
}


void Toolbar::restyle() {
  const QColor ink = palette().color(QPalette::WindowText);
  // These names repeat the ones in the constructor; change a symbol in both places, or the old one
  // returns with the next restyle.
  const std::pair<QAction*, const char*> symbols[] = {
      {back_, "chevron.left"},   {forward_, "chevron.right"},     {refresh_, "arrow.clockwise"},
      {palette_, "command"},     {search_, "magnifyingglass"}, {inspector_, "sidebar.right"}};
  for (const auto& [action, name] : symbols) action->setIcon(symbol(QString::fromLatin1(name), ink));
  folder_->setIcon(symbol(QStringLiteral("folder"), ink));
  branch_->setIcon(symbol(QStringLiteral("arrow.triangle.branch"), ink));
  // "Open Repository…" carries no data, so it is passed over and stays without an icon.
  for (QAction* action : folderMenu_->actions())
    if (action->data().isValid()) action->setIcon(symbol(QStringLiteral("folder"), ink));
}

// The button shows the report's current branch, while the menu offers all of `Branches`, in the
// order given.
void Toolbar::setReport(const Report& report) {
  branch_->setText(report.Branch);
  branchMenu_->clear();
  for (const QString& name : report.Branches) {
    QAction* item = branchMenu_->addAction(name);
    // `name` is captured as a copy, because the reference into `report` may not outlive this call.
    connect(item, &QAction::triggered, this, [this, name] { emit branchChosen(name); });
  }
}

void Toolbar::setRecent(const QStringList& recent) {
  folderMenu_->clear();
  QAction* open = folderMenu_->addAction(tr("Open Repository…"));
  connect(open, &QAction::triggered, this, &Toolbar::openRequested);
  for (const QString& path : recent) {
    // The menu must be the parent: `clear` deletes the actions the menu owns, so the old entries
    // go with the next refill.
    QAction* item = recentAction(path, folderMenu_);
    // Replaces the icon from `recentAction`, which was drawn without this toolbar's text colour;
    // `restyle` would correct it only at the next palette change.
    item->setIcon(symbol(QStringLiteral("folder"), palette().color(QPalette::WindowText)));
    folderMenu_->addAction(item);
    connect(item, &QAction::triggered, this, [this, path] { emit recentChosen(path); });
  }
}

// 30 finds row 2; 45 finds nothing, which leaves the picker with no selection.
void Toolbar::setDays(int days) {
  const int row = period_->findData(days);
  period_->setCurrentIndex(row);  // -1 for a value no option offers
}

// A disabled action ignores its shortcut as well, so the keys stop working together with the
// buttons.
void Toolbar::setHistory(bool canGoBack, bool canGoForward) {
  back_->setEnabled(canGoBack);
  forward_->setEnabled(canGoForward);
}
