#pragma once
// Toolbar: the nine items above the pages while a report is shown: Back,
// Forward, the folder menu (open and recent repositories), the branch menu,
// the "Period" picker, Refresh (Ctrl+R), the command palette, Search
// (Ctrl+F) and the inspector toggle. It shows the state it is given and
// announces what the user chose; the owner acts on it.

#include <QStringList>
#include <QToolBar>

class QComboBox;
class QMenu;
class QToolButton;
struct Report;

class Toolbar : public QToolBar {
  Q_OBJECT

 public:
  explicit Toolbar(QWidget* parent = nullptr);

  void setReport(const Report& report);
  void setRecent(const QStringList& recent);
  void setDays(int days);
  void setHistory(bool canGoBack, bool canGoForward);

  QAction* back() const { return back_; }
  QAction* forward() const { return forward_; }
  QAction* refresh() const { return refresh_; }
  QAction* commandPalette() const { return palette_; }
  QAction* search() const { return search_; }
  QAction* inspector() const { return inspector_; }
  QToolButton* folder() const { return folder_; }
  QToolButton* branch() const { return branch_; }
  QComboBox* period() const { return period_; }

  // The period options' days, in picker order.
  static const QList<int>& periods();

 signals:
  void backRequested();
  void forwardRequested();
  void openRequested();
  void recentChosen(const QString& path);
  void branchChosen(const QString& name);
  void daysChosen(int days);
  void refreshRequested();
  void paletteRequested();
  void searchRequested();
  void inspectorToggled();

 private:
  // Symbols are drawn in this toolbar's text colour, which follows the
  // window's appearance rather than the desktop's.
  void restyle();

  QAction* back_;
  QAction* forward_;
  QToolButton* folder_;
  QMenu* folderMenu_;
  QToolButton* branch_;
  QMenu* branchMenu_;
  QComboBox* period_;
  QAction* refresh_;
  QAction* palette_;
  QAction* search_;
  QAction* inspector_;
};

// A recent repository as a menu action: the folder's name, the "folder"
// symbol and the full path as its tooltip.
QAction* recentAction(const QString& path, QObject* parent);
