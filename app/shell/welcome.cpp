/*
 * Builds the page once, in the constructor, as two fixed-width columns on either side of a thin
 * divider. Button clicks are forwarded as the page's own signals, and bind() connects those to the
 * store, so the widgets here never touch it directly. The list travels the other way: the store's
 * change signal leads to setRecent(), which rebuilds the rows. Colours are handed to the palette
 * helpers, while restyle() redraws the symbols, whose colour is fixed at the moment they are made.
 */
#include "shell/welcome.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "shell/app_icon.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "shell/recent_row.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

// NativeText spells the keys as the platform does: Ctrl+O on Windows or Linux, the Command sign
// and O on macOS.
QString hint(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

// The label has no parent yet; the layout it is added to gives it one. Plain text stops QLabel
// from guessing that a string with tags is rich text.
QLabel* plain(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  // Inside a button a label would take the button's text colour.
  label->setForegroundRole(QPalette::WindowText);
  return label;
}

// A filled button in the tint: the start page's one prominent action.
class Prominent : public QPushButton {
 public:
  Prominent() {
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
  }

 protected:
  // Replaces the push button's own painting entirely, so text or an icon set on the button would
  // not show. The visible content is the child labels laid out on top.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = tint(palette());
    // Pressed is tested first because the pointer is normally still over the button while it is
    // held down.
    if (isDown()) fill = fill.darker(115);
    else if (underMouse()) fill = fill.lighter(108);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 7, 7);
    painter.fillPath(path, fill);
    if (hasFocus() && keyboardFocus_) {
      QColor ring = fill.lighter(140);
      ring.setAlphaF(0.6f);
      painter.setPen(QPen(ring, 1.0));
      painter.drawPath(path);
    }
  }

  // The ring marks keyboard focus only, not the focus a window gives at start.
  void focusInEvent(QFocusEvent* event) override {
    // Recomputed on each focus gain. A value left over after focus is lost does no harm, because
    // painting also asks hasFocus().
    keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QPushButton::focusInEvent(event);
  }

 private:
  bool keyboardFocus_ = false;
};

// The dashed frame around the drop hint.
class DropHint : public QWidget {
 public:
  explicit DropHint(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor ink = secondary(palette());
    ink.setAlphaF(0.4f);
    // Dash lengths count in pen widths, so with a width of 1 the pattern gives 5 on and 5 off.
    // Flat caps keep that; square caps would add half a width at each end, making it 6 and 4.
    QPen pen(ink, 1.0, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({5.0, 5.0});
    pen.setDashOffset(0);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    QPainterPath path;
    // The pen is centred on the path, so half a unit of inset keeps the whole line inside the
    // widget. At a width of 330 the side lines run at 0.5 and 329.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.drawPath(path);
  }
};

}  // namespace

Welcome::Welcome(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("welcome"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);

  // Left column: who we are and the two ways in.
  auto* left = new QWidget;
  // The icon stands 8 points out of the column's leading edge, so the
  // column is 8 wider and everything below the icon is indented by 8.
  left->setFixedWidth(310 + 8);
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->setSpacing(17);

  auto* icon = new QLabel;
  icon->setObjectName(QStringLiteral("icon"));
  icon->setFixedSize(95, 95);
  // The size is in logical units: a ratio of 2 asks for 190 x 190 device pixels, which keeps the
  // icon sharp.
  icon->setPixmap(appIcon().pixmap(QSize(95, 95), devicePixelRatioF()));
  leftColumn->addWidget(icon, 0, Qt::AlignLeft);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(8, 0, 0, 0);
  body->setSpacing(17);
  leftColumn->addLayout(body);
  // From here leftColumn means the indented inner layout, so later additions line up 8 to the
  // right of the icon's edge.
  leftColumn = body;

  auto* name = plain(QStringLiteral("Vistrel"));
  name->setObjectName(QStringLiteral("name"));
  QFont big = fontFor(TextStyle::body);
  big.setPixelSize(36);
  big.setWeight(QFont::Bold);
  name->setFont(big);
  leftColumn->addWidget(name);

  tagline_ = plain(QStringLiteral("Explore your codebase across time."));
  tagline_->setObjectName(QStringLiteral("tagline"));
  tagline_->setFont(fontFor(TextStyle::title3));
  leftColumn->addWidget(tagline_);
  leftColumn->addSpacing(12);

  open_ = new Prominent;
  open_->setObjectName(QStringLiteral("open"));
  // The button's own text is empty, since the caption is a child label, so assistive tools need
  // the name set here.
  open_->setAccessibleName(QStringLiteral("Open Repository…"));
  auto* openRow = new QHBoxLayout(open_);
  openRow->setContentsMargins(12, 8, 12, 8);
  openRow->setSpacing(7);
  openIcon_ = new QLabel;
  openIcon_->setObjectName(QStringLiteral("openIcon"));
  openText_ = plain(QStringLiteral("Open Repository…"));
  openText_->setObjectName(QStringLiteral("openText"));
  openText_->setFont(fontFor(TextStyle::body, QFont::DemiBold));
  openHint_ = plain(hint(QKeySequence(Qt::CTRL | Qt::Key_O)));
  openHint_->setObjectName(QStringLiteral("openHint"));
  openHint_->setFont(fontFor(TextStyle::body));
  openRow->addWidget(openIcon_);
  openRow->addWidget(openText_);
  openRow->addStretch(1);
  openRow->addWidget(openHint_);
  // 240 of content plus the 12 margin on both sides. The size is fixed because a push button's
  // size hint comes from its own text, not from a layout placed inside it.
  open_->setFixedSize(240 + 24, 34);
  leftColumn->addWidget(open_);

  demo_ = new QPushButton(QStringLiteral("Open Demo Repository"));
  demo_->setObjectName(QStringLiteral("demo"));
  demo_->setFlat(true);
  demo_->setCursor(Qt::PointingHandCursor);
  demo_->setFont(fontFor(TextStyle::body));
  leftColumn->addWidget(demo_, 0, Qt::AlignLeft);

  auto* divider = new QWidget;
  divider->setObjectName(QStringLiteral("divider"));
  divider->setFixedSize(1, 320);
  divider->setAutoFillBackground(true);
  divider->setBackgroundRole(QPalette::Mid);

  // Right column: the recent repositories and the drop hint.
  auto* right = new QWidget;
  right->setFixedWidth(330);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  rightColumn->setSpacing(14);

  auto* header = new QHBoxLayout;
  auto* title = plain(QStringLiteral("Recent repositories"));
  title->setFont(fontFor(TextStyle::headline));
  header->addWidget(title);
  header->addStretch(1);
  // This local hides QWidget::palette() for the rest of the constructor. The key text is only a
  // caption; no shortcut is registered here.
  auto* palette = new QPushButton(hint(QKeySequence(Qt::CTRL | Qt::Key_K)));
  palette->setObjectName(QStringLiteral("palette"));
  palette->setToolTip(QStringLiteral("Command Palette"));
  palette->setFont(fontFor(TextStyle::callout));
  header->addWidget(palette);
  rightColumn->addLayout(header);

  empty_ = plain(QStringLiteral("Repositories you open appear here."));
  empty_->setObjectName(QStringLiteral("empty"));
  empty_->setFont(fontFor(TextStyle::body));
  rightColumn->addWidget(empty_);

  // A container of its own lets setRecent() hide the whole list in one call.
  rows_ = new QWidget;
  rowsLayout_ = new QVBoxLayout(rows_);
  rowsLayout_->setContentsMargins(0, 0, 0, 0);
  rowsLayout_->setSpacing(2);
  rightColumn->addWidget(rows_);

  hint_ = new DropHint;
  hint_->setObjectName(QStringLiteral("dropHint"));
  auto* hintRow = new QHBoxLayout(hint_);
  hintRow->setContentsMargins(16, 16, 16, 16);
  hintRow->setSpacing(6);
  hintIcon_ = new QLabel;
  hintIcon_->setObjectName(QStringLiteral("hintIcon"));
  hintText_ = plain(QStringLiteral("Drop a Git folder anywhere"));
  hintText_->setObjectName(QStringLiteral("hintText"));
  hintText_->setFont(fontFor(TextStyle::body));
  hintRow->addStretch(1);
  hintRow->addWidget(hintIcon_);
  hintRow->addWidget(hintText_);
  hintRow->addStretch(1);
  rightColumn->addWidget(hint_);

  auto* page = new QHBoxLayout;
  page->setSpacing(48);
  page->addStretch(1);
  page->addWidget(left, 0, Qt::AlignVCenter);
  page->addWidget(divider, 0, Qt::AlignVCenter);
  page->addWidget(right, 0, Qt::AlignVCenter);
  // Balances the extra 8 on the left column, so the page is centred by its text and not by the
  // protruding icon.
  page->addSpacing(8);
  page->addStretch(1);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  outer->addLayout(page);
  outer->addStretch(1);

  connect(open_, &QPushButton::clicked, this, &Welcome::openRequested);
  connect(demo_, &QPushButton::clicked, this, &Welcome::demoRequested);
  connect(palette, &QPushButton::clicked, this, &Welcome::paletteRequested);
  // Puts the page in its empty state before any store is bound. It needs empty_, rows_ and
  // rowsLayout_ to exist already.
  setRecent({});
  for (QLabel* label : {tagline_, empty_, hintText_}) followColor(label, secondary);
  const QColor white(Qt::white);
  QColor faded = white;
  faded.setAlphaF(0.8f);
  // White whatever the palette, because this text sits on the tint fill and not on the window
  // background.
  followColor(openText_, [white](const QPalette&) { return white; });
  followColor(openHint_, [faded](const QPalette&) { return faded; });
  followColor(demo_, tint, QPalette::ButtonText);
  // restyle() uses hintIcon_, openIcon_ and demo_ unchecked, so this must come after they are
  // created.
  followPalette(this, [this] { restyle(); });
}

// Call once per page: a second call would add a second set of connections, and one click would
// then reach the store twice. Having the store as receiver ends these connections when either
// object is destroyed.
void Welcome::bind(Store& s) {
  Store* store = &s;
  connect(this, &Welcome::openRequested, store, &Store::open);
  // The demo is requested by loading an empty path.
  connect(this, &Welcome::demoRequested, store, [store] { store->load(QString(), QString(), false, false); });
  connect(this, &Welcome::paletteRequested, store, [store] { store->setPaletteOpen(true); });
  connect(this, &Welcome::recentChosen, store,
          [store](const QString& path) { store->load(path, QString(), false, false); });
  connect(store, &Store::recentChanged, this, [this, store] { setRecent(store->recent()); });
  // The signal reports only later changes, so the current list is fetched once here.
  setRecent(store->recent());
}

// Rebuilds the rows from scratch in the order given, without comparing old and new or dropping
// duplicates.
void Welcome::setRecent(const QStringList& recent) {
  recent_ = recent;
  // takeAt() hands over the layout item but not its widget, so both need an owner here; otherwise
  // old rows would stay as children of rows_. It returns null once the layout is empty, which ends
  // the loop.
  while (const std::unique_ptr<QLayoutItem> item{rowsLayout_->takeAt(0)}) {
    const std::unique_ptr<QWidget> row{item->widget()};
  }
  for (const QString& path : recent) {
    auto* row = new RecentRow(path);
    // The path is captured by value because the loop's reference is gone by the time of a click.
    connect(row, &RecentRow::clicked, this, [this, path] { emit recentChosen(path); });
    rowsLayout_->addWidget(row);
  }
  // Exactly one of the two is shown: no paths gives the message, one or more gives the rows.
  empty_->setVisible(recent.isEmpty());
  rows_->setVisible(!recent.isEmpty());
}


// Pixmaps do not follow the palette by themselves, so they are made again with the current colours
// and pixel ratio.
void Welcome::restyle() {
  const qreal ratio = devicePixelRatioF();
  const QColor second = secondary(palette());
  hintIcon_->setPixmap(symbolPixmap(QStringLiteral("arrow.down.doc"), 16, second, ratio));

  openIcon_->setPixmap(symbolPixmap(QStringLiteral("folder"), 17, Qt::white, ratio));

  // Uses the same tint that the constructor gives the button's text, so icon and caption match.
  demo_->setIcon(symbol(QStringLiteral("square.stack.3d.up"), tint(palette())));
}
