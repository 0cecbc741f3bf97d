// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "analysis/heat_map.h"
#include "analysis/overview.h"
#include "analysis/overview_model.h"
#include "support/page_shots.h"

namespace {

// The pointer over the heat map's cell two days before today.
void hoverHeat(Page& page, Store& s) {
  s.setDays(7);
  HeatMap* heat = static_cast<Overview&>(page).heatMap();
  const QPointF at = heat::cell(heat::cells - 3, heat->width()).center();
  QMouseEvent move(QEvent::MouseMove, at, heat->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(heat, &move);
}

// The overview scrolled to its lists, the pointer gone.
void lists(Page& page, Store& s) {
  s.setDays(0);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(static_cast<Overview&>(page).heatMap(), &leave);
  auto* scroll = page.findChild<QScrollArea*>(QStringLiteral("overviewScroll"));
  scroll->widget()->adjustSize();
  scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
}

// The hotspot rows share one page, in this order: by commits, extension md, by "Added".
void extension(Page& page, const QString& text) {
  for (QLineEdit* field : page.findChildren<QLineEdit*>())
    if (field->placeholderText() == QStringLiteral("Extension")) field->setText(text);
}

void allTime(Page&, Store& s) { s.setDays(0); }

void extensionMd(Page& page, Store& s) {
  s.setDays(0);
  extension(page, QStringLiteral("md"));
}

void sortByAdded(Page& page, Store&) {
  extension(page, QString());
  for (QAbstractButton* button : page.findChildren<QAbstractButton*>(QStringLiteral("sortColumn")))
    if (button->text() == QStringLiteral("Added")) button->click();
}

}  // namespace

const QList<ShotRow> rows = {
    {PageId::Overview},
    {PageId::Overview, "7-days-heat-hover", hoverHeat},
    {PageId::Overview, "lists", lists},
    {PageId::Hotspots, "default", allTime},
    {PageId::Hotspots, "extension-md", extensionMd},
    {PageId::Hotspots, "added", sortByAdded},
    {PageId::ChangeCoupling},
    {PageId::ChangeAdvisor},
    {PageId::FileTimeline},
    {PageId::CodeOwnership},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
