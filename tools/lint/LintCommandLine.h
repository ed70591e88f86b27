#pragma once
// korvan-lint's command line: the folders to check and what the exit code says.

#include <ostream>
#include <string>
#include <vector>

inline constexpr int kLintClean = 0;
inline constexpr int kLintFoundErrors = 1;
inline constexpr int kLintBadCommandLine = 2;

// Runs the lint as the command does: findings to `out`, one a line; the summary and command
// line problems to `err`. Returns the exit code.
int RunLint(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
