/*
 * Shows the files coupled to the selected path, either as a list or as a network graph. compute()
 * takes the current settings from the store and starts a job, apply() receives its rows on
 * completion, and present() decides from loading state, row count and mode which widgets are
 * visible. The listed store signals start compute() again, so selecting a row leads round to a new
 * result. Any change to that state must be followed by present().
 */
#include "analysis/pairs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "architecture/network.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/follow_palette.h"
#include "kit/reduce_motion.h"
#include "kit/type_scale.h"
#include "kit/unavailable_view.h"

namespace {

// Belongs to the item's height but not to the painted row, so it stays blank below the figures.
constexpr int kGap = 10;  // between rows
constexpr int kBar = 4;

// A row: the path, the confidence as a bar, the figures line.
class PairDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Static because present() also needs it to size a short list. Text heights of 17 and 14 give 17
  // + 4 + 4 + 4 + 14 = 43.
  static int rowHeight() {
    return QFontMetrics(fontFor(TextStyle::body)).height() + 4 + kBar + 4 +
           QFontMetrics(fontFor(TextStyle::caption)).height();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), rowHeight() + kGap};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Leaves out the gap that sizeHint() adds, so the highlight hugs the content.
    const QRect row(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight());
    if (option.state & (QStyle::State_MouseOver | QStyle::State_HasFocus)) {
      QColor wash = Color::iris();
      // Focus decides the strength, so a row both focused and hovered gets 0.16.
      wash.setAlphaF(option.state & QStyle::State_HasFocus ? 0.16f : 0.08f);
      QPainterPath shape;
      shape.addRoundedRect(QRectF(row).adjusted(-4, -2, 4, 2), 5, 5);
      painter->fillPath(shape, wash);
    }

    const QFont body = fontFor(TextStyle::body);
    const QFontMetrics bodyMetrics(body);
    painter->setFont(body);
    painter->setPen(option.palette.color(QPalette::WindowText));
    const QRect pathLine(row.left(), row.top(), row.width(), bodyMetrics.height());
    painter->drawText(pathLine, Qt::AlignLeft | Qt::AlignVCenter,
                      bodyMetrics.elidedText(index.data().toString(), Qt::ElideRight, row.width()));

    // The 1 makes up for QRect::bottom() being the last pixel inside. A path line from 0 with
    // height 17 puts the track at 16 + 1 + 4 = 21.
    const QRectF track(row.left(), pathLine.bottom() + 1 + 4, row.width(), kBar);
    QColor trackColor = secondary(option.palette);
    trackColor.setAlphaF(0.2f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(trackColor);
    painter->drawRoundedRect(track, kBar / 2.0, kBar / 2.0);
    // Clamped so that the bar cannot leave its track; 0.35 of a 200 pixel track fills 70.
    const double share = std::clamp(index.data(PairsModel::ConfidenceRole).toDouble(), 0.0, 1.0);
    painter->setBrush(tint(option.palette));
    painter->drawRoundedRect(QRectF(track.left(), track.top(), track.width() * share, kBar),
                             kBar / 2.0, kBar / 2.0);

    const QFont caption = fontFor(TextStyle::caption);
    painter->setFont(caption);
    painter->setPen(secondary(option.palette));
    // QRectF::bottom() is the true lower edge, so no 1 is added here: a track from 21 to 25 puts
    // the figures at 29, and 29 + 14 ends at the row height of 43.
    const QRect figures(row.left(), int(track.bottom()) + 4, row.width(),
                        QFontMetrics(caption).height());
    painter->drawText(figures, Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(PairsModel::FiguresRole).toString());
    painter->restore();
  }
};

// The list: Return chooses the current row, as a click does.
class PairList : public QListView {
 public:
  explicit PairList(QWidget* parent) : QListView(parent) {}

  // Must be set before a key arrives, as calling an empty std::function throws.
  std::function<void(const QModelIndex&)> choose;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Covers the main and the keypad key. Without a current row the event goes on to QListView, as
    // do all other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        currentIndex().isValid()) {
      choose(currentIndex());
      return;
    }
    QListView::keyPressEvent(event);
  }
};

// The largest qint64 stands for no limit.
bool bounded(qint64 limit) { return limit < std::numeric_limits<qint64>::max(); }

}  // namespace

Pairs::Pairs(Store& s, qint64 limit, bool graph, QWidget* parent)
    : QWidget(parent),
      s_(s),
      graph_(graph),
      model_(limit),
      jobs_(this),
      changes_(s, [this] { compute(); },
               {&Store::pathChanged, &Store::minimumChanged, &Store::maximumChanged,
                &Store::skipRootChanged, &Store::daysChanged}),
      busy_(new QProgressBar(this)),
      list_(new PairList(this)),
      empty_(new UnavailableView(QStringLiteral("No matching pairs"), QStringLiteral("link"),
                                 QStringLiteral("Choose a file or lower the minimum shared count."),
                                 this)),
      back_(new QPushButton(QStringLiteral("Back"), this)),
      none_(new QLabel(QStringLiteral("No matching pairs"), this)) {
  setObjectName(QStringLiteral("pairs"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);

  // A range of 0 to 0 makes the bar a busy indicator without a value.
  busy_->setRange(0, 0);
  busy_->setTextVisible(false);
  busy_->setMaximumHeight(6);
  column->addWidget(busy_);

  auto* list = static_cast<PairList*>(list_);
  // The display text of a row is its path, so it can go to the store directly.
  list->choose = [this](const QModelIndex& index) { s_.select(index.data().toString()); };
  list_->setModel(&model_);
  list_->setItemDelegate(new PairDelegate(list_));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setUniformItemSizes(true);
  list_->setMouseTracking(true);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->viewport()->setAutoFillBackground(false);
  list_->setAttribute(Qt::WA_TranslucentBackground);
  list_->setCursor(Qt::PointingHandCursor);
  if (bounded(limit)) {
    // A short list inside a scrolling panel: as tall as its rows.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // connect() copies the function, so choose has to be assigned above; a later change would reach
  // the keyboard but not the mouse.
  connect(list_, &QListView::clicked, this, list->choose);
  column->addWidget(list_, 1);

  column->addWidget(empty_, 1);
  back_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(back_, &QPushButton::clicked, this, &Pairs::back);
  column->addWidget(back_, 0, Qt::AlignHCenter);

  none_->setTextFormat(Qt::PlainText);
  followColor(none_, secondary);
  column->addWidget(none_);
  column->addStretch(0);

  compute();
  // compute() calls present() only when the loading state changes, so the first visibility is set
  // here in any case.
  present();
}

// Child widgets are otherwise deleted by the QWidget destructor, after the members of this class
// are gone. Deleting the network here ends it while trail_ and the model still exist.
Pairs::~Pairs() { delete network_; }

void Pairs::back() {
  if (trail_.isEmpty()) return;
  const QString previous = trail_.takeLast();
  s_.select(previous);
  // Taking the last entry may have emptied the trail, which hides the Back button.
  present();
}

void Pairs::compute() {
  // The settings are copied into locals and captured by value, so the job works on a fixed state
  // and does not read the store. The shared pointer keeps the index alive until the job is done.
  const std::shared_ptr<const Index> index = s_.index();
  const QString path = s_.path();
  const qint64 minimum = s_.minimum();
  const qint64 maximum = s_.maximum();
  const bool skipRoot = s_.skipRoot();
  const QDateTime cutoff = s_.cutoff();
  const bool started = jobs_.start(
      pairsKey(s_), Pool::Compute,
      [=](const Task& task) {
        return index ? related(path, *index, minimum, maximum, skipRoot, cutoff, task)
                     : QList<Coupled>{};
      },
      [this](const QList<Coupled>& rows) { apply(rows); });
  // Counts as loading only while there are no rows to show; with rows present the old ones stay
  // visible until apply() replaces them. The comparison avoids calling present() when loading_
  // would not change.
  if (started && model_.rows().isEmpty() != loading_) {
    loading_ = model_.rows().isEmpty();
    present();
  }
}

void Pairs::apply(const QList<Coupled>& rows) {
  // The rows go in first, because present() reads the model to choose the widgets.
  model_.setRows(rows);
  loading_ = false;
  // The network is created with the first result that has rows and then reused. An empty result
  // leaves its contents alone, and present() hides it.
  if (graph_ && !rows.isEmpty()) {
    if (network_) {
      network_->setRows(rows);
    } else {
      network_ = new Network(s_, reduceMotion(), rows, QString(), trail_, this);
      // Position 1 is directly below the busy bar, ahead of the list.
      static_cast<QVBoxLayout*>(layout())->insertWidget(1, network_, 1);
    }
  }
  present();
}

// While loading only the busy bar shows. With rows it is the network or the list, depending on
// graph_. Without rows graph mode shows the placeholder, plus Back if there is a trail, and list
// mode the plain label.
void Pairs::present() {
  const bool empty = model_.rows().isEmpty();
  busy_->setVisible(loading_);
  if (network_) network_->setVisible(!loading_ && !empty && graph_);
  list_->setVisible(!loading_ && !empty && !graph_);
  empty_->setVisible(!loading_ && empty && graph_);
  back_->setVisible(!loading_ && empty && graph_ && !trail_.isEmpty());
  none_->setVisible(!loading_ && empty && !graph_);
  // The fixed policy is set in the constructor for a bounded limit only. Three rows of 43 + 10
  // make the list 159 pixels high, so it needs no scroll bar.
  if (list_->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
    list_->setFixedHeight(model_.rowCount() * (PairDelegate::rowHeight() + kGap));
}
