// Screenshots of the pages of this folder over the demo repository, light
// and dark: one row per page and state.

#include "support/page_shots.h"

const QList<ShotRow> rows = {
    {PageId::DependencyGraph},
    {PageId::ArchitectureInsights},
};

int main(int argc, char** argv) { return runPageShots(argc, argv, rows); }
