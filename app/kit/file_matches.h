#pragma once
// FileMatches: what the file finder knows between keystrokes: the text in
// its field, the text the current matches were found for, the matches (at
// most 80, in the files' order) and the highlighted row. The matches belong
// to the field's text only while both texts are equal; choosing tests that.

#include <QAbstractListModel>
#include <QStringList>

#include <optional>

class FileMatches : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { HighlightRole = Qt::UserRole };
  enum class Shows { busy, matches, none };

  using QAbstractListModel::QAbstractListModel;

  // The field's text; the matches stay until a result for it arrives.
  void setQuery(const QString& query);
  const QString& query() const { return query_; }
  // A search result: the matches, the first row highlighted.
  void setResult(const QString& query, const QStringList& matches);
  bool current() const { return completed_ && *completed_ == query_; }

  Shows shows() const;
  // The line under the matches.
  QString hint() const;

  // The arrows move the highlight within the matches, current or not.
  void down();
  void up();
  int selected() const { return selected_; }
  // The path Return chooses; none while the matches are not the text's.
  std::optional<QString> choice() const;
  QString path(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 signals:
  void selectedChanged(int row);

 private:
  void setSelected(int row);

  QString query_;
  std::optional<QString> completed_;
  QStringList matches_;
  int selected_ = 0;
};
