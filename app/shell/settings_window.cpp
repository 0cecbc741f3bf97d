/*
 * Binds each control to one setting in both directions. A user's choice is written to Settings at
 * once, and a change announced by Settings comes back through read, which updates the control with
 * its signals blocked so the value is not written a second time.
 */
#include "shell/settings_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/settings.h"

namespace {

// The key is copied into the handler, and the connection ends with either the box or the owner.
// The box has no parent until the layout adopts it.
QCheckBox* toggle(const QString& title, const QString& key, QWidget* owner) {
  auto* box = new QCheckBox(title);
  QObject::connect(box, &QCheckBox::toggled, owner, [key](bool on) { Settings::shared().set(key, on); });
  return box;
}

}  // namespace

SettingsWindow::SettingsWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("settings"));
  setWindowTitle(QStringLiteral("Settings"));
  setModal(false);
  setFixedWidth(360);

  appearance_ = new QComboBox;
  appearance_->addItems({QStringLiteral("Dark"), QStringLiteral("Light"), QStringLiteral("System")});
  // This signal comes from a user's choice only, not from setCurrentIndex. The item's text is
  // itself the stored value, so rewording or translating an option changes what is saved.
  connect(appearance_, &QComboBox::activated, this, [this](int index) {
    Settings::shared().set(QStringLiteral("appearance"), appearance_->itemText(index));
  });
  live_ = toggle(QStringLiteral("Automatically scan changes"), QStringLiteral("liveAdvisor"), this);
  menu_ = toggle(QStringLiteral("Show Advisor in menu bar"), QStringLiteral("menuAdvisor"), this);
  alerts_ = toggle(QStringLiteral("Notify on new suggestions"), QStringLiteral("advisorAlerts"), this);
  clear_ = new QPushButton(QStringLiteral("Clear analysis cache"));
  connect(clear_, &QPushButton::clicked, this, &SettingsWindow::clearCacheChosen);

  auto* form = new QFormLayout;
  form->setContentsMargins(0, 0, 0, 0);
  form->setVerticalSpacing(10);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  form->addRow(QStringLiteral("Appearance"), appearance_);
  // The empty label puts the box in the field column, in line with the picker.
  form->addRow(QString(), live_);
  form->addRow(QString(), menu_);
  form->addRow(QString(), alerts_);
  form->addRow(QString(), clear_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(28, 28, 28, 28);
  outer->addLayout(form);

  // The first values take the same path as later changes, so the two cannot differ.
  for (const char* key : {"appearance", "liveAdvisor", "menuAdvisor", "advisorAlerts"})
    read(QString::fromLatin1(key));
  connect(&Settings::shared(), &Settings::changed, this, &SettingsWindow::read);
}

void SettingsWindow::read(const QString& key) {
  const Settings& settings = Settings::shared();
  if (key == u"appearance") {
    // A stored value that is none of the options selects nothing.
    const QSignalBlocker quiet(appearance_);
    appearance_->setCurrentIndex(appearance_->findText(settings.text(key)));
    return;
  }
  // A key with no control here gives null and is skipped.
  QCheckBox* box = key == u"liveAdvisor" ? live_ : key == u"menuAdvisor" ? menu_ : key == u"advisorAlerts" ? alerts_ : nullptr;
  if (!box) return;
  const QSignalBlocker quiet(box);
  box->setChecked(settings.flag(key));
}
