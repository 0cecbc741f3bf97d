#pragma once
// Entrance: the window content while no report is loaded: the start page
// while the status is empty, otherwise the loading card with the status
// text, centred on the window background.

#include <QString>
#include <QWidget>

class QStackedLayout;
class Welcome;
class LoadingReport;
class Store;

class Entrance : public QWidget {
  Q_OBJECT

 public:
  explicit Entrance(QWidget* parent = nullptr);

  // Follows the store's status and recent list.
  void bind(Store& s);

  Welcome* welcome() const { return welcome_; }
  LoadingReport* loading() const { return loading_; }

  // "" shows the start page; any other text shows the loading card with it.
  void setStatus(const QString& status);
  bool showsLoading() const;

 private:
  QStackedLayout* stack_;
  Welcome* welcome_;
  QWidget* loadingPage_;
  LoadingReport* loading_;
};
