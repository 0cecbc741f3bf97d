#include "decode.h"

#include "core/error.h"

#include <simdjson.h>

#include <string_view>
#include <unordered_map>

namespace {

using namespace simdjson;

// Where and why the answer broke; keys are added while the failure unwinds.
struct Broken {
  QString where;
  QString what;

  void under(std::string_view key) {
    const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
    where = where.isEmpty() ? name : name + (where.startsWith(u'[') ? "" : ".") + where;
  }
  void at(size_t index) { where = QStringLiteral("[%1]").arg(index) + (where.startsWith(u'[') || where.isEmpty() ? "" : ".") + where; }
};

[[noreturn]] void fail(const char* what) { throw Broken{{}, QString::fromLatin1(what)}; }

void check(error_code code, const char* what) {
  if (code == SUCCESS) return;
  if (code == INCORRECT_TYPE) fail(what);
  throw Broken{{}, QString::fromLatin1(error_message(code))};
}

// The fields of one record: bit i of `seen` marks required field i.
template <class Handle>
void fields(dom::element value, Handle&& handle) {
  dom::object object;
  check(value.get_object().get(object), "expected an object");
  for (const auto [key, entry] : object) {
    try {
      handle(key, entry);
    } catch (Broken& broken) {
      broken.under(key);
      throw;
    }
  }
}

template <class Element>
void elements(dom::element value, Element&& element) {
  dom::array array;
  check(value.get_array().get(array), "expected an array");
  size_t index = 0;
  for (const dom::element entry : array) {
    try {
      element(entry);
    } catch (Broken& broken) {
      broken.at(index);
      throw;
    }
    ++index;
  }
}

size_t countOf(dom::element value) {
  dom::array array;
  check(value.get_array().get(array), "expected an array");
  return array.size();
}

void require(unsigned seen, unsigned all, std::initializer_list<const char*> names) {
  if (seen == all) return;
  unsigned bit = 1;
  for (const char* name : names) {
    if (!(seen & bit)) throw Broken{QString::fromLatin1(name), QStringLiteral("missing")};
    bit <<= 1;
  }
}

bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

class Decoder {
 public:
  Report report(dom::element top);

 private:
  std::string_view raw(dom::element value) {
    std::string_view text;
    check(value.get_string().get(text), "expected a text");
    return text;
  }
  QString text(dom::element value) {
    const std::string_view bytes = raw(value);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  }
  // One shared copy per distinct text.
  QString shared(dom::element value) {
    const std::string_view bytes = raw(value);
    if (bytes.empty()) return {};
    auto [it, fresh] = texts_.try_emplace(bytes);
    if (fresh) it->second = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return it->second;
  }
  QString name(dom::element value) {
    const std::string_view bytes = raw(value);
    if (bytes.empty()) return {};
    auto [it, fresh] = names_.try_emplace(bytes);
    if (fresh) {
      it->second = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
      if (!isAscii(bytes)) it->second = it->second.normalized(QString::NormalizationForm_C);
    }
    return it->second;
  }
  static qint64 integer(dom::element value) {
    int64_t number = 0;
    check(value.get_int64().get(number), "expected an integer");
    return number;
  }
  static bool flag(dom::element value) {
    bool result = false;
    check(value.get_bool().get(result), "expected a boolean");
    return result;
  }
  static bool null(dom::element value) { return value.is_null(); }

  QStringList texts(dom::element value, bool share) {
    QStringList list;
    list.reserve(qsizetype(countOf(value)));
    elements(value, [&](dom::element entry) { list.append(share ? shared(entry) : text(entry)); });
    return list;
  }
  template <class Record, class One>
  QList<Record> list(dom::element value, One&& one) {
    QList<Record> records;
    records.reserve(qsizetype(countOf(value)));
    elements(value, [&](dom::element entry) { records.append(one(entry)); });
    return records;
  }

  Change change(dom::element value);
  Commit commit(dom::element value);
  File file(dom::element value);
  Revision revision(dom::element value);
  Attribution attribution(dom::element value);
  ModuleNode node(dom::element value);
  ModuleGraph graph(dom::element value);

  std::unordered_map<std::string_view, QString> texts_;
  std::unordered_map<std::string_view, QString> names_;
};

Change Decoder::change(dom::element value) {
  Change c;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (key == "Path") c.Path = shared(v), seen |= 1;
    else if (key == "Old") c.Old = shared(v), seen |= 2;
    else if (key == "Add") c.Add = integer(v), seen |= 4;
    else if (key == "Del") c.Del = integer(v), seen |= 8;
  });
  require(seen, 15, {"Path", "Old", "Add", "Del"});
  return c;
}

Commit Decoder::commit(dom::element value) {
  Commit c;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (key == "Hash") c.Hash = shared(v), seen |= 1;
    else if (key == "Author") c.Author = name(v), seen |= 2;
    else if (key == "Message") c.Message = text(v), seen |= 4;
    else if (key == "Parents") c.Parents = shared(v), seen |= 8;
    else if (key == "Date") c.Date = integer(v), seen |= 16;
    else if (key == "Changes")
      c.Changes = list<Change>(v, [&](dom::element e) { return change(e); }), seen |= 32;
  });
  require(seen, 63, {"Hash", "Author", "Message", "Parents", "Date", "Changes"});
  return c;
}

File Decoder::file(dom::element value) {
  File f;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (key == "Path") f.Path = shared(v), seen |= 1;
    else if (key == "ID") f.ID = text(v), seen |= 2;
    else if (key == "Size") f.Size = integer(v), seen |= 4;
    else if (key == "Lines") f.Lines = integer(v), seen |= 8;
  });
  require(seen, 15, {"Path", "ID", "Size", "Lines"});
  return f;
}

Revision Decoder::revision(dom::element value) {
  Revision r;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (key == "Hash") r.Hash = shared(v), seen |= 1;
    else if (key == "Path") r.Path = shared(v), seen |= 2;
    else if (key == "Old") r.Old = shared(v), seen |= 4;
    else if (key == "Kind") r.Kind = shared(v), seen |= 8;
    else if (key == "Blob") r.Blob = text(v), seen |= 16;
    else if (key == "Lines") r.Lines = integer(v), seen |= 32;
    else if (key == "Add") r.Add = integer(v), seen |= 64;
    else if (key == "Del") r.Del = integer(v), seen |= 128;
  });
  require(seen, 255, {"Hash", "Path", "Old", "Kind", "Blob", "Lines", "Add", "Del"});
  return r;
}

Attribution Decoder::attribution(dom::element value) {
  Attribution a;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (key == "Hash") a.Hash = shared(v), seen |= 1;
    else if (key == "Author") a.Author = name(v), seen |= 2;
    else if (key == "Path") a.Path = shared(v), seen |= 4;
    else if (key == "Previous") a.Previous = shared(v), seen |= 8;
    else if (key == "Old") a.Old = shared(v), seen |= 16;
    else if (key == "Code") a.Code = text(v), seen |= 32;
    else if (key == "Line") a.Line = integer(v), seen |= 64;
    else if (key == "Original") a.Original = integer(v), seen |= 128;
    else if (key == "Date") a.Date = integer(v), seen |= 256;
  });
  require(seen, 511,
          {"Hash", "Author", "Path", "Previous", "Old", "Code", "Line", "Original", "Date"});
  return a;
}

ModuleNode Decoder::node(dom::element value) {
  ModuleNode n;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (key == "Files") n.Files = texts(v, true), seen |= 1;
    else if (key == "Imports") n.Imports = texts(v, true), seen |= 2;
    else if (key == "Users") n.Users = texts(v, true), seen |= 4;
    else if (key == "Cycle") n.Cycle = integer(v), seen |= 8;
  });
  require(seen, 15, {"Files", "Imports", "Users", "Cycle"});
  return n;
}

ModuleGraph Decoder::graph(dom::element value) {
  ModuleGraph g;
  unsigned seen = 0;
  fields(value, [&](std::string_view key, dom::element v) {
    if (key == "Nodes") {
      g.Nodes.clear();
      fields(v, [&](std::string_view id, dom::element n) {
        g.Nodes.insert(QString::fromUtf8(id.data(), qsizetype(id.size())), node(n));
      });
      seen |= 1;
    } else if (key == "Skipped") g.Skipped = integer(v), seen |= 2;
    else if (key == "Unresolved") g.Unresolved = integer(v), seen |= 4;
    else if (key == "Edges") g.Edges = integer(v), seen |= 8;
    else if (key == "Components") g.Components = integer(v), seen |= 16;
  });
  require(seen, 31, {"Nodes", "Skipped", "Unresolved", "Edges", "Components"});
  return g;
}

Report Decoder::report(dom::element top) {
  Report r;
  unsigned seen = 0;
  fields(top, [&](std::string_view key, dom::element v) {
    // Absent and null optionals give none; a present value must be whole.
    if (key == "Graph") r.Graph = null(v) ? std::nullopt : std::optional(graph(v));
    else if (key == "Blame")
      r.Blame = null(v) ? std::nullopt
                        : std::optional(list<Attribution>(v, [&](dom::element e) { return attribution(e); }));
    else if (key == "Revisions")
      r.Revisions = null(v) ? std::nullopt
                            : std::optional(list<Revision>(v, [&](dom::element e) { return revision(e); }));
    else if (key == "Working") r.Working = null(v) ? std::nullopt : std::optional(texts(v, false));
    else if (key == "Root") r.Root = text(v), seen |= 1;
    else if (key == "Branch") r.Branch = shared(v), seen |= 2;
    else if (key == "Tip") r.Tip = shared(v), seen |= 4;
    else if (key == "Text") r.Text = text(v), seen |= 8;
    else if (key == "Branches") r.Branches = texts(v, true), seen |= 16;
    else if (key == "Timeline") r.Timeline = texts(v, true), seen |= 32;
    else if (key == "Commits")
      r.Commits = list<Commit>(v, [&](dom::element e) { return commit(e); }), seen |= 64;
    else if (key == "Files") r.Files = list<File>(v, [&](dom::element e) { return file(e); }), seen |= 128;
    else if (key == "Shallow") r.Shallow = flag(v), seen |= 256;
  });
  require(seen, 511,
          {"Root", "Branch", "Tip", "Text", "Branches", "Timeline", "Commits", "Files", "Shallow"});
  return r;
}

}  // namespace

Report decodeReport(const QByteArray& bytes) {
  dom::parser parser;
  // The runner leaves room behind its output so the bytes are read in place.
  const bool roomy = size_t(bytes.capacity() - bytes.size()) >= SIMDJSON_PADDING;
  dom::element top;
  try {
    const error_code code =
        parser.parse(bytes.constData(), size_t(bytes.size()), !roomy).get(top);
    if (code) throw Broken{{}, QString::fromLatin1(error_message(code))};
    return Decoder().report(top);
  } catch (const Broken& broken) {
    const QString text = broken.where.isEmpty() ? broken.what : broken.where + ": " + broken.what;
    throw Error::decode(QStringLiteral("The engine's answer could not be read (%1).").arg(text));
  }
}
