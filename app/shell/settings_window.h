#pragma once
// SettingsWindow: the single non-modal Settings window: the "Appearance"
// picker and the three advisor toggles, each bound to its setting (written at
// once, and following changes made elsewhere), and "Clear analysis cache".

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class SettingsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit SettingsWindow(QWidget* parent = nullptr);

  QComboBox* appearance() const { return appearance_; }
  QCheckBox* live() const { return live_; }
  QCheckBox* menu() const { return menu_; }
  QCheckBox* alerts() const { return alerts_; }
  QPushButton* clear() const { return clear_; }

 signals:
  void clearCacheChosen();

 private:
  void read(const QString& key);

  QComboBox* appearance_;
  QCheckBox* live_;
  QCheckBox* menu_;
  QCheckBox* alerts_;
  QPushButton* clear_;
};
