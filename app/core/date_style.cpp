#include "core/date_style.h"

#include <QDateTime>
#include <QLocale>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// One formatter per locale and skeleton and thread: building one costs far
// more than formatting with it.
std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const std::string& locale,
                                                     const char* pattern) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale where(locale.c_str());
  std::unique_ptr<icu::DateTimePatternGenerator> generator(
      icu::DateTimePatternGenerator::createInstance(where, status));
  if (U_FAILURE(status)) return nullptr;
  const icu::UnicodeString best =
      generator->getBestPattern(icu::UnicodeString::fromUTF8(pattern), status);
  if (U_FAILURE(status)) return nullptr;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(best, where, status);
  if (U_FAILURE(status)) return nullptr;
  // The instant is shifted by Qt's local offset and formatted as GMT, so the
  // day is the one Qt's local time gives.
  formatter->adoptTimeZone(icu::TimeZone::getGMT()->clone());
  return formatter;
}

icu::SimpleDateFormat* formatterFor(const std::string& locale, const char* pattern) {
  thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<icu::SimpleDateFormat>>
      cache;
  auto& slot = cache[{locale, pattern}];
  if (!slot) slot = makeFormatter(locale, pattern);
  return slot.get();
}

}  // namespace

QString formatDate(qint64 seconds, const char* pattern) {
  const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
  icu::SimpleDateFormat* formatter = formatterFor(QLocale().name().toStdString(), pattern);
  if (!formatter) return QLocale().toString(local, QLocale::ShortFormat);
  const double shifted = (double(seconds) + local.offsetFromUtc()) * 1000.0;
  icu::UnicodeString text;
  formatter->format(shifted, text);
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
