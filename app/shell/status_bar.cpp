/*
 * Lays out a report group and a status group side by side and shows or hides each as a whole.
 * `setState` is the one way in for data: a null report hides the first group and an empty status
 * hides the second, independently of each other. The constructor ends by calling it with neither,
 * so a new bar starts empty. Label colours follow the palette on their own, while `restyle` sets
 * the fonts and redraws the branch icon.
 */
#include "shell/status_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "core/date_style.h"
#include "core/records.h"
#include "kit/spinner.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

// QLabel guesses the text format by default; plain text makes a branch name or status such as
// "<b>x</b>" appear literally.
QLabel* caption(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// The counts go in without digit grouping, so 1500 reads "1500".
QString countsText(qsizetype commits, qsizetype files) {
  return QStringLiteral("\u00B7  %1 commits   \u00B7  %2 files").arg(commits).arg(files);
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);

  reportGroup_ = new QWidget(this);
  auto* report = new QHBoxLayout(reportGroup_);
  report->setContentsMargins(0, 0, 0, 0);
  branchIcon_ = new QLabel(reportGroup_);
  branch_ = caption(reportGroup_);
  counts_ = caption(reportGroup_);
  indexed_ = caption(reportGroup_);
  report->addWidget(branchIcon_);
  report->addWidget(branch_);
  report->addWidget(counts_);
  report->addStretch(1);
  report->addWidget(indexed_);
  // The stretch factor gives this group the spare width, which pushes the status group to the
  // trailing edge while both are shown.
  row->addWidget(reportGroup_, 1);

  statusGroup_ = new QWidget(this);
  auto* status = new QHBoxLayout(statusGroup_);
  status->setContentsMargins(0, 0, 0, 0);
  spinner_ = new Spinner(12, statusGroup_);
  status_ = caption(statusGroup_);
  cancel_ = new QPushButton(tr("Cancel"), statusGroup_);
  cancel_->setFlat(true);
  status->addWidget(spinner_);
  status->addWidget(status_);
  status->addWidget(cancel_);
  status->addStretch(1);  // alone in the bar, the group keeps to the leading edge
  row->addWidget(statusGroup_);
  // The row keeps its height when both groups are hidden.
  setMinimumHeight(fontFor(TextStyle::caption).pixelSize() + 16 + 6);

  connect(cancel_, &QPushButton::clicked, this, &StatusBar::cancelRequested);
  for (QLabel* label : {branch_, counts_, indexed_, status_}) followColor(label, secondary);
  followPalette(this, [this] { restyle(); });
  setState(nullptr, {}, {});
}

// The report is read during the call and its pointer is not kept. When it is null the labels keep
// their old texts, but those are hidden with the group.
void StatusBar::setState(const Report* report, const QDateTime& indexed, const QString& status) {
  reportGroup_->setVisible(report != nullptr);
  if (report) {
    branch_->setText(report->Branch);
    counts_->setText(countsText(report->Commits.size(), report->Files.size()));
    indexed_->setText(QStringLiteral("Indexed ") + formatDate(indexed.toSecsSinceEpoch(), skeleton::dateTime));
  }
  statusGroup_->setVisible(!status.isEmpty());
  status_->setText(status);
}

// `isVisibleTo(this)` asks whether a group would show once the bar does, so this also works before
// the window is shown, when `isVisible` is false for the children.
QStringList StatusBar::texts() const {
  QStringList out;
  if (reportGroup_->isVisibleTo(this)) out << branch_->text() << counts_->text() << indexed_->text();
  if (statusGroup_->isVisibleTo(this)) out << status_->text() << cancel_->text();
  return out;
}


void StatusBar::restyle() {
  const QColor ink = secondary(palette());
  for (QLabel* label : {branch_, counts_, indexed_, status_}) label->setFont(fontFor(TextStyle::caption));
  cancel_->setFont(fontFor(TextStyle::caption));
  const int size = fontFor(TextStyle::caption).pixelSize() + 2;
  // The pixmap has its colour and size fixed when drawn, so it must be made again whenever the
  // palette changes.
  branchIcon_->setPixmap(symbolPixmap(QStringLiteral("arrow.triangle.branch"), size, ink, devicePixelRatioF()));
}
