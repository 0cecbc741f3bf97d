#pragma once
// The commands that answer with one text: patches, file contents and three
// searches over the history.

#include "request.h"

void showCommit(Request& request);     // show <commit> "" [path] [path]
void diffCommits(Request& request);    // diff <commit> <commit> [path] [path]
void grepCommit(Request& request);     // grep <commit> <text>
void fileBefore(Request& request);     // before <commit> <path>
void searchHistory(Request& request);  // search <commit> <text>
void blobSource(Request& request);     // source <blob>
void deletedPaths(Request& request);   // deleted <commit> <text>

// The decimal number at the start of `text`; 0 when it is not a number.
int64_t parseCount(std::string_view text);
