#pragma once
// PageHeader: the row above a page: its symbol in the tint, its title, and
// at the trailing end "Shallow history" for a shallow clone and the orange
// "DEMO" capsule for the demo repository.

#include <QString>
#include <QWidget>

class QLabel;

class PageHeader : public QWidget {
  Q_OBJECT

 public:
  explicit PageHeader(QWidget* parent = nullptr);

  void setPage(const QString& icon, const QString& title, bool shallow, bool demo);

  QString title() const;
  bool showsShallow() const;
  bool showsDemo() const;

 private:
  void restyle();

  QString icon_;
  QLabel* symbol_;
  QLabel* title_;
  QLabel* shallow_;
  QLabel* demo_;
};

// The demo repository lies in a "Demo-Duzez-…" folder directly in the
// application's "Vistrel" data folder; the test is case-sensitive.
bool isDemoRoot(const QString& root);
