/*
 * Runs the search sheet around one comparison: the text in the field (query_) against the text of
 * the last finished ranking (completed_). Typing changes query_ and starts a background ranking;
 * apply() stores the result with the text it belongs to, and showState() derives the rows, spinner
 * and empty view from the two. Building the candidate list is kept apart from ranking it, so the
 * list in built_ can serve several queries. The first showing starts the work, choosing an item
 * fills pending_, and accepting or rejecting ends in done(), which cancels the jobs.
 */
#include "shell/palette.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "shell/choice_candidates.h"
#include "shell/choices.h"
#include "core/store.h"
#include "shell/fuzzy.h"
#include "shell/palette_recent.h"
#include "shell/palette_rows.h"
#include "kit/spinner.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Plain);
  line->setFixedHeight(1);
  line->setForegroundRole(QPalette::Mid);
  return line;
}

// The rows' list, padded 8 points on all sides.
class RowsView : public QListView {
 public:
  // setViewportMargins is protected in QAbstractScrollArea, so it takes a subclass to call it.
  RowsView() { setViewportMargins(8, 8, 8, 8); }
};

}  // namespace

CommandPalette::CommandPalette(std::function<PaletteInputs()> inputs,
                               std::optional<Choice>& pending, QWidget* parent)
    : QDialog(parent), inputs_(std::move(inputs)), pending_(pending) {
  setObjectName(QStringLiteral("palette"));
  setWindowTitle(QStringLiteral("Command Palette"));
  setWindowModality(Qt::WindowModal);
  setFixedSize(660, 465);

  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);

  auto* search = new QHBoxLayout;
  search->setContentsMargins(18, 18, 18, 18);
  search->setSpacing(12);
  glass_ = new QLabel;
  search->addWidget(glass_);
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("query"));
  field_->setPlaceholderText(QStringLiteral("Search files, commits, authors and commands"));
  field_->setFrame(false);
  field_->setFont(fontFor(TextStyle::title3));
  // The field has the focus, so the arrow keys reach it first; the filter takes them to move the
  // highlight.
  field_->installEventFilter(this);
  search->addWidget(field_, 1);
  spinner_ = new Spinner(14);
  search->addWidget(spinner_);
  auto* esc = new QPushButton(QStringLiteral("Esc"));
  esc->setObjectName(QStringLiteral("esc"));
  esc->setFont(fontFor(TextStyle::caption));
  // In a dialog a push button is auto-default unless told otherwise, and Return in the field could
  // then press Esc.
  esc->setAutoDefault(false);
  esc->setFocusPolicy(Qt::NoFocus);
  search->addWidget(esc);
  stack->addLayout(search);
  stack->addWidget(divider());

  // The list and, over it, the view for a search without results.
  auto* area = new QWidget;
  auto* overlay = new QGridLayout(area);
  overlay->setContentsMargins(0, 0, 0, 0);
  // A view owns neither its model nor its delegate, so both are given parents that delete them.
  rows_ = new PaletteRows(this);
  list_ = new RowsView;
  list_->setObjectName(QStringLiteral("rows"));
  list_->setModel(rows_);
  list_->setItemDelegate(new PaletteRowDelegate(list_));
  list_->setFrameShape(QFrame::NoFrame);
  list_->setFocusPolicy(Qt::NoFocus);
  // The highlight is a role of the model, moved by the keys, so the view's own selection is
  // switched off.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setUniformItemSizes(true);
  list_->viewport()->setAutoFillBackground(false);
  list_->setAutoFillBackground(false);
  list_->setCursor(Qt::PointingHandCursor);
  overlay->addWidget(list_, 0, 0);

  nothing_ = new QWidget;
  nothing_->setObjectName(QStringLiteral("noResults"));
  nothing_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* nothingStack = new QVBoxLayout(nothing_);
  nothingStack->setSpacing(6);
  nothingGlass_ = new QLabel;
  nothingGlass_->setAlignment(Qt::AlignHCenter);
  nothingTitle_ = new QLabel;
  nothingTitle_->setObjectName(QStringLiteral("noResultsTitle"));
  nothingTitle_->setFont(fontFor(TextStyle::title2, QFont::Bold));
  nothingTitle_->setAlignment(Qt::AlignHCenter);
  nothingHint_ = new QLabel(QStringLiteral("Check the spelling or try a new search."));
  nothingHint_->setFont(fontFor(TextStyle::callout));
  nothingHint_->setAlignment(Qt::AlignHCenter);
  for (QLabel* part : {nothingGlass_, nothingTitle_, nothingHint_}) nothingStack->addWidget(part);
  overlay->addWidget(nothing_, 0, 0, Qt::AlignCenter);
  stack->addWidget(area, 1);

  stack->addWidget(divider());
  auto* footer = new QHBoxLayout;
  footer->setContentsMargins(12, 12, 12, 12);
  footerLeft_ = new QLabel;
  footerLeft_->setObjectName(QStringLiteral("footer"));
  footerRight_ = new QLabel(QStringLiteral("↑ ↓  Navigate     ↩  Open"));
  for (QLabel* part : {footerLeft_, footerRight_}) part->setFont(fontFor(TextStyle::caption));
  footer->addWidget(footerLeft_);
  footer->addStretch(1);
  footer->addWidget(footerRight_);
  stack->addLayout(footer);

  connect(esc, &QPushButton::clicked, this, &QDialog::reject);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Set first, because both startRanking() and busy() read it. Before the sheet is shown the
    // text is only stored; showEvent() ranks it.
    query_ = text;
    if (started_) startRanking();
    showState();
  });
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    // selected_ is 0 even when nothing was found, so the range is checked before the lookup.
    if (!busy() && selected_ >= 0 && selected_ < results_.size()) choose(results_[selected_]);
  });
  connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (!busy() && index.row() < results_.size()) choose(results_[index.row()]);
  });

  // Drawn in the window's appearance, which is set on the window, not the
  // application; taking it restyles the parts.
  setAttribute(Qt::WA_WindowPropagation);
  for (QLabel* label : {footerLeft_, footerRight_, nothingHint_}) followColor(label, secondary);
  followPalette(this, [this] { restyle(); });
  showState();
}

// The store is captured by reference and read whenever inputs are asked for, so it must outlive
// the sheet. Without an index the list of authors is empty.
CommandPalette::CommandPalette(Store& s, std::optional<Choice>& pending, QWidget* parent)
    : CommandPalette(
          [&s] {
            return PaletteInputs{choices(s), s.report(),
                                 s.index() ? s.index()->authors.keys() : QStringList()};
          },
          pending, parent) {}

CommandPalette::~CommandPalette() = default;

void CommandPalette::setQuery(const QString& text) { field_->setText(text); }

void CommandPalette::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  field_->setFocus();
  // Showing the sheet again after it was hidden must not start the work a second time.
  if (!started_) {
    started_ = true;
    startRanking();
    buildAhead();
    showState();
  }
}

// accept() and reject() both end here, so Return, a click on a row and Esc all cancel the jobs.
void CommandPalette::done(int result) {
  ranking_.cancel();
  ahead_.cancel();
  QDialog::done(result);
}

void CommandPalette::startRanking() {
  // The job works on copies of the query, inputs and remembered ids, taken here before it starts,
  // so it reads none of the sheet's members.
  const QString q = query_;
  PaletteInputs in = inputs_();
  const QStringList recent = paletteRecent();
  std::optional<Choices> reuse;
  // The list for an empty query depends on the remembered ids, so only lists for typed text are
  // reused, and only while the inputs are the same.
  if (!q.isEmpty() && built_ && sameCandidates(built_->first, in)) reuse = built_->second;
  ranking_.start(
      q, Pool::Compute,
      [q, in = std::move(in), recent, reuse](const Task& task) {
        const Report* report = in.report ? &*in.report : nullptr;
        const Choices candidates =
            reuse ? *reuse : candidateChoices(in.fixed, report, in.authors, recent, q, task);
        Choices ranked = task.isCancelled() ? Choices() : rankChoices(candidates, q, recent, task);
        Built built;
        // A cancelled build may be incomplete and must not be kept; a reused list is already in
        // built_.
        if (!q.isEmpty() && !reuse && !task.isCancelled()) built.emplace(in, candidates);
        return std::pair(std::move(ranked), std::move(built));
      },
      [this, q](const std::pair<Choices, Built>& result) { apply(q, result.first, result.second); });
}

// The list for typed text, made while the user has not typed yet, so the
// first key only ranks.
void CommandPalette::buildAhead() {
  PaletteInputs in = inputs_();
  if (!in.report) return;
  ahead_.start(
      QStringLiteral("ahead"), Pool::Compute,
      [in](const Task& task) {
        // Any typed text lists every file and commit, whatever is remembered.
        const QString typed = QStringLiteral(" ");
        return candidateChoices(in.fixed, &*in.report, in.authors, {}, typed, task);
      },
      [this, in](const Choices& candidates) {
        // A ranking for typed text may have finished first; its list then stays.
        if (!built_) built_.emplace(in, candidates);
      });
}

void CommandPalette::apply(const QString& q, const Choices& value, const Built& built) {
  // Empty when the ranking reused a list or ran for an empty query; the stored list is kept then.
  if (built) built_ = built;
  results_ = value;
  selected_ = 0;
  // Set before showState(), which would otherwise still see the sheet as busy and clear the new
  // rows.
  completed_ = q;
  rows_->setChoices(results_, selected_);
  showState();
  if (!results_.isEmpty()) list_->scrollToTop();
  emit ranked();
}

void CommandPalette::move(int delta) {
  const int count = int(results_.size());
  if (count == 0) return;
  // The remainder keeps the sign in C++, so count is added before the second one: from row 0 of 5,
  // moving -1 gives (-1 + 5) % 5 = 4, and moving 1 from row 4 gives 0.
  selected_ = ((selected_ + delta) % count + count) % count;
  rows_->setHighlighted(selected_);
  list_->scrollTo(rows_->index(selected_), QAbstractItemView::EnsureVisible);
}

void CommandPalette::choose(const Choice& item) {
  if (busy()) return;
  rememberChoice(item.id);
  // Filled before accept(), so it is in place for whoever learns that the sheet has closed.
  pending_ = item;
  accept();
}

bool CommandPalette::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      move(key == Qt::Key_Down ? 1 : -1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// What follows from `busy`, `query` and `results`: rows only for the current
// text, the spinner while ranking, the empty view only after a ranking found
// nothing.
void CommandPalette::showState() {
  const bool waiting = busy();
  spinner_->setVisible(waiting);
  list_->setVisible(true);
  // Only the rows are emptied; results_ stays. Typing b after a ranked a and deleting it before ab
  // is ranked makes completed_ match again at once, and the next line brings the rows back without
  // waiting.
  if (waiting && rows_->rowCount() > 0) rows_->setChoices({}, 0);
  if (!waiting && rows_->rowCount() != results_.size()) rows_->setChoices(results_, selected_);
  nothing_->setVisible(!waiting && results_.isEmpty());
  // A long query is shortened so the sentence stays within the sheet.
  const QString said = QStringLiteral("No Results for “%1”").arg(query_);
  const QFontMetrics metrics(nothingTitle_->font());
  nothingTitle_->setText(metrics.elidedText(said, Qt::ElideMiddle, 600));
  footerLeft_->setText(query_.isEmpty() ? QStringLiteral("Recent actions & commands")
                                        : QStringLiteral("Best matches"));
}


void CommandPalette::restyle() {
  QPalette plain = palette();
  plain.setColor(QPalette::Base, Qt::transparent);
  field_->setPalette(plain);
  // The pixmaps have their colour and pixel density drawn in, so a new palette means making them
  // again.
  const qreal ratio = devicePixelRatioF();
  const QColor dim = secondary(palette());
  glass_->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"),
                                 fontFor(TextStyle::title2).pixelSize(), dim, ratio));
  nothingGlass_->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"), 40, dim, ratio));
}
