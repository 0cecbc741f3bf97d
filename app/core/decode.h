#pragma once
// Decoding of one engine answer into a Report, all or nothing. Required keys
// must be present and not null, every value must have its field's JSON type,
// keys match exactly and case-sensitively, unknown keys are ignored. A
// failure throws Error (kind Decode) whose description names the broken place.
// Texts are kept as sent, except author names, which are composed (NFC) so
// that rankings by author do not depend on how a name was typed; paths stay
// byte-exact because they go back to git. Repeated texts (paths, ids,
// authors) share one copy. A long history's commits are decoded on up to
// eight threads; the call returns when all are done.

#include "core/records.h"

#include <QByteArray>

Report decodeReport(const QByteArray& bytes);
