// A repository's presentation settings never change an answer: each one set
// in the repository's own configuration gives the same bytes as none.

#include "fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(PresentationSettings, AnswersAreTheSameBytesWithOrWithoutThem) {
  EngineHome home;
  Repo repo;
  // The last literal is split because a hex escape takes every hex digit that follows, and the e
  // of "ez" is one.
  const Signature latin{"Jos\xc3\xa9 N\xc3\xba\xc3\xb1" "ez", "jose@example.com", 1700000000};
  // The empty second line is an unchanged context line in the later diff, which is what
  // diff.suppressBlankEmpty acts on.
  repo.write("a.txt", "alpha\n\ntwo\nthree\nfour\nfive\n");
  repo.write("gone.txt", "gone\n");
  repo.write("\xc3\xbc.txt", "umlaut\n");
  const std::string root = repo.commit("r\xc3\xa9sum\xc3\xa9", latin);
  repo.git({"mv", "a.txt", "b.txt"});
  repo.write("b.txt", "alpha\n\ntwo\nTHREE\nfour\nfive\n");
  repo.remove("gone.txt");
  const std::string tip = repo.commit("rename and delete", latin);
  // The root commit is shown as well as the tip because log.showRoot=false affects only a commit
  // without parents. The non-ASCII author, message and file name give the encoding and quoting
  // settings something to change.
  const std::vector<std::vector<std::string>> requests = {
      {"index", repo.root()},
      {"show", repo.root(), tip, ""},
      {"show", repo.root(), root, ""},
      {"diff", repo.root(), root, tip, "b.txt", "a.txt"},
      {"grep", repo.root(), tip, "two"},
      {"search", repo.root(), tip, "alpha"},
      {"deleted", repo.root(), tip, "gone"},
      {"timeline", repo.root(), tip, "b.txt"},
      {"blame", repo.root(), tip, "b.txt"},
  };
  const auto answers = [&] {
    std::vector<std::string> all;
    for (const auto& request : requests) {
      const Ran ran = home.run(request);
      EXPECT_EQ(ran.status, 0) << request[0] << ": " << ran.err;
      all.push_back(ran.out);
    }
    return all;
  };
  // Taken before any setting is made, as the answers to compare with.
  const std::vector<std::string> plain = answers();
  for (const char* setting :
       {"color.ui=always", "color.diff=always", "color.grep=always",
        "i18n.logOutputEncoding=UTF-16", "i18n.logOutputEncoding=ISO-8859-1",
        "log.showRoot=false", "diff.suppressBlankEmpty=true", "core.quotePath=true"}) {
    const std::string text = setting;
    // Splits at the first equals sign: "color.ui=always" gives the name color.ui and the value
    // always.
    const std::string name = text.substr(0, text.find('='));
    repo.git({"config", name, text.substr(name.size() + 1)});
    const std::vector<std::string> set = answers();
    for (size_t i = 0; i < requests.size(); ++i)
      EXPECT_EQ(set[i], plain[i]) << setting << " changed " << requests[i][0];
    // Removed before the next round, so that each setting is tested alone.
    repo.git({"config", "--unset", name});
  }
}

}  // namespace
