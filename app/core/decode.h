#pragma once
// Decoding of one engine answer into a Report, all or nothing. Required keys
// must be present and not null, every value must have its field's JSON type,
// keys match exactly and case-sensitively, unknown keys are ignored. A
// failure throws Error (kind Decode) whose description names the broken place.
// Texts are kept as sent, except author names, which are composed (NFC) so
// that rankings by author do not depend on how a name was typed; paths stay
// byte-exact because they go back to git. Repeated texts (paths, ids,
// authors) share one copy. An answer of half a megabyte up to 8 MB has its
// commit list parsed in pieces and decoded, with its files, side by side
// once the files' paths are read; a longer answer with 8,192 commits or more
// decodes them on up to eight threads once it is parsed. The call returns
// when all are done.

#include "core/records.h"

#include <QByteArray>

#include <memory>

// Room for decoding one answer, readied while the answer still arrives. A
// long answer's parse writes about two and a half times its length into
// fresh buffers, and faulting those in costs about as much as the parse, so
// the reader faults in a share of them with every read. A short answer, or
// one that outgrows the room, decodes as without it.
class DecodeRoom {
 public:
  DecodeRoom();
  ~DecodeRoom();
  DecodeRoom(const DecodeRoom&) = delete;
  DecodeRoom& operator=(const DecodeRoom&) = delete;

  // The answer has reached `bytes`.
  void arrived(qsizetype bytes);

  struct Buffers;

 private:
  friend Report decodeReport(const QByteArray& bytes, DecodeRoom& room);
  std::unique_ptr<Buffers> buffers_;
};

Report decodeReport(const QByteArray& bytes);
Report decodeReport(const QByteArray& bytes, DecodeRoom& room);
