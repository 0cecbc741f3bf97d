/*
 * Builds a fixed-size dialog around a commit list and remembers the hashes of the commits it
 * shows. setCommits() compares the new hashes with those and hands the commits on only when they
 * differ, so a repeated call leaves the list untouched.
 */
#include "analysis/evidence_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "code/history_list.h"
#include "kit/type_scale.h"

namespace {

QStringList idsOf(const QList<Commit>& commits) {
  QStringList ids;
  ids.reserve(commits.size());
  for (const Commit& commit : commits) ids.append(commit.Hash);
  return ids;
}

}  // namespace

EvidenceSheet::EvidenceSheet(Store& s, const Suggestion& suggestion, const QList<Commit>& commits, QWidget* parent)
    : QDialog(parent), suggestion_(suggestion), shown_(idsOf(commits)), history_(new History(s, commits, false)) {
  setWindowTitle(QStringLiteral("Shared commits"));
  setWindowModality(Qt::WindowModal);
  setFixedSize(780, 520);
  auto* column = new QVBoxLayout(this);

  auto* header = new QHBoxLayout;
  auto* title = new QLabel(QStringLiteral("Shared commits"));
  title->setFont(fontFor(TextStyle::headline));
  header->addWidget(title);
  header->addStretch(1);
  auto* done = new QPushButton(QStringLiteral("Done"));
  // Escape goes through the button, so both ways of closing end in reject(). Without auto-default,
  // Enter does not press the button.
  done->setShortcut(Qt::Key_Escape);
  done->setAutoDefault(false);
  connect(done, &QPushButton::clicked, this, &QDialog::reject);
  header->addWidget(done);
  column->addLayout(header);

  auto* pair = new QLabel(suggestion.source + QStringLiteral(" → ") + suggestion.id);
  // Plain text keeps a name that looks like markup from being rendered as markup.
  pair->setTextFormat(Qt::PlainText);
  pair->setFont(fontFor(TextStyle::body, true));
  column->addWidget(pair);
  history_->setParent(this);
  column->addWidget(history_, 1);
}

void EvidenceSheet::setCommits(const QList<Commit>& commits) {
  QStringList ids = idsOf(commits);
  // Order counts too: the same commits in another order refill the list.
  if (ids == shown_) return;
  shown_ = std::move(ids);
  history_->setCommits(commits);
}
