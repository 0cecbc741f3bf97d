/*
 * Builds the change advisor page and keeps it in step with the Store. Control runs in a loop: the
 * widgets and cards write choices to the Store, storeChanged calls refresh, and refresh copies the
 * Store's values back into the widgets with their signals blocked, so that the copy is not taken
 * for a new choice. CardDelegate draws each suggestion and works out the same rectangles again to
 * turn a click into a call on the page. The evidence sheet is the one part with its own lifetime,
 * handled by setEvidence.
 */
#include "analysis/advisor_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QUuid>
#include <QVBoxLayout>

#include "analysis/evidence_sheet.h"
#include "core/date_style.h"
#include "core/settings.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/list_look.h"
#include "kit/panel.h"
#include "kit/row_buttons.h"
#include "kit/spinner.h"
#include "kit/symbols.h"
#include "kit/track_bar.h"
#include "kit/type_scale.h"
#include "kit/unavailable_view.h"

namespace {

const QString liveKey = QStringLiteral("liveAdvisor");

constexpr int inset = 12;  // inside a card
constexpr int lineGap = 7;  // between a card's lines
constexpr int bar = 6;      // the confidence bar's thickness
constexpr int confidenceWidth = 64;

// The values index the list from cardButtons and the rectangles made from it, so both orders must
// change together.
enum CardButton { reviewButton, evidenceButton, timelineButton };

QFont buttonFont() { return fontFor(TextStyle::callout); }
QFont pathFont() {
  QFont font = fontFor(TextStyle::body, true);
  font.setBold(true);
  return font;
}

// The first button shows the review state, so its width varies by row. Painting and hit testing
// must both start from this list to agree on positions.
QList<RowButton> cardButtons(const QModelIndex& index) {
  return {{index.data(SuggestionsModel::StateRole).toString() + QStringLiteral(" ▾"), {}},
          {QStringLiteral("Evidence"), {}},
          {QStringLiteral("Timeline"), {}}};
}

// The title line fits the taller of the path text and a button, which is its text plus 8 pixels of
// padding.
int titleHeight() {
  return std::max(QFontMetrics(pathFont()).height(), QFontMetrics(buttonFont()).height() + 8);
}

QLabel* secondaryLabel(const QString& text, TextStyle style) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(fontFor(style));
  followColor(label, secondary);
  return label;
}

}  // namespace

// Paints the review cards (path, confidence, review menu, "Evidence" and
// "Timeline"; the confidence bar; the evidence line) and turns clicks on
// them into the page's actions.
class CardDelegate : public QStyledItemDelegate {
 public:
  // The view becomes the delegate's parent and so deletes it.
  CardDelegate(Advisor& page, QListView& view) : QStyledItemDelegate(&view), page_(page), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& colors = option.palette;
    paintPanel(*painter, option.rect, colors);
    const QRect inner = option.rect.adjusted(inset, inset, -inset, -inset);
    const QRect title(inner.left(), inner.top(), inner.width(), titleHeight());
    const auto buttons = cardButtons(index);
    const auto rects = rowButtonRects(buttons, title, inner.right(), buttonFont());
    // The confidence sits 8 pixels left of the first button and moves with it when the review
    // label changes width.
    const QRect confidence(rects.first().left() - 8 - confidenceWidth, title.top(), confidenceWidth, title.height());
    const QPoint cursor = cursorIn(option, view_);

    const QRect path = pathRect(option, index);
    QFont font = pathFont();
    // The underline appears only while the pointer is on the path, the same area that editorEvent
    // treats as a link.
    font.setUnderline(path.contains(cursor));
    painter->setFont(font);
    painter->setPen(colors.color(QPalette::Text));
    painter->drawText(path, Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(index.data(SuggestionsModel::IdRole).toString(),
                                                        Qt::ElideMiddle, path.width()));
    // Sets the font again to drop the hover underline before the percentage is drawn.
    painter->setFont(pathFont());
    painter->drawText(confidence, Qt::AlignRight | Qt::AlignVCenter,
                      index.data(SuggestionsModel::ConfidenceRole).toString());
    paintRowButtons(painter, option, buttons, rects, rowButtonAt(rects, cursor), buttonFont());

    const QRectF track(inner.left(), title.bottom() + 1 + lineGap, inner.width(), bar);
    paintTrackBar(*painter, track, index.data(SuggestionsModel::ValueRole).toDouble(),
                  colors.color(QPalette::Highlight), colors);

    const QFont caption = fontFor(TextStyle::caption);
    painter->setFont(caption);
    painter->setPen(secondary(colors));
    const QRect line(inner.left(), int(track.bottom()) + lineGap, inner.width(), QFontMetrics(caption).height());
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(caption).elidedText(index.data(SuggestionsModel::EvidenceRole).toString(),
                                                       Qt::ElideMiddle, line.width()));
    painter->restore();
  }

  // Must add up to what paint() lays out: two insets, the title, the bar with a gap on either
  // side, and the caption, which is 44 pixels plus the two text heights. It does not depend on the
  // row, as the list's uniform item sizes require.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(),
            2 * inset + titleHeight() + lineGap + bar + lineGap + QFontMetrics(fontFor(TextStyle::caption)).height()};
  }

  // Acts on a left release only and reports other events as unhandled. The buttons are tested
  // first, then the path; a release elsewhere on the card does nothing.
  bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    const std::optional<QPoint> released = leftRelease(event);
    if (!released) return false;
    const QPoint at = *released;
    const QRect inner = option.rect.adjusted(inset, inset, -inset, -inset);
    const QRect title(inner.left(), inner.top(), inner.width(), titleHeight());
    const auto rects = rowButtonRects(cardButtons(index), title, inner.right(), buttonFont());
    const QString id = index.data(SuggestionsModel::IdRole).toString();
    switch (rowButtonAt(rects, at)) {
      // The rectangles are in viewport coordinates, while the menu needs a global point; it opens
      // at the button's lower left corner.
      case reviewButton: page_.showMenu(index.row(), view_.viewport()->mapToGlobal(rects[reviewButton].bottomLeft())); break;
      // The optional parameter takes a copy of the row, so the evidence does not depend on the
      // model keeping it.
      case evidenceButton: page_.setEvidence(page_.model()->rowAt(index.row())); break;
      case timelineButton: page_.timeline(id); break;
      default:
        if (!pathRect(option, index).contains(at)) return false;
        page_.choose(id);
    }
    return true;
  }

 private:
  // Covers only the path's text, so the blank space after a short path is not clickable. With the
  // card's inner edge at 12 and the first button at 400, the room is 400 - 16 - 64 - 12 = 308: the
  // path may reach 320 and the confidence starts at 328.
  QRect pathRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRect inner = option.rect.adjusted(inset, inset, -inset, -inset);
    const QRect title(inner.left(), inner.top(), inner.width(), titleHeight());
    const auto rects = rowButtonRects(cardButtons(index), title, inner.right(), buttonFont());
    const int room = std::max(0, rects.first().left() - 16 - confidenceWidth - inner.left());
    // The 2 extra pixels keep a path that fits from being elided; a long one is cut to the room.
    const int width = std::min(room, QFontMetrics(pathFont()).horizontalAdvance(index.data().toString()) + 2);
    return QRect(inner.left(), title.top(), width, title.height());
  }


  Advisor& page_;
  QListView& view_;
};

// Takes its own copy of the report and reads the live setting first, because headerRow sets the
// switch from it. refresh() has to come last, since it uses widgets that headerRow and content
// create.
Advisor::Advisor(Store& s, const Report& r, QWidget* parent)
    : Page(PageId::ChangeAdvisor, s, parent), r_(r), live_(Settings::shared().flag(liveKey)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 20, 20, 20);
  column->setSpacing(14);
  column->addWidget(headerRow());

  // The order of the pages is fixed by refresh(), which picks them by number: 0 reading, 1
  // failure, 2 content, 3 clean tree.
  state_ = new QStackedWidget;
  auto* reading = new QWidget;
  auto* centre = new QVBoxLayout(reading);
  centre->addStretch(1);
  centre->addWidget(new Spinner(20), 0, Qt::AlignHCenter);
  centre->addWidget(secondaryLabel(QStringLiteral("Reading working tree…"), TextStyle::body), 0, Qt::AlignHCenter);
  centre->addStretch(1);
  failure_ = new UnavailableView(QStringLiteral("Scan unavailable"), QStringLiteral("exclamationmark.triangle"), {});
  state_->addWidget(reading);
  state_->addWidget(failure_);
  state_->addWidget(content());
  state_->addWidget(new UnavailableView(QStringLiteral("Working tree is clean"), QStringLiteral("checkmark.circle"),
                                        QStringLiteral("Edit a file to see related paths.")));
  column->addWidget(state_, 1);

  connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
    if (key != liveKey) return;
    live_ = Settings::shared().flag(liveKey);
    // The setting may have been changed elsewhere; blocking the switch keeps this update from
    // being written to the settings again.
    const QSignalBlocker quiet(liveSwitch_);
    liveSwitch_->setChecked(live_);
  });
  refresh();
}

QWidget* Advisor::headerRow() {
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  auto* glyph = new QLabel;
  // The pixmap has its colour baked in, so it is drawn anew for the palette in use.
  followPalette(glyph, [glyph] {
    glyph->setPixmap(symbolPixmap(QStringLiteral("arrow.triangle.branch"), 18,
                                  glyph->palette().color(QPalette::Text), glyph->devicePixelRatioF()));
  });
  row->addWidget(glyph);
  auto* title = new QLabel(QStringLiteral("Working tree"));
  title->setFont(fontFor(TextStyle::headline));
  row->addWidget(title);
  row->addStretch(1);
  time_ = secondaryLabel({}, TextStyle::caption);
  row->addWidget(time_);
  liveSwitch_ = new QCheckBox(QStringLiteral("Auto · 5s"));
  // Set before the connection is made, so showing the stored value does not write it.
  liveSwitch_->setChecked(live_);
  connect(liveSwitch_, &QCheckBox::toggled, this, [this](bool on) {
    live_ = on;
    Settings::shared().set(liveKey, on);
  });
  row->addWidget(liveSwitch_);
  auto* rescan = new QPushButton(symbol(QStringLiteral("arrow.clockwise")), QStringLiteral("Rescan"));
  // A fresh id differs from the last one, so each click counts as a new request even when nothing
  // else has changed.
  connect(rescan, &QPushButton::clicked, this, [this] { store().setScanID(QUuid::createUuid()); });
  row->addWidget(rescan);
  return header;
}

QWidget* Advisor::content() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);

  auto* controls = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Changes"));
  controls->addWidget(label);
  changes_ = new QComboBox;
  changes_->setAccessibleName(QStringLiteral("Changes"));
  changes_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  label->setBuddy(changes_);
  controls->addWidget(changes_);
  minimum_ = new QSpinBox;
  minimum_->setPrefix(QStringLiteral("Minimum shared  "));
  minimum_->setRange(1, 100);
  minimum_->setSingleStep(1);
  controls->addWidget(minimum_);
  controls->addStretch(1);
  column->addLayout(controls);
  // activated fires only for the user's own choice, not when refresh() sets the index. The item's
  // data is the bare path, or an empty string for all paths.
  connect(changes_, &QComboBox::activated, this,
          [this](int item) { store().setAdvisorSource(changes_->itemData(item).toString()); });
  connect(minimum_, &QSpinBox::valueChanged, this, [this](int value) {
    // Skips the write when the Store already holds the value, as each write starts a scan.
    if (value != store().advisorMinimum()) store().setAdvisorMinimum(value);
  });

  auto* explanation = secondaryLabel(
      QStringLiteral("Already changed paths are never suggested. Strongest match per file · non-merge commits up to "
                     "50 paths · excludes vendor and node_modules."),
      TextStyle::caption);
  explanation->setWordWrap(true);
  column->addWidget(explanation);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  followColor(divider, [](const QPalette& p) {
    QColor line = secondary(p);
    line.setAlphaF(0.3f);
    return line;
  });
  column->addWidget(divider);

  auto* heading = new QHBoxLayout;
  auto* candidates = new QLabel(QStringLiteral("Review candidates"));
  candidates->setFont(fontFor(TextStyle::headline));
  heading->addWidget(candidates);
  heading->addStretch(1);
  showHidden_ = new QCheckBox(QStringLiteral("Show hidden"));
  connect(showHidden_, &QCheckBox::toggled, this, &Advisor::setIncludeHidden);
  heading->addWidget(showHidden_);
  count_ = secondaryLabel({}, TextStyle::body);
  heading->addWidget(count_);
  column->addLayout(heading);

  none_ = secondaryLabel(QStringLiteral("No pending suggestions. New paths may have no history."), TextStyle::body);
  column->addWidget(none_);

  model_ = new SuggestionsModel(this);
  list_ = new QListView;
  list_->setObjectName(QStringLiteral("candidates"));
  list_->setModel(model_);
  list_->setItemDelegate(new CardDelegate(*this, *list_));
  list_->setSpacing(8);  // 16 between cards
  // Lets the view measure one card for all of them; valid only while sizeHint gives each row the
  // same height.
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  plainList(list_);
  // Activating a card, for instance with the keyboard, does the same as clicking its path.
  connect(list_, &QListView::activated, this,
          [this](const QModelIndex& index) { choose(index.data(SuggestionsModel::IdRole).toString()); });
  column->addWidget(list_, 1);
  return content;
}

void Advisor::storeChanged() { refresh(); }

// Brings the widgets in line with the Store and can be called at any time after construction. Rows
// and combo entries are replaced only when they differ, so frequent scans with the same result do
// not disturb the view.
void Advisor::refresh() {
  const Store& s = store();
  time_->setVisible(s.scanDate().isValid());
  if (s.scanDate().isValid()) time_->setText(formatDate(s.scanDate().toSecsSinceEpoch(), skeleton::time));

  // A failure takes precedence even when an earlier scan left a date; the reading page shows only
  // while there is neither a date nor a failure.
  if (!s.scanDate().isValid() && s.scanFailure().isEmpty()) state_->setCurrentIndex(0);
  else if (!s.scanFailure().isEmpty()) state_->setCurrentIndex(1);
  else state_->setCurrentIndex(s.dirty().isEmpty() ? 3 : 2);
  failure_->setDescription(s.scanFailure());

  // The count test makes the first call fill the box even if the tree is clean, when both lists
  // are empty and equal.
  if (s.dirty() != shownDirty_ || changes_->count() == 0) {
    shownDirty_ = s.dirty();
    const QSignalBlocker quiet(changes_);
    changes_->clear();
    changes_->addItem(QStringLiteral("All changed paths (%1)").arg(shownDirty_.size()), QString());
    // Shows the whole status line but stores the bare path, which is what the lookup below
    // compares with the Store's source.
    for (const QString& line : shownDirty_) changes_->addItem(line, changedPath(line));
  }
  {
    const QSignalBlocker quiet(changes_);
    // findData gives -1 for a source that is no longer in the list, which becomes row 0, all
    // changed paths.
    changes_->setCurrentIndex(std::max(0, changes_->findData(s.advisorSource())));
  }
  {
    // The box limits values to 1 to 100; unblocked, a stored value outside that range would come
    // back altered and be saved.
    const QSignalBlocker quiet(minimum_);
    minimum_->setValue(int(s.advisorMinimum()));
  }
  showHidden_->setVisible(!s.dismissed().isEmpty());
  {
    // Needed because toggled calls setIncludeHidden, which would run refresh() again from inside
    // itself.
    const QSignalBlocker quiet(showHidden_);
    showHidden_->setChecked(includeHidden_);
  }
  const QList<Suggestion> rows = advisorRows(s.candidates(), s.dismissed(), includeHidden_);
  // The marks go along even when marked rows are filtered out, because with hidden rows shown each
  // card displays its state.
  model_->setRows(rows, s.dismissed());
  count_->setText(QStringLiteral("%1 files").arg(rows.size()));
  none_->setVisible(rows.isEmpty());

  // An open sheet follows the Store's cutoff: its commits are selected again on each refresh.
  if (sheet_ && evidence_) sheet_->setCommits(evidenceCommits(r_.Commits, *evidence_, s.cutoff()));
}

void Advisor::setIncludeHidden(bool on) {
  includeHidden_ = on;
  refresh();
}

// At most one sheet is open. An earlier one is always closed first, also when the new suggestion
// is for the same path.
void Advisor::setEvidence(const std::optional<Suggestion>& suggestion) {
  if (sheet_) {
    EvidenceSheet* open = sheet_;
    // Cleared before close(), which emits finished at once: the handler below then sees a sheet
    // that is no longer current and leaves the page's state alone.
    sheet_ = nullptr;
    open->close();
    open->deleteLater();
  }
  evidence_ = suggestion;
  if (!suggestion) return;
  sheet_ = new EvidenceSheet(store(), *suggestion, evidenceCommits(r_.Commits, *suggestion, store().cutoff()), this);
  // Runs when the user closes the sheet. The captured pointer identifies the sheet that finished,
  // so a replaced one cannot clear its successor. Deletion is deferred because the sheet is still
  // emitting the signal.
  connect(sheet_, &QDialog::finished, this, [this, sheet = sheet_.data()] {
    if (sheet != sheet_) return;
    sheet_ = nullptr;
    evidence_.reset();
    sheet->deleteLater();
  });
  sheet_->open();
}

// Edits a copy of the marks and stores it whole. A new state replaces the old one, so "Ignored"
// overwrites "Reviewed"; either one hides the card unless hidden rows are shown.
void Advisor::review(const QString& id, const QString& state) {
  Store::Marks marks = store().dismissed();
  // Restoring a path without a mark changes nothing, so the Store is not written.
  if (state.isEmpty() && !marks.contains(id)) return;
  if (state.isEmpty()) marks.remove(id);
  else marks.insert(id, state);
  store().setDismissed(marks);
}

void Advisor::choose(const QString& id) { store().select(id); }

void Advisor::timeline(const QString& id) {
  // Selects before switching, so the path is already set when the page changes.
  store().select(id);
  store().setPage(PageId::FileTimeline);
}

void Advisor::showMenu(int row, const QPoint& global) {
  // The id is copied because popup() returns at once and a refresh may replace the rows before an
  // entry is chosen; the row number could then mean another suggestion.
  const QString id = model_->rowAt(row).id;
  auto* menu = new QMenu(this);
  // No one holds the menu after this method, so it deletes itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addAction(QStringLiteral("Mark reviewed"), this, [this, id] { review(id, QStringLiteral("Reviewed")); });
  menu->addAction(QStringLiteral("Ignore"), this, [this, id] { review(id, QStringLiteral("Ignored")); });
  menu->addAction(QStringLiteral("Restore"), this, [this, id] { review(id, QString()); });
  menu->popup(global);
}
