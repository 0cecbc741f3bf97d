#pragma once
// Dates as the user reads them: ICU patterns chosen by skeleton for the
// current locale (QLocale()), in the local time zone as Qt sees it, so a text
// names the same calendar day that the index buckets an instant into.

#include <QString>

namespace skeleton {
inline constexpr char abbreviated[] = "yMMMd";  // "Dec 21, 2026" in English
inline constexpr char numeric[] = "yMd";
inline constexpr char dateTime[] = "yMd jm";
inline constexpr char time[] = "jm";  // hours and minutes
}  // namespace skeleton

// `seconds` since 1970 formatted with the locale's best pattern for `pattern`.
QString formatDate(qint64 seconds, const char* pattern);
