/*
 * Builds the toolbar and the three columns once, after which the window drives them through
 * setReport, showPage and showInspector. The report is copied into r_, which the toolbar, the
 * header and newly built pages are given. A new report must be set before showPage is called,
 * since the header and any new page read r_ there.
 */
#include "shell/root_split.h"

#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

#include "analysis/inspector.h"
#include "kit/appearance.h"
#include "kit/colors.h"
#include "kit/follow_palette.h"
#include "core/pages.h"
#include "kit/page_header.h"
#include "kit/page.h"
#include "shell/page_factories.h"
#include "shell/sidebar.h"
#include "kit/symbols.h"
#include "shell/toolbar.h"
#include "kit/type_scale.h"

namespace {

// The detail column's background: night in the dark scheme, else the text
// background at 65 %.
class DetailColumn : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Base);
    if (isDark(palette())) fill = Color::night();
    else fill.setAlphaF(0.65f);
    // In the light scheme the fill is translucent, so what lies behind the column shows through.
    painter.fillRect(rect(), fill);
  }
};

}  // namespace

NoCommits::NoCommits(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("noCommits"));
  auto* column = new QVBoxLayout(this);
  // Equal stretches above and below keep the symbol and title in the vertical middle.
  column->addStretch(1);
  auto* icon = new QLabel(this);
  followPalette(icon, [icon] {
    icon->setPixmap(symbolPixmap(QStringLiteral("tray"), 44, secondary(icon->palette()), icon->devicePixelRatioF()));
  });
  icon->setAlignment(Qt::AlignCenter);
  auto* title = new QLabel(tr("No commits yet"), this);
  title->setFont(fontFor(TextStyle::title2, QFont::Bold));
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  column->addWidget(title);
  column->addStretch(1);
}

// Root /a with tip 3f gives /a3f. Without commits the tip is empty and the identity is the root
// alone, so a first commit changes it.
QString RootSplit::identityOf(const Report& r) { return r.Root + r.Tip; }

RootSplit::RootSplit(Store& s, const Report& r, QWidget* parent) : QWidget(parent), s_(s), r_(r) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  toolbar_ = new Toolbar(this);
  toolbar_->setReport(r_);
  column->addWidget(toolbar_);

  splitter_ = new QSplitter(Qt::Horizontal, this);
  // Dragging a handle stops at a column's minimum width instead of folding the column away.
  splitter_->setChildrenCollapsible(false);
  sidebar_ = new Sidebar(splitter_);
  sidebar_->setMinimumWidth(195);
  sidebar_->setMaximumWidth(280);

  auto* detail = new DetailColumn(splitter_);
  detail_ = new QVBoxLayout(detail);
  detail_->setContentsMargins(20, 20, 20, 20);
  detail_->setSpacing(16);
  header_ = new PageHeader(detail);
  detail_->addWidget(header_);

  inspector_ = new Inspector(s_, r_, splitter_);
  inspector_->setMinimumWidth(220);
  inspector_->setMaximumWidth(420);

  splitter_->addWidget(sidebar_);
  splitter_->addWidget(detail);
  splitter_->addWidget(inspector_);
  // Extra width goes to the middle column when the window grows; the side columns keep theirs.
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setStretchFactor(2, 0);
  splitter_->setSizes({224, 1000, 280});
  column->addWidget(splitter_, 1);
}

// The page is not rebuilt, and the header follows at the next showPage.
void RootSplit::setReport(const Report& r) {
  r_ = r;
  toolbar_->setReport(r_);
}

void RootSplit::showPage(qint64 page) {
  const PageId shown = shownPage(page);
  header_->setPage(pageSymbol(shown), pageTitle(shown), r_.Shallow, isDemoRoot(r_.Root));
  sidebar_->setPage(page);
  // builtPage_ starts at -1, which may also be asked for as a page, so page_ is tested too and the
  // first call builds in any case.
  if (page == builtPage_ && page_) return;
  builtPage_ = page;
  if (page_) {
    // Hidden at once, because the old page would otherwise share the column with the new one until
    // it is deleted.
    page_->hide();
    page_->deleteLater();
  }
  QWidget* detail = header_->parentWidget();
  // The cast gives both branches one type, which the conditional operator needs.
  page_ = r_.Tip.isEmpty() ? static_cast<QWidget*>(new NoCommits(detail)) : buildPage(s_, r_, shown, detail);
  detail_->addWidget(page_, 1);
}

void RootSplit::showInspector(bool shown) { inspector_->setVisible(shown); }
