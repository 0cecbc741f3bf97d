#pragma once
// Reads many objects through one "git cat-file --batch" process: the ids go
// in on standard input, each answer comes back as a header line and content.

#include "git.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct BatchObject {
  std::string header;   // the whole header line as git wrote it
  std::string id;       // first header field
  std::string type;     // "blob", "tree", …, or "missing"
  int64_t size = -1;    // -1 for a missing object
  std::string content;  // exactly `size` bytes
};

// Reads the next answer of a "cat-file --batch" stream into `object`; false
// when the stream ends before a whole answer.
bool readObject(Reader& reader, BatchObject& object);

// Calls `each` once per id, in input order. Throws Failure when the output is
// cut short or git fails ("exit status N").
void readObjects(const Git& git, const std::vector<std::string>& ids,
                 const std::function<void(const BatchObject&)>& each);
