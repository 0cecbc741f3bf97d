/*
 * Builds a row of checkable buttons whose ids in the exclusive group are the caller's values, so
 * the group itself holds the selection. Clicks go out as chosen(), and each change of a checked
 * state recolours the whole row.
 */
#include "film/export_segments.h"

#include "kit/follow_palette.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

Segments::Segments(const QString& label, const QList<std::pair<QString, int>>& choices, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (!label.isEmpty()) {
    label_ = new QLabel(label, this);
    row->addWidget(label_);
    row->addSpacing(8);
  }
  group_.setExclusive(true);
  for (const auto& [text, value] : choices) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setCheckable(true);
    button->setAutoRaise(false);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group_.addButton(button, value);
    row->addWidget(button, 1);
  }
  // setChecked() does not emit idClicked, so setValue() moves the selection without emitting
  // chosen().
  connect(&group_, &QButtonGroup::idClicked, this, &Segments::chosen);
  connect(&group_, &QButtonGroup::idToggled, this, &Segments::restyle);
  followPalette(this, [this] { restyle(); });
}

// The chosen segment is filled with the highlight, in both appearances.
void Segments::restyle() {
  for (QAbstractButton* button : group_.buttons()) {
    // Starting from the widget's own palette removes the highlight from a button that is no longer
    // checked.
    QPalette colours = palette();
    if (button->isChecked()) {
      colours.setColor(QPalette::Button, colours.color(QPalette::Highlight));
      colours.setColor(QPalette::ButtonText, colours.color(QPalette::HighlightedText));
    }
    button->setPalette(colours);
  }
}


// This is -1 while no button is checked, as after construction.
int Segments::value() const { return group_.checkedId(); }

void Segments::setValue(int value) {
  // A value that has no button leaves the selection unchanged.
  if (QAbstractButton* button = group_.button(value)) button->setChecked(true);
}

QString Segments::label() const { return label_ ? label_->text() : QString(); }
