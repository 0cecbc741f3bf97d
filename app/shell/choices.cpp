/*
 * Lists the palette's fixed items and carries out whichever item is chosen, including files,
 * authors and commits. Each item carries a Destination value, and perform picks the store calls by
 * that value's type, not by the item's id or texts. Listing only reads its arguments; all changes
 * to the store happen in perform.
 */
#include "shell/choices.h"

#include <QKeySequence>

#include <algorithm>

#include "core/pages.h"
#include "core/store.h"
#include "kit/paths.h"

namespace {

// The palette names the menu's shortcuts as plain hints; it installs none.
QString hint(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

// Inherits the call operator of every lambda given, so std::visit picks the handler by the
// alternative's type. An alternative that no handler accepts is a compile error.
template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
// Lets the lambdas be listed in braces without naming their types.
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

}  // namespace

Choices fixedChoices(const QStringList& recent, const Report* report, const QString& path) {
  Choices list{
      Choice{"open", "Open Repository…", hint(QKeySequence(Qt::CTRL | Qt::Key_O)), "folder",
             {Destination::Open{}}},
      Choice{"demo", "Open Demo Repository", "Create sample", "square.stack.3d.up",
             {Destination::Demo{}}},
  };
  // The full path makes the id, so two repositories with the same last component stay distinct.
  for (const QString& repository : recent)
    list.append(Choice{"repo:" + repository, lastComponent(repository), repository, "folder",
                       {Destination::Recent{repository}}});
  if (!report) return list;

  for (const PageInfo& page : pageTable())
    list.append(Choice{"page:" + QString::number(pageIndex(page.id)), QString::fromUtf8(page.title), "Go to",
                       QString::fromUtf8(page.symbol), {Destination::Page{page.id}}});
  list.append(Choice{"refresh", "Refresh Index", hint(QKeySequence(Qt::CTRL | Qt::Key_R)),
                     "arrow.clockwise", {Destination::Refresh{}}});
  list.append(Choice{"inspector", "Toggle Inspector",
                     hint(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I)), "sidebar.right",
                     {Destination::Inspector{}}});
  // An empty or outdated path matches no file, and "View Source" is then left out.
  const bool isFile = std::any_of(report->Files.begin(), report->Files.end(),
                                  [&](const File& f) { return f.Path == path; });
  if (isFile)
    list.append(Choice{"source", "View Source", path, "doc.text", {Destination::Source{}}});
  // Zero stands for no limit: 0 gives "range:0" and "All time", 30 gives "range:30" and "Last 30
  // days".
  for (const int days : {0, 7, 30, 90, 365}) {
    const QString title = days == 0 ? QString("All time") : QString("Last %1 days").arg(days);
    list.append(Choice{"range:" + QString::number(days), title, "Period", "calendar",
                       {Destination::Period{days}}});
  }
  return list;
}

Choices choices(const Store& s) {
  // A missing report becomes a null pointer. The pointer refers into the store and is used only
  // during this call.
  return fixedChoices(s.recent(), s.report() ? &*s.report() : nullptr, s.path());
}

void perform(Store& s, const Choice& choice) {
  // A copy: the actions below may start a load that replaces the report.
  const std::optional<Report> report = s.report();
  std::visit(
      Overloaded{
          [&](const Destination::Recent& c) { s.load(c.path, {}, false, false); },
          [&](const Destination::Page& c) {
            // Clears a filter left by an earlier author choice before the page changes; the Author
            // case below sets one instead.
            s.setAuthorFilter({});
            s.setPage(c.page);
          },
          [&](const Destination::Period& c) { s.setDays(c.days); },
          [&](const Destination::File& c) {
            if (!report) return;
            s.select(c.file.Path);
            // Path and ID come from the file stored in the item, the root from the report held
            // when the item is chosen.
            s.show(c.file.Path, {QStringLiteral("source"), report->Root, c.file.ID});
          },
          [&](const Destination::Commit& c) {
            if (!report) return;
            s.show(c.commit.Message, {QStringLiteral("show"), report->Root, c.commit.Hash});
          },
          [&](const Destination::Author& c) {
            s.setAuthorFilter(c.name);
            s.setPage(PageId::Contributors);
          },
          [&](const Destination::Open&) { s.open(); },
          [&](const Destination::Demo&) { s.load({}, {}, false, false); },
          [&](const Destination::Refresh&) {
            if (!report) return;
            // This text is a label for having no branch, not a branch name, so an empty branch is
            // passed on; "main" is passed as it is.
            const bool detached = report->Branch == u"Detached HEAD";
            s.load(report->Root, detached ? QString() : report->Branch, true, false);
          },
          [&](const Destination::Inspector&) { s.setInspector(!s.inspector()); },
          [&](const Destination::Source&) {
            if (!report) return;
            const QString path = s.path();
            // The selection may have changed since the item was listed, so the path is looked up
            // again, and nothing is shown if the report lacks it.
            const auto found = std::find_if(report->Files.begin(), report->Files.end(),
                                            [&](const File& f) { return f.Path == path; });
            if (found != report->Files.end())
              s.show(found->Path, {QStringLiteral("source"), report->Root, found->ID});
          },
      },
      choice.action.value);
}
