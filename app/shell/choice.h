#pragma once
// Choice: one item of the command palette, a plain immutable value. `id` is
// unique within one list and is the key the palette remembers a pick under;
// `action` is what choosing the item does. Destination is a closed set of
// actions, each case carrying its payload; the File and Commit cases hold the
// record as it was when the list was built.

#include "core/pages.h"
#include "core/records.h"

#include <QList>
#include <QString>

#include <variant>

struct Destination {
  struct Recent { QString path; };   // open that repository
  struct Page { PageId page = PageId::Overview; };  // show that page
  struct Period { int days = 0; };   // select the period (0 = all time)
  struct File { ::File file; };      // select the file and show its source
  struct Commit { ::Commit commit; };  // show the commit's patch
  struct Author { QString name; };   // contributors page limited to the name
  struct Open {};                    // choose a repository folder
  struct Demo {};                    // open the demo repository
  struct Refresh {};                 // re-index the current repository
  struct Inspector {};               // show or hide the inspector column
  struct Source {};                  // show the source of the selected file

  using Case = std::variant<Recent, Page, Period, File, Commit, Author, Open, Demo,
                            Refresh, Inspector, Source>;
  Case value;
};

struct Choice {
  QString id;
  QString title;
  QString subtitle;
  QString icon;
  Destination action;
};

using Choices = QList<Choice>;
