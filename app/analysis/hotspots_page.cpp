/*
 * Turns the filters, the sort column and the store's cutoff into one set of options and shows the
 * ranking for them. Text edits, toggles, header clicks and store changes all end in update(),
 * which reads the options afresh, starts or cancels the background evaluation and picks the list
 * or the spinner. A finished evaluation stores its result and calls update() again, so there is
 * one path by which a listing reaches the model. The options' key names both the job and the
 * listing already shown.
 */
#include "analysis/hotspots_page.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "analysis/hotspots_delegate.h"
#include "analysis/plain_row.h"
#include "core/job_tracker.h"
#include "core/store.h"
#include "kit/spinner.h"
#include "kit/type_scale.h"

namespace {

QLineEdit* field(const QString& title, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setPlaceholderText(title);
  edit->setAccessibleName(title);
  edit->setClearButtonEnabled(true);
  return edit;
}

}  // namespace

Hotspots::Hotspots(Store& s, const Report&, QWidget* parent)
    : Page(PageId::Hotspots, s, parent),
      name_(field(tr("Find file"), this)),
      dir_(field(tr("Directory prefix"), this)),
      ext_(field(tr("Extension"), this)),
      tests_(new QCheckBox(tr("Exclude tests"), this)),
      generated_(new QCheckBox(tr("Exclude generated"), this)),
      model_(new HotspotsModel(this)),
      list_(new QListView(this)),
      body_(new QStackedWidget(this)),
      headerEnd_(new QWidget(this)),
      jobs_(new JobTracker(this)) {
  track(*jobs_);
  auto* column = new QVBoxLayout(this);

  auto* filters = new QHBoxLayout;
  for (QLineEdit* edit : {name_, dir_, ext_}) {
    filters->addWidget(edit, 1);
    connect(edit, &QLineEdit::textChanged, this, &Hotspots::update);
  }
  column->addLayout(filters);

  auto* toggles = new QHBoxLayout;
  for (QCheckBox* toggle : {tests_, generated_}) {
    toggles->addWidget(toggle);
    connect(toggle, &QCheckBox::toggled, this, &Hotspots::update);
  }
  toggles->addStretch(1);
  column->addLayout(toggles);
  // headerRow() places headerEnd_, which the initialiser list has already created; its width
  // follows below, once the list's scroll bar is set up.
  column->addWidget(headerRow());

  list_->setObjectName(QStringLiteral("hotspots"));
  list_->setModel(model_);
  list_->setItemDelegate(new HotspotsDelegate(list_));
  // Holds because the delegate's sizeHint() gives every row the same height; the view can then lay
  // out a long list without measuring each row.
  list_->setUniformItemSizes(true);
  list_->setFrameShape(QFrame::NoFrame);
  // A scroll bar that never hides keeps the viewport's width steady, so the fixed width of
  // headerEnd_ is enough to hold the titles over their columns.
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setMouseTracking(true);
  list_->viewport()->setAttribute(Qt::WA_Hover);
  list_->setAutoFillBackground(false);
  list_->viewport()->setAutoFillBackground(false);
  const auto choose = [this](const QModelIndex& row) {
    if (row.isValid()) store().select(row.data(HotspotsModel::PathRole).toString());
  };
  connect(list_, &QListView::clicked, this, choose);
  connect(list_, &QListView::activated, this, choose);
  headerEnd_->setFixedWidth(list_->verticalScrollBar()->sizeHint().width());

  auto* waiting = new QWidget(body_);
  auto* centre = new QVBoxLayout(waiting);
  centre->addStretch(1);
  centre->addWidget(new Spinner(20, waiting), 0, Qt::AlignHCenter);
  centre->addStretch(1);
  // The order of these two calls fixes the stack's indices, 0 for the list and 1 for the spinner,
  // which update() and waiting() rely on.
  body_->addWidget(list_);
  body_->addWidget(waiting);
  column->addWidget(body_, 1);

  update();
}

QWidget* Hotspots::headerRow() {
  auto* header = new QWidget(this);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(hotspotSpacing);
  QFont font = fontFor(TextStyle::caption);
  font.setBold(true);
  auto* file = new QLabel(tr("File"), header);
  file->setFont(font);
  row->addWidget(file, 1);
  for (qsizetype i = 0; i < qsizetype(hotspotColumns.size()); ++i) {
    const QString title = tr(hotspotColumns[i].title);
    auto* button = new PlainRow(header);
    button->setObjectName(QStringLiteral("sortColumn"));
    button->setText(title);
    button->setAccessibleName(title);
    button->setFixedWidth(hotspotColumns[i].width);
    auto* label = new QLabel(title, button);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    button->add(label, 1);
    row->addWidget(button);
    // A column's position is its sort number. From the initial sort 0, a click on "Churn" gives
    // sort 3 with reverse false, and a second click turns reverse on.
    connect(button, &QAbstractButton::clicked, this, [this, i] {
      sort_ = sort_.clicked(i);
      update();
    });
  }
  row->addWidget(headerEnd_);
  return header;
}

HotspotOptions Hotspots::options() const {
  return {name_->text(), dir_->text(), ext_->text(), tests_->isChecked(), generated_->isChecked(),
          sort_.sort,    sort_.reverse, store().cutoff()};
}

bool Hotspots::waiting() const { return body_->currentIndex() == 1; }

void Hotspots::storeChanged() { update(); }

// Hides QWidget::update() inside this class: a plain update() here works out the listing again and
// does not ask for a repaint.
void Hotspots::update() {
  const std::shared_ptr<const Index> index = store().index();
  const std::optional<Report>& report = store().report();
  // Without an index or a report, what is on screen stays as it is.
  if (!index || !report) return;
  const HotspotOptions current = options();
  const QString key = hotspotKey(current);
  if (current == HotspotOptions()) {
    // The default ranking needs no job. Dropping the result means that going back to the earlier
    // options evaluates them anew.
    result_.reset();
    jobs_->cancel();
  } else if (!(result_ && result_->options == current)) {
    // The same key again leaves the running evaluation alone.
    jobs_->start(key, Pool::Compute,
                 [index, commits = report->Commits, current](const Task& task) {
                   // Works on captured values and a shared pointer that keeps the index alive, so
                   // it reads no member of the page.
                   return current.evaluate(*index, commits, task);
                 },
                 [this](std::optional<HotspotResult> value) {
                   if (!value) return;
                   result_ = std::move(value);
                   // Makes the choice again with the options as they are now: a result made for
                   // them is listed, one made for other options is not.
                   update();
                 });
  }
  if (const std::optional<HotspotListing> listing = hotspotListing(current, *index, result_)) {
    showListing(*listing, key);
    body_->setCurrentIndex(0);
  } else {
    body_->setCurrentIndex(1);
  }
}

void Hotspots::showListing(const HotspotListing& listing, const QString& key) {
  // An equal key leaves the rows and the scroll position alone when update() runs again for the
  // same options; a new listing starts at the top.
  if (key == shownKey_) return;
  shownKey_ = key;
  model_->setListing(listing);
  list_->scrollToTop();
}
