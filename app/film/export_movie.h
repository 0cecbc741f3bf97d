#pragma once
// ExportMovie: the "Export history" sheet. The user picks the range of the
// first-parent timeline, the mode, length, shape and resolution of the movie
// and whether names are hidden, sees a half-size preview of the start,
// middle or end, and exports an MP4 outside the repository with progress and
// cancellation. Window-modal; keeps Store.exportOpen set while shown. While
// an export runs nothing can be changed and the sheet cannot be closed;
// removing the sheet cancels the export, which cleans up on its own (the
// application waits for that when it quits).

#include "core/job_tracker.h"
#include "core/records.h"
#include "core/task.h"
#include "film/film_options.h"
#include "film/film_preview.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;
class QWidget;
class PreviewBox;
class Segments;
class Store;

class ExportMovie : public QDialog {
  Q_OBJECT

 public:
  ExportMovie(Store& s, const Report& r, QWidget* parent = nullptr);
  ~ExportMovie() override;

  // The repository's folder name, handed to the writer and the preview.
  QString title() const;
  // "#12   1a2b3c4   Jun 21, 2026" for a timeline position.
  QString description(int position) const;
  // Asks for the destination and starts the export.
  void save();
  // "Close" and Escape; nothing while an export runs.
  void reject() override;

  // Seam for tests: returns the chosen destination, "" when cancelled.
  std::function<QString()> chooseDestination;

  const FilmOptions& options() const { return options_; }
  void setOptions(const FilmOptions& options);
  void setPreviewIndex(int index);
  bool exporting() const { return job_.has_value(); }
  const QString& error() const { return error_; }
  const QString& result() const { return result_; }
  double progress() const { return progress_; }
  const QImage& still() const;
  bool previewReady() const;

 signals:
  void previewShown();
  void exportEnded();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void refresh();
  void restyle();
  void schedulePreview();
  void runPreview();
  void finish(const Task& job, const std::optional<QString>& failure);
  void cancelExport();
  QString previewKey() const;

  Store& s_;
  Report r_;
  FilmOptions options_;
  double progress_ = 0;
  QString error_;
  QString result_;
  std::optional<Task> job_;
  std::optional<CachedFilm> cachedFilm_;
  int previewIndex_ = 0;
  QString previewKey_;

  JobTracker previewJob_{this};
  QTimer settle_;

  PreviewBox* box_ = nullptr;
  Segments* previewPicker_ = nullptr;
  QWidget* mainRow_ = nullptr;
  Segments* mode_ = nullptr;
  Segments* duration_ = nullptr;
  Segments* format_ = nullptr;
  QComboBox* resolution_ = nullptr;
  QLabel* info_ = nullptr;
  QCheckBox* anonymous_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* growthNote_ = nullptr;
  QLabel* header_ = nullptr;
  QLabel* symbol_ = nullptr;
  QLabel* formats_ = nullptr;
  QWidget* range_ = nullptr;
  QLabel* from_ = nullptr;
  QSlider* fromSlider_ = nullptr;
  QLabel* to_ = nullptr;
  QSlider* toSlider_ = nullptr;
  QLabel* errorText_ = nullptr;
  QWidget* running_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QLabel* percent_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QWidget* idle_ = nullptr;
  QPushButton* reveal_ = nullptr;
  QPushButton* close_ = nullptr;
  QPushButton* export_ = nullptr;
};
