#pragma once
// The commit history reader: "git log" records with their change statistics,
// read in one streamed run, or for long histories as batches of ids on
// several worker threads whose answers land in disjoint parts of one list.

#include "git.h"
#include "process.h"
#include "result.h"

#include <string>
#include <vector>

// Ids per batch and the most workers a parallel read uses.
inline constexpr size_t kHistoryBatch = 2000;
inline constexpr size_t kHistoryWorkers = 10;

// Commits of `revisions` in the order git writes them; `input` feeds standard input.
// Fails "exit status N" when git fails, or with the read error's text.
std::vector<Commit> history(const Git& git, std::string input,
                            const std::vector<std::string>& revisions);

// The parser of the NUL-separated record stream.
std::vector<Commit> readHistory(Reader& reader);

// Exactly one commit per id, in the order of `ids`, read in batches by up to
// kHistoryWorkers threads. Raises the first worker failure after all have ended.
std::vector<Commit> parallelHistory(const Git& git, const std::vector<std::string>& ids);

// Workers for `batches` batches: at most one fewer than the processors this
// process may run on, at least one, at most kHistoryWorkers.
size_t historyWorkers(size_t batches, size_t processors);

// The processors this process may run on, honouring its CPU affinity.
size_t usableProcessors();
