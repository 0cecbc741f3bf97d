/*
 * Turns a Result into compact JSON, either as one string or as a sequence of parts to be written
 * in order. Each record type has a small function that writes its keys through a JsonWriter, and
 * encodeInto calls these to lay out the whole answer. The writer appends to a string that the code
 * here also edits directly, which is how encoded pieces are spliced in and brackets cut off.
 * Elements made ahead by encodeElements come back through EncodedLists and stand in for the
 * result's own Timeline, Commits or Files.
 */
#include "result.h"

#include "json_writer.h"

#include <algorithm>

namespace {

void texts(JsonWriter& w, const std::vector<std::string>& list) {
  w.openArray();
  for (const auto& item : list) {
    w.element();
    w.text(item);
  }
  w.closeArray();
}

// Takes the record's function as `write`, so a nested list needs no loop of its own: commit passes
// `change` here for its Changes.
template <typename T, typename Write>
void array(JsonWriter& w, const std::vector<T>& list, Write write) {
  w.openArray();
  for (const auto& item : list) {
    w.element();
    write(w, item);
  }
  w.closeArray();
}

void change(JsonWriter& w, const Change& c) {
  w.open();
  w.key("Path"); w.text(c.Path);
  w.key("Old"); w.text(c.Old);
  w.key("Add"); w.number(c.Add);
  w.key("Del"); w.number(c.Del);
  w.close();
}

void commit(JsonWriter& w, const Commit& c) {
  w.open();
  w.key("Hash"); w.text(c.Hash);
  w.key("Author"); w.text(c.Author);
  w.key("Message"); w.text(c.Message);
  w.key("Parents"); w.text(c.Parents);
  w.key("Date"); w.number(c.Date);
  w.key("Changes"); array(w, c.Changes, change);
  w.close();
}

void file(JsonWriter& w, const File& f) {
  w.open();
  w.key("Path"); w.text(f.Path);
  w.key("ID"); w.text(f.ID);
  w.key("Size"); w.number(f.Size);
  // Stays -1 for an entry whose lines were not counted, so a reader must not add it up blindly.
  w.key("Lines"); w.number(f.Lines);
  w.close();
}

void revision(JsonWriter& w, const Revision& r) {
  w.open();
  w.key("Hash"); w.text(r.Hash);
  w.key("Path"); w.text(r.Path);
  w.key("Old"); w.text(r.Old);
  w.key("Kind"); w.text(r.Kind);
  w.key("Blob"); w.text(r.Blob);
  w.key("Lines"); w.number(r.Lines);
  w.key("Add"); w.number(r.Add);
  w.key("Del"); w.number(r.Del);
  w.close();
}

void attribution(JsonWriter& w, const Attribution& a) {
  w.open();
  w.key("Hash"); w.text(a.Hash);
  w.key("Author"); w.text(a.Author);
  w.key("Path"); w.text(a.Path);
  w.key("Previous"); w.text(a.Previous);
  w.key("Old"); w.text(a.Old);
  w.key("Code"); w.text(a.Code);
  w.key("Line"); w.number(a.Line);
  w.key("Original"); w.number(a.Original);
  w.key("Date"); w.number(a.Date);
  w.close();
}

void graph(JsonWriter& w, const Graph& g) {
  w.open();
  w.key("Nodes");
  w.open();
  // The map's ids become the keys of a JSON object, in the map's byte order, so equal graphs
  // encode to equal bytes.
  for (const auto& [id, node] : g.Nodes) {
    w.key(id);
    w.open();
    w.key("Files"); texts(w, node.Files);
    w.key("Imports"); texts(w, node.Imports);
    w.key("Users"); texts(w, node.Users);
    w.key("Cycle"); w.number(node.Cycle);
    w.close();
  }
  w.close();
  w.key("Skipped"); w.number(g.Skipped);
  w.key("Unresolved"); w.number(g.Unresolved);
  w.key("Edges"); w.number(g.Edges);
  w.key("Components"); w.number(g.Components);
  w.close();
}

// Room for the whole answer, so the buffer is not copied while it grows: the
// texts with room for the few escapes they usually need, plus each record's
// keys and numbers. Room never touched costs no memory.
size_t estimatedSize(const Result& r) {
  // Only a reservation: Graph, Blame, Revisions and Working are not counted, and a low estimate
  // just lets the string grow. Text gets an eighth more for escapes, so 8000 bytes reserve 9000.
  size_t total = 4096 + r.Root.size() + r.Branch.size() + r.Tip.size() + r.Text.size() * 9 / 8;
  // The 3 covers two quotes and a comma.
  for (const auto& b : r.Branches) total += b.size() + 3;
  for (const auto& t : r.Timeline) total += t.size() + 3;
  for (const Commit& c : r.Commits) {
    total += 120 + c.Hash.size() + c.Author.size() + c.Message.size() + c.Parents.size();
    total += (c.Author.size() + c.Message.size()) / 4;
    for (const Change& x : c.Changes) total += 64 + x.Path.size() + x.Old.size();
  }
  for (const File& f : r.Files) total += 64 + f.ID.size() + f.Path.size() * 9 / 8;
  return total + total / 16;
}

// Pieces shorter than this are copied into the writer's own parts.
constexpr size_t kCopiedPiece = 4096;

// Writes a list given as encoded pieces. Without `parts` each piece is copied
// into `out`; with them, long pieces become parts of their own (an owned
// piece moved, a view kept a view) after `out` so far.
void pieces(std::string& out, JsonWriter& w, EncodedPieces& list, EncodedPieces* parts) {
  // Elements go into `out` behind the writer's back, without element(), so the commas between
  // pieces are placed by hand.
  w.openArray();
  bool first = true;
  for (EncodedPiece& piece : list) {
    const std::string_view elements = pieceView(piece);
    // An empty piece must add no comma: "1,2", "" and "3" give [1,2,3].
    if (!elements.empty()) {
      if (!first) out += ',';
      first = false;
      if (parts && elements.size() >= kCopiedPiece) {
        // What was written so far, ending in the bracket or comma before this piece, has to become
        // a part first to keep the order.
        parts->emplace_back(std::move(out));
        // A moved-from string has no specified content. The writer goes on appending to this same
        // object, so it is emptied rather than replaced by another.
        out = std::string();
        parts->push_back(std::move(piece));
        continue;
      }
      out += elements;
    }
    piece = std::string();  // frees an owned piece now
  }
  w.closeArray();
}

// Consumes the pieces in `lists`, so these can be encoded only once. An absent optional is written
// as null, which keeps it apart from a list that is present but empty.
void encodeInto(const Result& r, EncodedLists& lists, std::string& out, EncodedPieces* parts) {
  JsonWriter w(out);
  w.open();
  // Written first although Result declares it last; readers should look keys up by name.
  w.key("Graph");
  if (r.Graph) graph(w, *r.Graph); else w.null();
  w.key("Blame");
  if (r.Blame) array(w, *r.Blame, attribution); else w.null();
  w.key("Revisions");
  if (r.Revisions) array(w, *r.Revisions, revision); else w.null();
  w.key("Working");
  if (r.Working) texts(w, *r.Working); else w.null();
  w.key("Root"); w.text(r.Root);
  w.key("Branch"); w.text(r.Branch);
  w.key("Tip"); w.text(r.Tip);
  w.key("Text"); w.text(r.Text);
  w.key("Branches"); texts(w, r.Branches);
  w.key("Timeline");
  if (lists.Timeline) pieces(out, w, *lists.Timeline, parts); else texts(w, r.Timeline);
  w.key("Commits");
  if (lists.Commits) pieces(out, w, *lists.Commits, parts); else array(w, r.Commits, commit);
  w.key("Files");
  if (lists.Files) pieces(out, w, *lists.Files, parts); else array(w, r.Files, file);
  w.key("Shallow"); w.boolean(r.Shallow);
  w.close();
}

}  // namespace

// With no lists and no `parts`, everything lands in the one reserved string.
std::string encode(const Result& r) {
  EncodedLists none;
  std::string out;
  out.reserve(estimatedSize(r));
  encodeInto(r, none, out, nullptr);
  return out;
}

// Takes `lists` by value because its long pieces are moved into the answer. One long piece in
// Commits gives three parts: the text up to it, the piece, and the rest. Viewed bytes must stay
// alive until the parts are written.
EncodedPieces encodeParts(const Result& r, EncodedLists lists) {
  EncodedPieces parts;
  std::string out;
  encodeInto(r, lists, out, &parts);
  // The tail holds at least the closing brackets, so the answer is incomplete without it.
  parts.emplace_back(std::move(out));
  return parts;
}

// Reserves a quarter more for authors and messages, whose escapes lengthen them. An empty list
// gives "", which `pieces` skips.
std::string encodeElements(const std::vector<Commit>& commits) {
  size_t room = 0;
  for (const Commit& c : commits) {
    room += 120 + c.Hash.size() + c.Author.size() * 5 / 4 + c.Message.size() * 5 / 4 +
            c.Parents.size();
    for (const Change& x : c.Changes) room += 64 + x.Path.size() + x.Old.size();
  }
  std::string out;
  out.reserve(room);
  JsonWriter w(out);
  w.openArray();
  for (const Commit& c : commits) {
    w.element();
    commit(w, c);
  }
  w.closeArray();
  // Without the brackets.
  out.pop_back();
  out.erase(0, 1);
  return out;
}

std::string encodeElements(const std::vector<File>& files) {
  std::string out;
  size_t room = 2;
  for (const File& f : files) room += 64 + f.ID.size() + f.Path.size() * 9 / 8;
  out.reserve(room);
  JsonWriter w(out);
  array(w, files, file);
  // array always writes both brackets, so there are two characters to remove even for an empty
  // list.
  out.pop_back();
  out.erase(0, 1);
  return out;
}

std::string encodeElements(const std::vector<std::string>& list) {
  std::string out;
  JsonWriter w(out);
  texts(w, list);
  // For two one-letter texts the array has 9 characters and the 7 between the brackets are
  // returned; for "[]" the length is 0.
  return out.substr(1, out.size() - 2);
}

// JSON escapes line breaks inside strings, so the line feed added at the end is the only one and a
// reader can split the output by lines.
std::string progressLine(const std::string& text) {
  std::string out;
  JsonWriter w(out);
  w.open();
  w.key("progress");
  w.text(text);
  w.close();
  out += '\n';
  return out;
}
