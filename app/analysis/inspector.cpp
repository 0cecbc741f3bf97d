/*
 * Shows facts about the selected path in a scrolling panel, with one body for folders and one for
 * files, of which refresh() shows the one that fits. The constructor builds both bodies once;
 * refresh() later fills their labels from folderFacts() or fileFacts(). The last file's facts stay
 * in facts_ and the buttons read them when clicked, so handlers connected once serve whichever
 * file is selected. refresh() ends with restyle(), which a palette change also runs, because the
 * glyph depends on both the path and the colours.
 */
#include "analysis/inspector.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

#include "analysis/pairs.h"
#include "core/pages.h"
#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/divider.h"
#include "kit/elided_label.h"
#include "kit/flow_row.h"
#include "kit/follow_palette.h"
#include "kit/paths.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"
#include "kit/workspace.h"

namespace {

// A name on at most two lines, wrapped anywhere, shortened in the middle
// when two lines do not hold it.
class NameLabel : public QLabel {
 public:
  explicit NameLabel(QWidget* parent) : QLabel(parent) {
    // Ignoring the width hint keeps a long name from widening the panel; the height is set by
    // fit() alone.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

  void setName(const QString& name) {
    setText(name);
    fit();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    // fit() may change the height and so cause another resize, but its result depends on the width
    // only, so this settles at once.
    fit();
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    QString shown = text();
    // Two lines hold less than twice the width, since a wrapped line can end early; three average
    // characters are kept back for that. At a width of 200 and an average of 7, the text is
    // shortened to 400 - 21 = 379.
    if (lineCount(shown) > 2)
      shown = metrics.elidedText(shown, Qt::ElideMiddle, 2 * width() - metrics.averageCharWidth() * 3);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setFont(font());
    painter.drawText(QRectF(rect()), shown, option);
  }

 private:
  // One line or two, as the name needs at this width.
  void fit() {
    // Before the first layout the width can be 0, where wrapping means nothing; one line is
    // assumed until a resize brings the real width. An empty name also keeps the height of one
    // line.
    const int lines = width() > 0 && lineCount(text()) > 1 ? 2 : 1;
    setFixedHeight(lines * fontMetrics().lineSpacing());
  }

  // Wraps with the same font and wrap mode as paintEvent(), so the height fit() reserves matches
  // what is drawn. A change to one needs the same change in the other.
  int lineCount(const QString& shown) const {
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    while (layout.createLine().isValid()) {
      // The width decides where this line breaks and thus where the next createLine() begins, so
      // it has to be set before the next round.
      layout.lineAt(lines).setLineWidth(width());
      ++lines;
    }
    layout.endLayout();
    return lines;
  }
};

// The path line: selectable, wrapped anywhere, as tall as its text.
class PathLine : public QTextEdit {
 public:
  explicit PathLine(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar is needed as the widget grows to the full height of its text.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    followColor(this, secondary, QPalette::Text);
    // A new text or a new width changes the document's size, and the widget follows. Rounding up
    // keeps the last line whole: 40.2 becomes 41.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) { setFixedHeight(int(std::ceil(size.height()))); });
  }

  void setPath(const QString& path) {
    // Setting the text again would drop the user's selection, so a refresh for the same path
    // leaves it untouched.
    if (path != toPlainText()) setPlainText(path);
  }
};

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Plain text keeps Qt from reading markup in the text as formatting.
  label->setTextFormat(Qt::PlainText);
  label->setFont(fontFor(TextStyle::headline));
  return label;
}

QPushButton* button(const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  return b;
}

QToolButton* smallButton(const QString& text, QWidget* parent) {
  auto* b = new QToolButton(parent);
  b->setText(text);
  b->setFont(fontFor(TextStyle::callout));
  return b;
}

// A commit of the recent list: its message on one line, as plain text.
class CommitButton : public QPushButton {
 public:
  explicit CommitButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  }

  // The message is drawn as it is; its "&" makes no keyboard mnemonic.
  void setMessage(const QString& message) {
    message_ = message;
    // Doubled for the button's own text only: "a & b" is set as "a && b", while paintEvent() draws
    // message_ unchanged.
    setText(QString(message).replace(u'&', QStringLiteral("&&")));
    setToolTip(plainTip(message));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(underMouse() ? QPalette::Highlight : QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(message_, Qt::ElideRight, width()));
    if (hasFocus()) {
      painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
      // A one-pixel outline reaches one pixel past its rectangle at the right and bottom, so the
      // rectangle is made smaller by that much to stay inside the button.
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }

 private:
  QString message_;
};

}  // namespace

// The store's path and index signals are given refresh() as their callback. It touches widgets
// that exist only once the body below has run, so the first fill is the explicit call near the
// end.
Inspector::Inspector(Store& s, const Report& r, QWidget* parent)
    : QWidget(parent),
      s_(s),
      r_(r),
      changes_(s, [this] { refresh(); }, {&Store::pathChanged, &Store::indexChanged}) {
  setObjectName(QStringLiteral("inspector"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(scroll);

  // Created without a parent; the scroll area takes ownership in setWidget().
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(14);

  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  headGlyph_ = new QLabel(content);
  headTitle_ = heading(QString(), content);
  head->addWidget(headGlyph_);
  head->addWidget(headTitle_, 1);
  column->addLayout(head);

  name_ = new NameLabel(content);
  // Set before the first refresh(), because fit() measures with the label's font and setName() is
  // what runs it.
  name_->setFont(fontFor(TextStyle::title3, QFont::Bold));
  column->addWidget(name_);

  path_ = new PathLine(content);
  path_->setFont(fontFor(TextStyle::caption, true));
  column->addWidget(path_);
  column->addWidget(horizontalDivider(content));

  folderBody_ = buildFolderBody();
  // The stretch gives the folder's file list the height left over in the panel.
  column->addWidget(folderBody_, 1);
  fileBody_ = buildFileBody();
  column->addWidget(fileBody_);
  // With a stretch of 0 this space yields to the folder body; while that is hidden, it can take up
  // spare height below the file body.
  column->addStretch(0);

  scroll->setWidget(content);
  refresh();
  followPalette(this, [this] { restyle(); });
}

// Adds a title on the left and a value on the right to the column and returns both labels for
// later filling. The labels start without a parent and get one when the line joins the column, so
// the column must belong to a widget.
Inspector::Row Inspector::labelledRow(QVBoxLayout* column) {
  auto* line = new QHBoxLayout;
  Row row{new QLabel, new QLabel};
  row.title->setTextFormat(Qt::PlainText);
  row.value->setTextFormat(Qt::PlainText);
  row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  followColor(row.value, secondary);
  line->addWidget(row.title);
  line->addStretch(1);
  line->addWidget(row.value);
  column->addLayout(line);
  return row;
}

QWidget* Inspector::buildFolderBody() {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  files_ = labelledRow(column);
  lines_ = labelledRow(column);
  column->addWidget(heading(QStringLiteral("Browse files"), body));

  browser_ = new QListView(body);
  browser_->setObjectName(QStringLiteral("browseFiles"));
  // The model is a member of the inspector; the view only refers to it and does not own it.
  browser_->setModel(&browse_);
  browser_->setUniformItemSizes(true);
  browser_->setFrameShape(QFrame::NoFrame);
  browser_->setTextElideMode(Qt::ElideMiddle);
  browser_->setSpacing(5);
  browser_->setSelectionMode(QAbstractItemView::NoSelection);
  browser_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  browser_->setMinimumHeight(160);
  browser_->setCursor(Qt::PointingHandCursor);
  browser_->viewport()->setAutoFillBackground(false);
  connect(browser_, &QListView::clicked, this,
          [this](const QModelIndex& index) { s_.select(index.data().toString()); });
  // Activation covers the keyboard, where Enter opens the current row.
  connect(browser_, &QListView::activated, this,
          [this](const QModelIndex& index) { s_.select(index.data().toString()); });
  column->addWidget(browser_, 1);
  return body;
}

QWidget* Inspector::buildFileBody() {
  auto* body = new QWidget;
  fileColumn_ = new QVBoxLayout(body);
  QVBoxLayout* column = fileColumn_;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);

  // Groups what needs the file to exist at the tip, so that refreshFile() can hide it all with one
  // call.
  tipFacts_ = new QWidget(body);
  auto* tip = new QVBoxLayout(tipFacts_);
  tip->setContentsMargins(0, 0, 0, 0);
  tip->setSpacing(14);
  language_ = labelledRow(tip);
  tipLines_ = labelledRow(tip);
  QPushButton* blame = button(QStringLiteral("Blame at tip"), tipFacts_);
  QPushButton* source = button(QStringLiteral("View Source at Tip"), tipFacts_);
  QPushButton* reveal = button(QStringLiteral("Show in File Manager"), tipFacts_);
  for (QPushButton* b : {blame, source, reveal}) tip->addWidget(b);
  column->addWidget(tipFacts_);
  connect(blame, &QPushButton::clicked, this, [this] {
    // Cleared before the page changes, so that the blame page does not open with a revision left
    // from earlier.
    s_.blameRevision.clear();
    s_.setPage(pageIndex(PageId::BlameExplorer));
  });
  connect(source, &QPushButton::clicked, this, [this] {
    // The path, root and ID are read at the click, and the test covers a file without a tip entry.
    if (facts_.tip) s_.show(facts_.tip->Path, {QStringLiteral("source"), r_.Root, facts_.tip->ID});
  });
  connect(reveal, &QPushButton::clicked, this, &Inspector::revealFile);

  // refreshFile() fills these rows by position, so fileFacts() has to supply a history row for
  // each of them.
  for (int i = 0; i < 4; ++i) history_.append(labelledRow(column));

  auto* change = new QHBoxLayout;
  change->setSpacing(0);
  added_ = new QLabel(body);
  deleted_ = new QLabel(body);
  followColor(added_, [](const QPalette& p) { return systemColor(SystemColor::Green, isDark(p)); });
  followColor(deleted_, [](const QPalette& p) { return systemColor(SystemColor::Red, isDark(p)); });
  change->addWidget(added_);
  change->addWidget(deleted_);
  change->addStretch(1);
  column->addLayout(change);

  ownership_ = new QWidget(body);
  auto* owner = new QVBoxLayout(ownership_);
  owner->setContentsMargins(0, 0, 0, 0);
  owner->setSpacing(4);
  share_ = labelledRow(owner);
  lead_ = new ElidedLabel(QString(), Qt::ElideRight, ownership_);
  lead_->setFont(fontFor(TextStyle::caption));
  owner->addWidget(lead_);
  column->addWidget(ownership_);

  auto* small = new FlowRow(6);
  QToolButton* copy = smallButton(QStringLiteral("Copy Path"), body);
  QToolButton* timeline = smallButton(QStringLiteral("Timeline"), body);
  QToolButton* history = smallButton(QStringLiteral("History"), body);
  for (QToolButton* b : {copy, timeline, history}) small->addWidget(b);
  column->addLayout(small);
  connect(copy, &QToolButton::clicked, this, [this] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Reads the store's path at the click, so the handler needs no update when the selection
    // changes.
    clipboard->setText(s_.path());
  });
  connect(timeline, &QToolButton::clicked, this,
          [this] { s_.setPage(pageIndex(PageId::FileTimeline)); });
  connect(history, &QToolButton::clicked, this,
          [this] { s_.setPage(pageIndex(PageId::CommitHistory)); });

  QPushButton* travel = button(QStringLiteral("Open in Time Machine"), body);
  column->addWidget(travel);
  connect(travel, &QPushButton::clicked, this, &Inspector::openInTimeMachine);

  column->addWidget(horizontalDivider(body));
  column->addWidget(heading(QStringLiteral("Recent changes"), body));
  for (int i = 0; i < 4; ++i) {
    auto* commit = new CommitButton(body);
    // Each button keeps its position, not a commit; the commit is looked up in facts_ at the
    // click. With two recent commits, positions 2 and 3 have none and return.
    connect(commit, &QPushButton::clicked, this, [this, i] {
      if (i >= facts_.recent.size()) return;
      const Commit& c = *facts_.recent[i];
      s_.show(c.Message, {QStringLiteral("show"), r_.Root, c.Hash, QString(), s_.path()});
    });
    recent_.append(commit);
    column->addWidget(commit);
  }

  QPushButton* together = button(QStringLiteral("Frequently changed together"), body);
  column->addWidget(together);
  connect(together, &QPushButton::clicked, this,
          [this] { s_.setPage(pageIndex(PageId::ChangeCoupling)); });
  return body;
}

void Inspector::refresh() {
  const QString& path = s_.path();
  const bool folder = isFolderPath(path);
  // An empty path stands for the whole repository, which is shown by its root directory.
  const QString shown = path.isEmpty() ? r_.Root : path;
  headTitle_->setText(path.isEmpty() ? QStringLiteral("Repository") : QStringLiteral("Selection"));
  // The casts hold because the constructor puts exactly these local classes into name_ and path_.
  static_cast<NameLabel*>(name_)->setName(lastComponent(shown));
  static_cast<PathLine*>(path_)->setPath(shown);
  // Hiding the file body also takes its buttons away while facts_ still holds the last file's
  // facts.
  folderBody_->setVisible(folder);
  fileBody_->setVisible(!folder);
  if (folder) refreshFolder();
  else refreshFile();
  restyle();
}

void Inspector::restyle() {
  const QPalette& p = palette();
  const QString glyph = s_.path().isEmpty() ? QStringLiteral("folder") : QStringLiteral("doc");
  // A pixmap has its colour and resolution drawn in, so it is made again for a new palette; a
  // label's text colour would not need that.
  headGlyph_->setPixmap(symbolPixmap(glyph, 16, p.color(QPalette::WindowText), devicePixelRatioF()));
  lead_->setColor(secondary(p));
}

void Inspector::refreshFolder() {
  // The pairs list belongs to a file selection, so it goes away with a folder and refreshFile()
  // makes another when pairs_ is null. Deleting a null pointer does nothing.
  delete pairs_;
  const Index empty;
  // Until the store has an index, an empty one takes its place, so the facts that come from the
  // report can still be shown.
  const FolderFacts facts = folderFacts(s_.path(), r_, s_.index() ? *s_.index() : empty);
  files_.title->setText(facts.count.title);
  files_.value->setText(facts.count.value);
  lines_.title->setText(facts.lines.title);
  lines_.value->setText(facts.lines.value);
  // An unchanged list is not set again, so a refresh that brings the same files leaves the browser
  // alone.
  if (facts.files != browse_.paths()) browse_.setPaths(facts.files);
}

void Inspector::refreshFile() {
  const Index empty;
  // Kept in the member, unlike the folder's facts, because the click handlers use it later.
  facts_ = fileFacts(s_.path(), r_, s_.index() ? *s_.index() : empty);
  tipFacts_->setVisible(facts_.tip.has_value());
  if (facts_.tip) {
    // The tip rows are read by position: the first is shown in language_, the second in tipLines_.
    // Both must be present whenever tip is set.
    language_.title->setText(facts_.tipRows[0].title);
    language_.value->setText(facts_.tipRows[0].value);
    tipLines_.title->setText(facts_.tipRows[1].title);
    tipLines_.value->setText(facts_.tipRows[1].value);
  }
  for (int i = 0; i < history_.size(); ++i) {
    history_[i].title->setText(facts_.historyRows[i].title);
    history_[i].value->setText(facts_.historyRows[i].value);
  }
  // The trailing space separates the two numbers, as their layout has no spacing: 12 and 3 read
  // "+12 −3". The second uses the real minus sign, not a hyphen.
  added_->setText(QStringLiteral("+%1 ").arg(facts_.added));
  deleted_->setText(QStringLiteral("\u2212%1").arg(facts_.deleted));
  // Without a share the whole group is hidden, so the old texts left in its labels are not seen.
  ownership_->setVisible(facts_.share.has_value());
  if (facts_.share) {
    share_.title->setText(facts_.share->title);
    share_.value->setText(facts_.share->value);
    lead_->setText(facts_.lead);
  }
  for (int i = 0; i < recent_.size(); ++i) {
    // The buttons are reused for every file: with two recent commits the first two are shown with
    // new messages and the others hidden.
    recent_[i]->setVisible(i < facts_.recent.size());
    if (i < facts_.recent.size())
      static_cast<CommitButton*>(recent_[i])->setMessage(facts_.recent[i]->Message);
  }
  // One list lasts while the selection moves from file to file; only a folder in between makes a
  // new one necessary. It is added last and so stands under the button for the full page.
  if (!pairs_) {
    pairs_ = new Pairs(s_, 5, false, fileBody_);
    fileColumn_->addWidget(pairs_);
  }
}

void Inspector::revealFile() {
  // The tip's path is relative to the root: root "/work/app" and path "src/a.cpp" give
  // "/work/app/src/a.cpp". fromLocalFile() keeps characters such as "#" as part of the name, where
  // parsing a URL text would not.
  if (facts_.tip) reveal(QUrl::fromLocalFile(QDir(r_.Root).filePath(facts_.tip->Path)));
}

void Inspector::openInTimeMachine() {
  // The target is handed over before the page changes. Without one, the page still opens and the
  // store's travel state is left as it is.
  if (!facts_.travel.isEmpty()) s_.travel(facts_.travel);
  s_.setPage(pageIndex(PageId::TimeMachine));
}
