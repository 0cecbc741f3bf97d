/*
 * Lays out the row above a page and keeps its symbol and fonts current. setPage() stores the icon
 * name and fills the labels, then restyle() draws the symbol. restyle() also runs after palette
 * changes, because a pixmap keeps the colour it was drawn with. The two badges are hidden rather
 * than removed, so the getters can read the state back from the labels.
 */
#include "kit/page_header.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/follow_palette.h"
#include "core/presentation.h"
#include "kit/symbols.h"
#include "kit/type_scale.h"

namespace {

// "DEMO" on an orange capsule.
class Capsule : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = systemColor(SystemColor::Orange, isDark(palette()));
    fill.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Half the height makes both ends full semicircles: a label 22 high gets a radius of 11.
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    // QLabel opens its own painter on this widget and only one may be active, so this one ends
    // first; the text then lands on top of the fill.
    painter.end();
    QLabel::paintEvent(event);
  }
};

}  // namespace

bool isDemoRoot(const QString& root) { return root.contains(QStringLiteral("/Vistrel/Demo-Duzez-")); }

PageHeader::PageHeader(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  symbol_ = new QLabel(this);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  shallow_ = new QLabel(QStringLiteral("Shallow history"), this);
  demo_ = new Capsule(QStringLiteral("DEMO"), this);
  demo_->setContentsMargins(9, 4, 9, 4);
  row->addWidget(symbol_, 0, Qt::AlignVCenter);
  row->addWidget(title_, 0, Qt::AlignVCenter);
  row->addStretch(1);
  row->addWidget(shallow_, 0, Qt::AlignVCenter);
  row->addWidget(demo_, 0, Qt::AlignVCenter);
  followColor(demo_, [](const QPalette& p) { return systemColor(SystemColor::Orange, isDark(p)); });
  // Hides both badges until a page is set. It runs restyle(), so all four labels must exist by
  // now.
  setPage({}, {}, false, false);
  followPalette(this, [this] { restyle(); });
}

void PageHeader::setPage(const QString& icon, const QString& title, bool shallow, bool demo) {
  icon_ = icon;
  title_->setText(title);
  shallow_->setVisible(shallow);
  demo_->setVisible(demo);
  restyle();
}

QString PageHeader::title() const { return title_->text(); }
// isVisibleTo() answers for the label within the header, so the result holds even while the header
// itself is not on screen.
bool PageHeader::showsShallow() const { return shallow_->isVisibleTo(this); }
bool PageHeader::showsDemo() const { return demo_->isVisibleTo(this); }


void PageHeader::restyle() {
  const QFont title3 = fontFor(TextStyle::title3);
  // The symbol is 4 pixels larger than title3 text: 15 + 4 = 19.
  symbol_->setPixmap(symbolPixmap(icon_, title3.pixelSize() + 4, tint(palette()), devicePixelRatioF()));
  title_->setFont(fontFor(TextStyle::title2, QFont::Bold));
  shallow_->setFont(fontFor(TextStyle::body));
  QFont caption = fontFor(TextStyle::caption2, QFont::Bold);
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 1);
  demo_->setFont(caption);
}
