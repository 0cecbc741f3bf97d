/*
 * Puts a header of controls and a footer around one CodeMapArea, which holds the prefix, size
 * mode, tint and hover. The controls only call the area's setters; its prefixChanged and
 * hoverChanged signals then bring the breadcrumb and the footer up to date. A tint change has no
 * such signal, so the colour picker's handler refreshes the footer itself. A store change repaints
 * the area and refreshes the footer, whose owner legend depends on the selected path and the
 * index.
 */
#include "machine/code_map.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

#include "core/presentation.h"
#include "core/store.h"
#include "kit/appearance.h"
#include "kit/follow_palette.h"
#include "kit/menu_button.h"
#include "kit/type_scale.h"
#include "machine/code_map_area.h"
#include "machine/code_map_legend.h"

namespace {

// Gives the free functions below the same translation context, "CodeMap", that the class's own
// tr() uses in the members.
QString tr(const char* text) { return QCoreApplication::translate("CodeMap", text); }

QString gestureHint() { return tr("Double-click a folder  \u00b7  Pinch to zoom  \u00b7  Drag to pan"); }

QComboBox* picker(const QStringList& items, int current, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems(items);
  box->setCurrentIndex(current);
  return box;
}

// A folder path as a button or menu title: its "&" shown, never a mnemonic.
QString asTitle(QString path) { return path.replace(u'&', QStringLiteral("&&")); }

QLabel* caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

CodeMap::CodeMap(Store& s, const Report& r, QWidget* parent) : CodeMap(s, r.Files, parent) {}

CodeMap::CodeMap(Store& s, QList<File> files, QWidget* parent) : Page(PageId::CodeMap, s, parent) {
  setObjectName(QStringLiteral("page"));
  area_ = new CodeMapArea(s, std::move(files), this);

  auto* column = new QVBoxLayout(this);

  auto* header = new QHBoxLayout;
  breadcrumb_ = new MenuButton(this);
  header->addWidget(breadcrumb_);
  auto* sizeLabel = caption(tr("Size"), this);
  size_ = picker({tr("Lines"), tr("Bytes"), tr("Commits")}, area_->sizeMode(), this);
  sizeLabel->setBuddy(size_);
  header->addWidget(sizeLabel);
  header->addWidget(size_);
  auto* colorLabel = caption(tr("Color"), this);
  // The position of an entry is the tint number itself: refreshFooter() treats 0 to 3 as scales, 4
  // as no legend and 5 as owner, and showEvent() selects 5. Reordering the list means changing
  // both.
  color_ = picker({tr("Frequency"), tr("Recency"), tr("Churn"), tr("Contributors"), tr("Language"), tr("Owner")},
                  area_->tint(), this);
  colorLabel->setBuddy(color_);
  header->addWidget(colorLabel);
  header->addWidget(color_);
  fit_ = new QPushButton(tr("Fit"), this);
  header->addWidget(fit_);
  header->addStretch(1);
  column->addLayout(header);

  column->addWidget(area_, 1);

  auto* footer = new QHBoxLayout;
  footer_ = caption(gestureHint(), this);
  footer_->setFont(fontFor(TextStyle::caption));
  // Ignoring the label's width hint keeps a long hovered path from widening the page.
  footer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  footer->addWidget(footer_, 1);
  legend_ = new CodeMapLegend(this);
  footer->addWidget(legend_);
  column->addLayout(footer);

  connect(size_, &QComboBox::currentIndexChanged, this, [this](int index) { area_->setSizeMode(index); });
  connect(color_, &QComboBox::currentIndexChanged, this, [this](int index) {
    area_->setTint(index);
    refreshFooter();
  });
  connect(fit_, &QPushButton::clicked, this, &CodeMap::fit);
  connect(area_, &CodeMapArea::hoverChanged, this, &CodeMap::refreshFooter);
  connect(area_, &CodeMapArea::prefixChanged, this, &CodeMap::refreshHeader);
  // The area has emitted nothing yet, so the first breadcrumb and footer are filled in by hand.
  refreshHeader();
  refreshFooter();
  followColor(footer_, secondary);
}

void CodeMap::setSnapshot(QList<File> files, TreeDelta delta, QString revision, double seconds) {
  area_->setSnapshot(std::move(files), std::move(delta), std::move(revision), seconds);
}

void CodeMap::fit() { area_->fit(); }

// The path grows piece by piece and keeps its trailing slash: "src/app/" gives "Repository",
// "src/" and "src/app/". An empty prefix gives "Repository" alone.
QStringList CodeMap::crumbs(const QString& prefix) {
  QStringList items{tr("Repository")};
  QString path;
  for (const QString& piece : prefix.split(u'/', Qt::SkipEmptyParts)) {
    path += piece + u'/';
    items << path;
  }
  return items;
}

void CodeMap::refreshHeader() {
  const QString& prefix = area_->prefix();
  breadcrumb_->setText(prefix.isEmpty() ? tr("Repository") : asTitle(prefix));
  QMenu* menu = breadcrumb_->menu();
  menu->clear();
  const QStringList items = crumbs(prefix);
  for (qsizetype i = 0; i < items.size(); ++i) {
    // The first item is a translated label, not a path, so it maps to the empty prefix, the root.
    const QString target = i == 0 ? QString() : items[i];
    menu->addAction(i == 0 ? items[i] : asTitle(items[i]), this, [this, target] { area_->setPrefix(target); });
  }
}

void CodeMap::refreshFooter() {
  const std::optional<Tile>& hover = area_->hover();
  footer_->setText(hover ? hover->path : gestureHint());
  const int tint = area_->tint();
  if (tint <= 3) return legend_->showScale();
  if (tint == 4) return legend_->showNothing();
  const QString path = hover ? hover->path : store().path();
  const Index* index = store().index().get();
  // Without an index the iterator is only a placeholder; the test below checks index first, so it
  // is neither compared nor dereferenced.
  const auto hit = index ? index->ownership.constFind(path) : QHash<QString, Ownership>::const_iterator();
  if (!index || hit == index->ownership.constEnd()) return legend_->showOwner(ownerColor(std::nullopt), tr("Hover for owner"));
  const std::optional<QString> lead = hit->lead();
  legend_->showOwner(ownerColor(lead), lead ? *lead : tr("Shared or unknown"));
}

void CodeMap::storeChanged() {
  // Selection and index only change what is drawn, never the layout.
  refreshFooter();
  area_->update();
}

void CodeMap::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  if (store().ownerMap) {
    // The request is cleared in the store, so another view does not take it too. Changing the
    // picker then runs its handler, which sets the tint and refreshes the footer.
    store().ownerMap = false;
    color_->setCurrentIndex(5);
  }
}
