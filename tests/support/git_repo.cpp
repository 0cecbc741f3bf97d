/*
 * Spawns a program and gathers its output, status and error text, then builds throwaway git
 * repositories on top of that. Repository makers go through runGit, which composes the environment
 * and hands over to runProgram. A repository is initialised first, then filled by repeated write,
 * add and commit, and a shallow one is cloned from a finished one.
 */
#include "git_repo.h"

#include "process.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

Ran runProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& directory,
               const std::string& input) {
  Child child(Spawn{program, arguments, directory, environment}, input, OutputMode::Pipe,
              ErrorMode::CollectAll);
  Ran ran;
  // Output is drained before the wait, because a child blocked on a full pipe would not exit.
  ran.out = child.readAll();
  ran.status = child.wait();
  ran.err = child.errorText();
  return ran;
}

Ran runGit(const std::string& directory, const std::vector<std::string>& arguments, const std::string& home,
           const std::string& input, const Signature* who) {
  const Signature identity = who ? *who : Signature{};
  std::vector<std::string> environment{
      "PATH=/usr/bin:/bin", "HOME=" + home, "GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null",
      "GIT_CEILING_DIRECTORIES=" + home, "GIT_AUTHOR_NAME=" + identity.name,
      "GIT_AUTHOR_EMAIL=" + identity.email, "GIT_COMMITTER_NAME=" + identity.name,
      "GIT_COMMITTER_EMAIL=" + identity.email};
  if (who) {
    // Git's raw date form, such as "1700000000 +0000"; fixing both dates keeps commit hashes
    // repeatable.
    const std::string date = std::to_string(who->date) + " +0000";
    environment.push_back("GIT_AUTHOR_DATE=" + date);
    environment.push_back("GIT_COMMITTER_DATE=" + date);
  }
  return runProgram("/usr/bin/git", arguments, environment, directory, input);
}

namespace {

// Made absolute first, since a bare relative name like "repo" has an empty parent.
std::string parentOf(const std::string& path) { return fs::absolute(path).parent_path().string(); }

std::string canonical(const std::string& path) { return fs::canonical(path).string(); }

}  // namespace

bool writeFile(const std::string& path, const std::string& text) {
  // A folder that can't be made shows up as a failed open, so the result is false.
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out.flush());
}

const Signature kFixed;

std::string makeEmpty(const std::string& root) {
  fs::create_directories(root);
  runGit(root, {"init", "-q", "-b", "main"}, parentOf(root), "", &kFixed);
  return canonical(root);
}

std::string makeRepo(const std::string& root, int commits) {
  makeEmpty(root);
  std::string text;
  for (int n = 0; n < commits; ++n) {
    text += "line\n";
    writeFile(root + "/notes.txt", text);
    runGit(root, {"add", "-A"}, parentOf(root), "", &kFixed);
    runGit(root, {"commit", "-q", "-m", "change " + std::to_string(n)}, parentOf(root), "", &kFixed);
  }
  return canonical(root);
}

std::string makeShallow(const std::string& folder) {
  const std::string origin = makeRepo(folder + "/origin", 3);
  const std::string clone = folder + "/shallow";
  // Git ignores --depth for a plain local path, so the origin is given as a file URL.
  runGit(folder, {"clone", "-q", "--depth", "1", "file://" + origin, clone}, folder, "", &kFixed);
  return canonical(clone);
}
