#pragma once
// Compare: the comparison of two snapshots (page 8). Two revision pickers
// choose "From" and "To" among the report's commits, starting at the first
// commit of the first-parent timeline and the tip; "Compare snapshots",
// offered while both are chosen, shows the patch from one to the other in the
// source sheet. Neither order nor difference is checked.

#include <QString>

#include "core/records.h"
#include "kit/page.h"

class QPushButton;
class RevisionPicker;

class Compare : public Page {
  Q_OBJECT

 public:
  Compare(Store& s, const Report& r, QWidget* parent = nullptr);

  const QString& from() const { return from_; }
  const QString& to() const { return to_; }
  void setFrom(const QString& id);
  void setTo(const QString& id);

  RevisionPicker* fromPicker() const { return fromPicker_; }
  RevisionPicker* toPicker() const { return toPicker_; }
  QPushButton* compareButton() const { return compare_; }

 protected:
  void storeChanged() override;

 private:
  void present();
  void compare();

  Report r_;
  QString from_;
  QString to_;
  RevisionPicker* fromPicker_;
  RevisionPicker* toPicker_;
  QPushButton* compare_;
};
