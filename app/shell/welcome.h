#pragma once
// Welcome: the start page shown while no report is loaded and no load runs.
// It offers the folder chooser, the demo repository, the recent repositories
// and the command palette, and tells the user a folder can be dropped. It
// keeps no state: it shows the recent list it is given and announces the
// user's choices.

#include <QStringList>
#include <QWidget>

class QPushButton;
class Store;
class QLabel;
class QVBoxLayout;

class Welcome : public QWidget {
  Q_OBJECT

 public:
  explicit Welcome(QWidget* parent = nullptr);

  // Follows the store's recent list and sends the choices to it.
  void bind(Store& s);

  void setRecent(const QStringList& recent);
  QStringList recent() const { return recent_; }

 signals:
  void openRequested();
  void demoRequested();
  void paletteRequested();
  void recentChosen(const QString& path);

 private:
  void restyle();

  QStringList recent_;
  QPushButton* open_ = nullptr;
  QPushButton* demo_ = nullptr;
  QLabel* tagline_ = nullptr;
  QLabel* empty_ = nullptr;
  QWidget* rows_ = nullptr;
  QVBoxLayout* rowsLayout_ = nullptr;
  QWidget* hint_ = nullptr;
  QLabel* openIcon_ = nullptr;
  QLabel* openText_ = nullptr;
  QLabel* openHint_ = nullptr;
  QLabel* hintIcon_ = nullptr;
  QLabel* hintText_ = nullptr;
};
