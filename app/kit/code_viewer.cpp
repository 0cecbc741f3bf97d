/*
 * Wraps the code view in a reader with a toolbar for split mode, text size and find. Content goes
 * through build(), which turns text into rows in the background, hands them to the view and then
 * runs search(), itself a background job over those rows. Size and split mode change by writing
 * the setting; follow() hears the change and applies it. sync() brings the widgets in line with
 * the members, so it is called after those change.
 */
#include "kit/code_viewer.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "kit/appearance.h"
#include "kit/code_rows_view.h"
#include "core/settings.h"
#include "kit/divider.h"
#include "kit/follow_palette.h"
#include "kit/panel.h"
#include "kit/segmented_picker.h"
#include "kit/spinner.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

// The limits smaller() and larger() apply to the text size, in pixels.
constexpr int smallest = 10;
constexpr int largest = 24;

const QString sizeKey = QStringLiteral("readerSize");
const QString splitKey = QStringLiteral("splitDiff");

QToolButton* toolButton(const QString& symbolName, const QString& help, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(symbol(symbolName));
  button->setAutoRaise(true);
  button->setToolTip(help);
  // Tab focus only, so a click on a button leaves the focus in the find field or the code.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

QKeyCombination combination(const QKeyEvent* event) {
  // Dropping the keypad flag lets Ctrl with the keypad's minus match the same combination as the
  // main key.
  return QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
}

const QKeyCombination findKeys = Qt::CTRL | Qt::Key_F;
const QKeyCombination smallerKeys = Qt::CTRL | Qt::Key_Minus;
const QKeyCombination largerKeys = Qt::CTRL | Qt::Key_Equal;

}  // namespace

CodeViewer::CodeViewer(const QString& content, bool patch, QWidget* parent)
    : QWidget(parent),
      content_(content),
      patch_(patch),
      size_(Settings::shared().number(sizeKey)),
      split_(Settings::shared().flag(splitKey)),
      rows_(std::make_shared<const ReaderRows>()) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  outer->addWidget(panel(inner));

  auto* bar = new QWidget(inner);
  auto* tools = new QHBoxLayout(bar);
  tools->setContentsMargins(10, 10, 10, 10);
  tools->setSpacing(6);
  // The kit's picker: the current choice stands out in either appearance.
  picker_ = new SegmentedPicker({tr("Split"), tr("Unified")}, split_ ? 0 : 1, bar);
  picker_->setAccessibleName(tr("Diff"));
  picker_->setFixedWidth(145);
  // Relies on the picker's direct button children being in title order; value() gives null if one
  // is absent.
  const QList<QToolButton*> segments = picker_->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  splitButton_ = segments.value(0);
  unifiedButton_ = segments.value(1);
  tools->addWidget(picker_);
  glass_ = new QLabel(bar);
  tools->addWidget(glass_);
  find_ = new QLineEdit(bar);
  find_->setPlaceholderText(tr("Find"));
  find_->setFrame(false);
  find_->setMinimumWidth(50);
  tools->addWidget(find_, 1);
  counter_ = new QLabel(bar);
  counter_->setFont(fontFor(TextStyle::caption, true));
  tools->addWidget(counter_);
  previous_ = toolButton(QStringLiteral("chevron.up"), QString(), bar);
  next_ = toolButton(QStringLiteral("chevron.down"), QString(), bar);
  clear_ = toolButton(QStringLiteral("xmark.circle.fill"), QString(), bar);
  smaller_ = toolButton(QStringLiteral("textformat.size.smaller"), tr("Smaller text"), bar);
  larger_ = toolButton(QStringLiteral("textformat.size.larger"), tr("Larger text"), bar);
  findButton_ = toolButton(QStringLiteral("text.magnifyingglass"), tr("Find in code"), bar);
  for (QToolButton* button : {previous_, next_, clear_, smaller_, larger_, findButton_}) tools->addWidget(button);
  column->addWidget(bar);
  column->addWidget(horizontalDivider(inner));

  titles_ = new QWidget(inner);
  auto* strip = new QHBoxLayout(titles_);
  strip->setContentsMargins(6, 6, 6, 6);
  strip->setSpacing(0);
  for (const QString& title : {tr("Before"), tr("After")}) {
    auto* label = new QLabel(title, titles_);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(fontFor(TextStyle::caption, QFont::Bold));
    followColor(label, secondary);
    titleLabels_ << label;
  }
  auto* between = new QWidget(titles_);
  between->setFixedSize(1, 14);
  between->setAutoFillBackground(true);
  between->setBackgroundRole(QPalette::Mid);
  strip->addWidget(titleLabels_[0], 1);
  strip->addWidget(between, 0, Qt::AlignVCenter);
  strip->addWidget(titleLabels_[1], 1);
  column->addWidget(titles_);

  auto* area = new QGridLayout;
  area->setContentsMargins(0, 0, 0, 0);
  view_ = new CodeRowsView(inner);
  view_->setFontSize(size_);
  spinner_ = new Spinner(20, inner);
  area->addWidget(view_, 0, 0);
  // The spinner shares the view's grid cell, so it floats centred over the code.
  area->addWidget(spinner_, 0, 0, Qt::AlignCenter);
  column->addLayout(area, 1);

  connect(find_, &QLineEdit::textChanged, this, &CodeViewer::setQuery);
  connect(find_, &QLineEdit::returnPressed, this, [this] { advance(1); });
  connect(previous_, &QToolButton::clicked, this, [this] { advance(-1); });
  connect(next_, &QToolButton::clicked, this, [this] { advance(1); });
  connect(clear_, &QToolButton::clicked, this, [this] { setQuery(QString()); });
  connect(smaller_, &QToolButton::clicked, this, &CodeViewer::smaller);
  connect(larger_, &QToolButton::clicked, this, &CodeViewer::larger);
  connect(findButton_, &QToolButton::clicked, this, &CodeViewer::focusFind);
  // Only the setting is written here; follow() then switches the mode, as it does for a change
  // made elsewhere.
  connect(picker_, &SegmentedPicker::chosen, this, [](int index) { Settings::shared().set(splitKey, index == 0); });
  connect(&Settings::shared(), &Settings::changed, this, &CodeViewer::follow);

  followPalette(this, [this] { restyle(); });
  // Comes last because build() reaches sync() and the view, which need all the widgets to exist.
  build();
}

void CodeViewer::setContent(const QString& content, bool patch) {
  // Unchanged content keeps its scroll position, selection and search.
  if (content == content_ && patch == patch_) return;
  content_ = content;
  patch_ = patch;
  build();
}

std::optional<int> CodeViewer::current() const {
  // Without matches active_ is 0, which this check turns into no current row.
  if (active_ < 0 || active_ >= matches_.size()) return std::nullopt;
  return matches_[active_];
}

void CodeViewer::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  // Setting the text fires textChanged and enters this method again; query_ is already updated, so
  // the inner call returns at the first line.
  if (find_->text() != query) find_->setText(query);
  view_->setQuery(query);
  search();
}

void CodeViewer::advance(int step) {
  const int count = int(matches_.size());
  if (count == 0) return;
  // Wraps both ways: with 5 matches, going back from 0 gives -1 % 5 = -1, then -1 + 5 = 4.
  setActive(((active_ + step) % count + count) % count);
}

void CodeViewer::setActive(int active) {
  const std::optional<int> before = current();
  active_ = active;
  const std::optional<int> now = current();
  view_->setCurrent(now);
  // Scrolls only on reaching another row, so stepping with a single match does not pull the view
  // back to it.
  if (now && now != before) view_->scrollToRow(*now, true);
  sync();
}

void CodeViewer::smaller() { Settings::shared().set(sizeKey, std::max(size_ - 1, smallest)); }

void CodeViewer::larger() { Settings::shared().set(sizeKey, std::min(size_ + 1, largest)); }

void CodeViewer::focusFind() { find_->setFocus(Qt::ShortcutFocusReason); }

// Makes the keys work while the focus is anywhere within the scope. Call it once for a scope,
// since Qt treats equal shortcuts there as ambiguous. The scope owns the shortcuts and may outlive
// the viewer, so they are deleted when the viewer goes.
void CodeViewer::serveKeys(QWidget* scope) {
  const std::pair<QKeyCombination, void (CodeViewer::*)()> keys[] = {
      {findKeys, &CodeViewer::focusFind}, {smallerKeys, &CodeViewer::smaller}, {largerKeys, &CodeViewer::larger}};
  for (const auto& [combination, act] : keys) {
    auto* shortcut = new QShortcut(QKeySequence(combination), scope);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, act);
    connect(this, &QObject::destroyed, shortcut, &QObject::deleteLater);
  }
}

void CodeViewer::follow(const QString& key) {
  if (key == sizeKey) {
    size_ = Settings::shared().number(sizeKey);
    // Rows do not depend on the text size, so only the view is measured again; a change of split
    // mode needs new rows.
    view_->setFontSize(size_);
  } else if (key == splitKey) {
    const bool split = Settings::shared().flag(splitKey);
    if (split == split_) return;
    split_ = split;
    build();
  }
}

void CodeViewer::build() {
  // A running search would report indices into the old rows, so it is cancelled before they are
  // replaced. The view is emptied at once and the spinner shows until the new rows arrive.
  finder_.cancel();
  loading_ = true;
  matches_.clear();
  active_ = 0;
  rows_ = std::make_shared<const ReaderRows>();
  view_->setCurrent(std::nullopt);
  view_->setRows(rows_, patch_, split_);
  sync();
  builder_.start(
      QString::number(++serial_), Pool::Compute,
      [text = content_, patch = patch_, split = split_](const Task& task) {
        return std::make_shared<const ReaderRows>(readerRows(text, patch, split, task));
      },
      [this](std::shared_ptr<const ReaderRows> rows) {
        rows_ = std::move(rows);
        // Cleared before search(), which does nothing but cancel while loading.
        loading_ = false;
        view_->setRows(rows_, patch_, split_);
        if (!rows_->rows.isEmpty()) view_->scrollToRow(0, false);
        sync();
        emit built();
        search();
      });
}

void CodeViewer::search() {
  active_ = 0;
  matches_.clear();
  view_->setCurrent(std::nullopt);
  sync();
  // A query typed during loading is not lost: build() searches again when its rows are ready.
  if (loading_ || query_.isEmpty()) {
    finder_.cancel();
    return;
  }
  finder_.start(
      QString::number(serial_) + u'|' + query_, Pool::Compute, [rows = rows_, query = query_](const Task& task) { return matchingRows(rows->rows, query, task); },
      [this](QList<int> found) {
        matches_ = std::move(found);
        active_ = 0;
        view_->setCurrent(current());
        if (const std::optional<int> row = current()) view_->scrollToRow(*row, true);
        sync();
        emit searched();
      });
}

void CodeViewer::sync() {
  picker_->setVisible(patch_);
  picker_->setCurrent(split_ ? 0 : 1);
  titles_->setVisible(patch_ && split_);
  const bool finding = !query_.isEmpty();
  const bool found = !matches_.isEmpty();
  for (QWidget* item : {static_cast<QWidget*>(counter_), static_cast<QWidget*>(previous_),
                        static_cast<QWidget*>(next_), static_cast<QWidget*>(clear_)})
    item->setVisible(finding);
  // The index is shown from one: active_ 0 of 7 reads 1/7. It reads 0 both while a search runs and
  // when nothing matched.
  counter_->setText(found ? tr("%1/%2").arg(active_ + 1).arg(matches_.size()) : QStringLiteral("0"));
  previous_->setEnabled(found);
  next_->setEnabled(found);
  spinner_->setVisible(loading_);
}

void CodeViewer::restyle() {
  // The colour is baked into the pixmap, so it is drawn again for each new palette.
  glass_->setPixmap(symbolPixmap(QStringLiteral("magnifyingglass"), 16, secondary(palette()), devicePixelRatioF()));
}

// Acts on a reader key and returns true, or returns false so that the caller can pass the key on.
bool CodeViewer::handleKey(const QKeyEvent* event) {
  const QKeyCombination keys = combination(event);
  if (keys == findKeys) focusFind();
  else if (keys == smallerKeys) smaller();
  else if (keys == largerKeys) larger();
  else return false;
  return true;
}

bool CodeViewer::event(QEvent* event) {
  // The reader's keys go before the window's while the focus is inside it.
  if (event->type() == QEvent::ShortcutOverride) {
    const QKeyCombination keys = combination(static_cast<QKeyEvent*>(event));
    if (keys == findKeys || keys == smallerKeys || keys == largerKeys) {
      // Accepting stops a window shortcut from taking the key; it comes back as a normal press for
      // keyPressEvent().
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void CodeViewer::keyPressEvent(QKeyEvent* event) {
  if (handleKey(event)) event->accept();
  else QWidget::keyPressEvent(event);
}
