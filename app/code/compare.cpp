/*
 * Holds two commit ids and turns them into one diff request for the store. The ids are the state:
 * a picker's choice, a setter or a change of the store ends in present(), which derives the
 * pickers' selection and the button from them.
 */
#include "code/compare.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "code/revision_picker.h"
#include "core/store.h"

namespace {

// The commit the index holds for `id`; null without an index or such a commit.
const Commit* lookedUp(const Store& s, const QString& id) {
  const auto& index = s.index();
  if (!index) return nullptr;
  const auto found = index->lookup.constFind(id);
  // The commit stays owned by the index; the callers pass the pointer on at once and do not keep
  // it.
  return found == index->lookup.constEnd() ? nullptr : found->get();
}

}  // namespace

Compare::Compare(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::Compare, s, parent),
      r_(r),
      from_(r.Timeline.isEmpty() ? QString() : r.Timeline.first()),
      to_(r.Tip),
      fromPicker_(new RevisionPicker(QStringLiteral("From"), r.Commits, [this](const QString& id) { setFrom(id); }, this)),
      toPicker_(new RevisionPicker(QStringLiteral("To"), r.Commits, [this](const QString& id) { setTo(id); }, this)),
      compare_(new QPushButton(QStringLiteral("Compare snapshots"), this)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* row = new QHBoxLayout;
  row->setSpacing(16);
  row->addWidget(fromPicker_, 1);
  row->addWidget(toPicker_, 1);
  compare_->setObjectName(QStringLiteral("compare"));
  compare_->setDefault(true);
  connect(compare_, &QPushButton::clicked, this, &Compare::compare);
  row->addWidget(compare_);
  column->addLayout(row);
  column->addStretch(1);
  present();
}

void Compare::setFrom(const QString& id) {
  from_ = id;
  present();
}

void Compare::setTo(const QString& id) {
  to_ = id;
  present();
}

void Compare::storeChanged() { present(); }

void Compare::present() {
  fromPicker_->setSelected(lookedUp(store(), from_));
  toPicker_->setSelected(lookedUp(store(), to_));
  // The ids alone count here: an id the index does not hold gives its picker a null commit but
  // leaves the button enabled.
  compare_->setEnabled(!from_.isEmpty() && !to_.isEmpty());
}

void Compare::compare() {
  if (from_.isEmpty() || to_.isEmpty()) return;
  // from_ comes before to_; swapping the two would reverse the patch.
  store().show(QStringLiteral("Snapshot diff"), {QStringLiteral("diff"), r_.Root, from_, to_});
}
