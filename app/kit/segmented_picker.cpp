/*
 * Builds one checkable tool button per choice, with the choice's index as its id in an exclusive
 * button group. The group holds the selection: current() reads it, setCurrent() changes it, and
 * restyle() colours the checked button. Toggling drives the colours, while only a click is passed
 * on as chosen().
 */
#include "kit/segmented_picker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QToolButton>

#include "kit/appearance.h"
#include "kit/follow_palette.h"

SegmentedPicker::SegmentedPicker(const QStringList& choices, int current, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("segmented"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (int i = 0; i < choices.size(); ++i) {
    auto* button = new QToolButton(this);
    button->setText(choices[i]);
    button->setCheckable(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::StrongFocus);
    group_->addButton(button, i);
    row->addWidget(button);
  }
  setCurrent(current);
  connect(group_, &QButtonGroup::idToggled, this, [this] { restyle(); });
  connect(group_, &QButtonGroup::idClicked, this, &SegmentedPicker::chosen);
  followPalette(this, [this] { restyle(); });
}

void SegmentedPicker::restyle() {
  for (QAbstractButton* button : group_->buttons()) {
    // Starts from the picker's own palette each time, so a button that loses the check also loses
    // the tint.
    QPalette p = palette();
    if (button->isChecked()) {
      p.setColor(QPalette::Button, tint(p));
      p.setColor(QPalette::ButtonText, Qt::white);
    }
    button->setPalette(p);
  }
}

// Gives -1 while no button is checked, as after a starting index outside the choices.
int SegmentedPicker::current() const { return group_->checkedId(); }

void SegmentedPicker::setCurrent(int index) {
  {
    // Blocking the group also silences idToggled, which would have run restyle(); hence the direct
    // call below. An index without a button leaves the selection as it was.
    const QSignalBlocker quiet(group_);
    if (QAbstractButton* button = group_->button(index)) button->setChecked(true);
  }
  restyle();
}

void SegmentedPicker::setChoice(int index, const QString& text) {
  if (auto* button = group_->button(index)) button->setText(text);
}
