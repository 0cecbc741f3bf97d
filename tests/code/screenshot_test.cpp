// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include <QTreeView>

#include "code/history_list.h"
#include "support/page_shots.h"

const QList<ShotRow> rows = {
    {PageId::Contributors},
    {PageId::CommitHistory, u"tip-open"_qs,
     [](Page& page, Store&) {
       auto& history = static_cast<History&>(page);
       history.list()->expand(history.model()->index(0, 0));
     }},
    {PageId::CommitHistory, u"readme"_qs, [](Page&, Store& s) { s.setPath(u"README.md"_qs); }},
    {PageId::Search},
    {PageId::Compare},
    {PageId::BlameExplorer},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
