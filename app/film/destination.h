#pragma once
// Whether a movie destination lies inside the repository, with symbolic
// links resolved on both sides. A file that does not exist yet has no
// canonical path, so its folder is resolved and its name added; the
// comparison includes the trailing "/", so "<repo>-old" is outside.

#include <QString>

bool insideRepository(const QString& destination, const QString& root);
