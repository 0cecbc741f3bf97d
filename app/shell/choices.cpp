#include "choices.h"

#include <QKeySequence>

#include <algorithm>

#include "core/presentation.h"
#include "paths.h"

namespace {

// The palette names the menu's shortcuts as plain hints; it installs none.
QString hint(const QKeySequence& keys) { return keys.toString(QKeySequence::NativeText); }

}  // namespace

Choices fixedChoices(const QStringList& recent, const Report* report, const QString& path) {
  Choices list{
      Choice{"open", "Open Repository…", hint(QKeySequence(Qt::CTRL | Qt::Key_O)), "folder",
             {Destination::Open{}}},
      Choice{"demo", "Open Demo Repository", "Create sample", "square.stack.3d.up",
             {Destination::Demo{}}},
  };
  for (const QString& repository : recent)
    list.append(Choice{"repo:" + repository, lastComponent(repository), repository, "folder",
                       {Destination::Recent{repository}}});
  if (!report) return list;

  for (int page = 0; page < pages().size(); ++page)
    list.append(Choice{"page:" + QString::number(page), pages()[page], "Go to", icons()[page],
                       {Destination::Page{page}}});
  list.append(Choice{"refresh", "Refresh Index", hint(QKeySequence(Qt::CTRL | Qt::Key_R)),
                     "arrow.clockwise", {Destination::Refresh{}}});
  list.append(Choice{"inspector", "Toggle Inspector",
                     hint(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I)), "sidebar.right",
                     {Destination::Inspector{}}});
  const bool isFile = std::any_of(report->Files.begin(), report->Files.end(),
                                  [&](const File& f) { return f.Path == path; });
  if (isFile)
    list.append(Choice{"source", "View Source", path, "doc.text", {Destination::Source{}}});
  for (const int days : {0, 7, 30, 90, 365})
    list.append(Choice{"range:" + QString::number(days),
                       days == 0 ? QString("All time") : QString("Last %1 days").arg(days), "Period",
                       "calendar", {Destination::Period{days}}});
  return list;
}
