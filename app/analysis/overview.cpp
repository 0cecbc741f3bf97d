/*
 * Builds the dashboard once, then refreshes it in place. The constructor lays out charts, labels
 * and lists that hold only their headings. storeChanged derives an OverviewModel from the current
 * index and pushes it into those widgets, rebuilding list rows only when their content differs.
 * Chart hovers take a separate path: each signal stores a moment, and a small method turns it into
 * text using the index of that time. The refresh calls the same methods, so a hovered day's count
 * follows new data.
 */
#include "analysis/overview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

#include "analysis/activity_chart.h"
#include "analysis/growth_chart.h"
#include "analysis/heat_map.h"
#include "analysis/overview_model.h"
#include "analysis/plain_row.h"
#include "kit/appearance.h"
#include "core/store.h"
#include "kit/divider.h"
#include "kit/elided_label.h"
#include "kit/dot.h"
#include "kit/follow_palette.h"
#include "kit/panel.h"
#include "kit/type_scale.h"

namespace {

QLabel* heading(const QString& text) {
  auto* label = new QLabel(text);
  label->setFont(fontFor(TextStyle::headline));
  return label;
}

}  // namespace

Overview::Overview(Store& s, const Report& r, QWidget* parent) : Page(PageId::Overview, s, parent), r_(r) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("overviewScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A permanent scroll bar keeps the viewport width constant, so the charts don't change width
  // when the lists grow past the visible height.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  outer->addWidget(scroll);

  auto* body = new QWidget;
  body->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(18);

  column->addWidget(metricsCard());

  auto* dates = new QHBoxLayout;
  since_ = new QLabel;
  last_ = new QLabel;
  since_->setObjectName(QStringLiteral("since"));
  last_->setObjectName(QStringLiteral("lastCommit"));
  followColor(since_, secondary);
  followColor(last_, secondary);
  dates->addWidget(since_);
  dates->addStretch(1);
  dates->addWidget(last_);
  column->addLayout(dates);
  column->addWidget(horizontalDivider(body));

  auto* charts = new QHBoxLayout;
  charts->setSpacing(24);
  charts->addWidget(activityColumn(), 1, Qt::AlignTop);
  charts->addWidget(languagesColumn(), 0, Qt::AlignTop);
  column->addLayout(charts);

  column->addWidget(heading(tr("Code growth · estimated first-parent lines")));
  growth_ = new GrowthChart;
  column->addWidget(growth_);

  auto* heatHeader = new QHBoxLayout;
  heatHeader->addWidget(heading(tr("Contributions · past 52 weeks")));
  heatHeader->addStretch(1);
  heatText_ = new QLabel;
  heatText_->setObjectName(QStringLiteral("heatHover"));
  heatText_->setFont(fontFor(TextStyle::caption, true));
  heatHeader->addWidget(heatText_);
  column->addLayout(heatHeader);
  heat_ = new HeatMap;
  column->addWidget(heat_);
  // The cell is stored as the start of its day, not as an index, because a cell number means
  // another day once today changes. Leaving the cells clears the day and with it the text.
  connect(heat_, &HeatMap::hovered, this, [this](std::optional<int> cell) {
    heatDay_.reset();
    if (cell) heatDay_ = QDateTime::fromMSecsSinceEpoch(heat::dayOf(*cell));
    showHeatDay();
  });

  column->addWidget(horizontalDivider(body));
  column->addWidget(listsRow());
  column->addStretch(1);
  // A scroll area needs the widget's layout in place before it takes the widget over. It then owns
  // body and, through it, everything added above.
  scroll->setWidget(body);

  // Must come last: it writes through the label, chart and list pointers that the lines above and
  // the builder methods set.
  storeChanged();
}

QWidget* Overview::metricsCard() {
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(16, 16, 16, 16);
  // Four tiles match the four metrics of the model. Tiles and metrics are paired by position
  // alone, so a reordering in the model moves the figures too.
  for (int i = 0; i < 4; ++i) {
    auto* tile = new QVBoxLayout;
    tile->setSpacing(6);
    auto* label = new ElidedLabel({}, Qt::ElideRight);
    auto* value = new QLabel;
    QFont big = fontFor(TextStyle::title, true);
    big.setBold(true);
    value->setFont(big);
    value->setObjectName(QStringLiteral("metric"));
    tile->addWidget(label);
    tile->addWidget(value);
    row->addLayout(tile, 1);
    // Both lists grow together, which lets storeChanged use one index for a label and its value.
    metricLabels_ << label;
    metricValues_ << value;
    followColor(label, secondary);
  }
  return panel(content);
}

QWidget* Overview::activityColumn() {
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  header->addWidget(heading(tr("Commit activity")));
  header->addStretch(1);
  hoverText_ = new QLabel;
  hoverText_->setObjectName(QStringLiteral("activityHover"));
  hoverText_->setFont(fontFor(TextStyle::caption));
  header->addWidget(hoverText_);
  column->addLayout(header);
  activity_ = new ActivityChart;
  column->addWidget(activity_);
  connect(activity_, &ActivityChart::hovered, this, [this](std::optional<qint64> at) {
    hover_.reset();
    if (at) hover_ = QDateTime::fromMSecsSinceEpoch(*at);
    showHover();
  });
  return box;
}

QWidget* Overview::languagesColumn() {
  auto* box = new QWidget;
  box->setFixedWidth(180);
  languages_ = new QVBoxLayout(box);
  languages_->setContentsMargins(0, 0, 0, 0);
  languages_->setSpacing(9);
  // The heading has to be the first item of the layout: fill keeps item 0 and replaces the rest.
  // The two lists in listsRow rely on the same rule.
  languages_->addWidget(heading(tr("Languages by file")));
  return box;
}

QWidget* Overview::listsRow() {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(24);
  changed_ = new QVBoxLayout;
  changed_->setSpacing(10);
  changed_->addWidget(heading(tr("Most changed files")));
  recent_ = new QVBoxLayout;
  recent_->setSpacing(10);
  recent_->addWidget(heading(tr("Recent commits")));
  row->addLayout(changed_, 1);
  row->addLayout(recent_, 1);
  // Top alignment keeps both headings level when one list has fewer rows than the other.
  row->setAlignment(changed_, Qt::AlignTop);
  row->setAlignment(recent_, Qt::AlignTop);
  return box;
}

// Replaces the rows under a list's heading.
void Overview::fill(QVBoxLayout* list, const QList<QWidget*>& rows) {
  // Taking item 1 moves the next one into its place, so the loop ends when only the heading at 0
  // is left.
  while (list->count() > 1) {
    QLayoutItem* item = list->takeAt(1);
    if (QWidget* widget = item->widget()) {
      // Deletion waits for the event loop, so a row is not destroyed while its own click is still
      // being delivered. Until then it remains a child of the box, hence the hide.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands the layout item to the caller, and deleting it leaves the widget alone.
    delete item;
  }
  for (QWidget* row : rows) list->addWidget(row);
}

void Overview::storeChanged() {
  const std::shared_ptr<const Index> index = store().index();
  // Before the first index arrives the page keeps its empty labels and headings; later, whatever
  // it showed last stays. The shared pointer holds this index for the whole refresh.
  if (!index) return;
  const OverviewModel model(*index, r_, store().cutoff());

  for (int i = 0; i < metricValues_.size() && i < model.metrics.size(); ++i) {
    metricLabels_[i]->setText(model.metrics[i].label);
    metricValues_[i]->setText(model.metrics[i].value);
  }
  since_->setText(model.since);
  last_->setText(model.last);

  // The rows stay while their content does, so focus and hover survive a refresh.
  const QString rowsKey = rowsKey_;
  // The key starts out empty, while a computed one contains at least two separators, so the first
  // refresh with an index always builds the rows.
  rowsKey_ = rowsKeyOf(model);
  if (rowsKey != rowsKey_) showRows(model);

  // A new period opens the chart at its start again.
  const bool rewind = shownDays_ != store().days();
  // shownDays_ is unset at first, so the first refresh also rewinds. Later ones with the same
  // period pass false.
  shownDays_ = store().days();
  activity_->setBars(model.bars, model.window, rewind);
  growth_->setPoints(model.growth, model.growthRange);
  heat_->setCounts(model.heat);
  showHover();
  showHeatDay();
}

// Joins everything the rows display or act on into one string. A field added to a row must be
// added here as well, or a change in it alone would leave the old rows standing.
QString Overview::rowsKeyOf(const OverviewModel& model) {
  QStringList parts;
  for (const LanguageRow& language : model.languages) parts << language.name << language.share;
  // An empty part marks the end of a section, so entries can't shift from one list to the next
  // unnoticed.
  parts << QString();
  for (const ChangedFile& file : model.mostChanged) parts << file.path << file.count;
  parts << QString();
  for (const RecentCommit& commit : model.recent) parts << commit.hash << commit.message;
  // The root is not displayed, but a click on a commit row uses it.
  parts << r_.Root;
  return parts.join(QChar(0));
}

void Overview::showRows(const OverviewModel& model) {
  QList<QWidget*> languageRows;
  for (const LanguageRow& language : model.languages) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(new Dot(language.color));
    auto* name = new QLabel(language.name);
    name->setTextFormat(Qt::PlainText);  // a name made from a file's extension is data
    line->addWidget(name);
    line->addStretch(1);
    auto* share = new QLabel(language.share);
    share->setFont(fontFor(TextStyle::body, true));
    line->addWidget(share);
    languageRows << row;
  }
  fill(languages_, languageRows);

  QList<QWidget*> changedRows;
  for (const ChangedFile& file : model.mostChanged) {
    auto* row = new PlainRow;
    row->setObjectName(QStringLiteral("mostChanged"));
    row->setAccessibleName(file.path);
    auto* path = new ElidedLabel(file.path);
    row->add(path, 1);
    auto* count = new ElidedLabel(file.count, Qt::ElideNone);
    // The count keeps its full width, and the path, which has the stretch, is shortened instead.
    count->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followColor(count, secondary);
    row->add(count);
    // The path is captured by value because the model is gone by the time of a click. The commit
    // rows below copy their commit for the same reason.
    connect(row, &QAbstractButton::clicked, this, [this, path = file.path] { store().select(path); });
    changedRows << row;
  }
  fill(changed_, changedRows);

  QList<QWidget*> recentRows;
  for (const RecentCommit& commit : model.recent) {
    auto* row = new PlainRow;
    row->setObjectName(QStringLiteral("recentCommit"));
    row->setAccessibleName(commit.message);
    row->add(new ElidedLabel(commit.message, Qt::ElideRight), 1);
    connect(row, &QAbstractButton::clicked, this, [this, commit] {
      store().show(commit.message, {QStringLiteral("show"), r_.Root, commit.hash});
    });
    recentRows << row;
  }
  fill(recent_, recentRows);
}

void Overview::showHover() {
  const std::shared_ptr<const Index> index = store().index();
  // No hovered moment or no index gives an empty text. The count is looked up afresh on each call,
  // never stored.
  hoverText_->setText(hover_ && index ? commitsOn(*index, hover_->toMSecsSinceEpoch()) : QString());
}

void Overview::showHeatDay() {
  const std::shared_ptr<const Index> index = store().index();
  heatText_->setText(heatDay_ && index ? commitsOn(*index, heatDay_->toMSecsSinceEpoch()) : QString());
}
