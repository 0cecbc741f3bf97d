/*
 * Lists contributors in a tree where a delegate paints the author rows and leaves the folder rows
 * to Qt. The constructor and each store change go through `refresh`, which compares the index and
 * filter with those last listed and starts a background job only when one differs. The finished
 * rows replace the model's content in one step, so painting only reads prepared values.
 */
#include "code/authors.h"

#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/store.h"
#include "kit/appearance.h"
#include "kit/list_look.h"
#include "kit/type_scale.h"

namespace {

constexpr int lineGap = 6;
constexpr int rowPadding = 5;

// An author row: the author in bold, the sums in the secondary colour, the
// newest subject; a folder row: its name.
class AuthorsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // A valid parent marks a folder row, which gets the standard painting.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.parent().isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
      painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));
    } else if (option.state & QStyle::State_MouseOver) {
      QColor wash = option.palette.color(QPalette::Text);
      wash.setAlphaF(0.05f);
      painter->fillRect(option.rect, wash);
    }
    const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor second = selected ? text : secondary(option.palette);
    const int x = option.rect.left() + 4;
    const int width = std::max(0, option.rect.right() - 8 - x);
    int y = option.rect.top() + rowPadding;
    // Draws one line at `y`, then moves `y` below it, so the order of the calls is the order on
    // screen.
    const auto line = [&](const QFont& font, const QColor& color, const QString& value) {
      y += paintElidedLine(painter, font, color, value, {x, y}, width) + lineGap;
    };
    line(fontFor(TextStyle::body, QFont::Bold), text, index.data(Qt::DisplayRole).toString());
    line(fontFor(TextStyle::callout), second, index.data(AuthorsModel::SummaryRole).toString());
    line(fontFor(TextStyle::body), text, index.data(AuthorsModel::SubjectRole).toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (index.parent().isValid()) {
      const QSize plain = QStyledItemDelegate::sizeHint(option, index);
      return {plain.width(), plain.height() + 8};
    }
    const int body = QFontMetrics(fontFor(TextStyle::body)).height();
    const int callout = QFontMetrics(fontFor(TextStyle::callout)).height();
    // Has to match the three lines painted above: with a body height of 17 and a callout height of
    // 15 this is 10 + 34 + 15 + 12 = 71.
    return {option.rect.width(), 2 * rowPadding + 2 * body + callout + 2 * lineGap};
  }
};

}  // namespace

Authors::Authors(Store& s, const Report&, QWidget* parent)
    : Page(PageId::Contributors, s, parent),
      showAll_(new QPushButton(QStringLiteral("Show all contributors"), this)),
      model_(new AuthorsModel(this)),
      list_(new QTreeView(this)) {
  track(rows_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  showAll_->setObjectName(QStringLiteral("showAll"));
  connect(showAll_, &QPushButton::clicked, this, [this] { store().setAuthorFilter(QString()); });
  column->addWidget(showAll_, 0, Qt::AlignLeft);

  list_->setObjectName(QStringLiteral("contributors"));
  list_->setModel(model_);
  list_->setItemDelegate(new AuthorsDelegate(list_));
  list_->setHeaderHidden(true);
  // Author rows take three lines and folder rows one, so the view can't apply the first row's
  // height to the rest.
  list_->setUniformRowHeights(false);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setExpandsOnDoubleClick(false);
  list_->setMouseTracking(true);
  list_->viewport()->setAttribute(Qt::WA_Hover);
  column->addWidget(list_, 1);
  refresh();
}

void Authors::storeChanged() { refresh(); }

void Authors::refresh() {
  const QString filter = store().authorFilter();
  showAll_->setVisible(!filter.isEmpty());
  const std::shared_ptr<const Index> index = store().index();
  // A null index and an empty filter are also the initial values; `listed_` tells a first run from
  // a repeated one.
  if (listed_ && index == listedIndex_ && filter == listedFilter_) return;
  listed_ = true;
  listedIndex_ = index;
  listedFilter_ = filter;
  if (!index) {
    // Cancelled before the model is emptied, so that rows of the former index don't arrive
    // afterwards.
    rows_.cancel();
    model_->setRows({});
    return;
  }
  // The growing serial gives each start its own key. The job captures the shared pointer by value,
  // which keeps the index alive while it runs even if the store moves on to another.
  rows_.start(QString::number(++serial_), Pool::Compute,
              [index, filter](const Task& task) { return contributors(*index, filter, task); },
              [this](QList<Contributor> rows) { model_->setRows(std::move(rows)); });
}
