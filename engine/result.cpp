#include "result.h"

#include "json_writer.h"

namespace {

void texts(JsonWriter& w, const std::vector<std::string>& list) {
  w.openArray();
  for (const auto& item : list) {
    w.element();
    w.text(item);
  }
  w.closeArray();
}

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

}  // namespace

std::string encode(const Result& r) {
  std::string out;
  out.reserve(4096 + r.Text.size() + r.Commits.size() * 256 + r.Files.size() * 128);
  JsonWriter w(out);
  w.open();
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
  w.key("Timeline"); texts(w, r.Timeline);
  w.key("Commits"); array(w, r.Commits, commit);
  w.key("Files"); array(w, r.Files, file);
  w.key("Shallow"); w.boolean(r.Shallow);
  w.close();
  return out;
}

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
