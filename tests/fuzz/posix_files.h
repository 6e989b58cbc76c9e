// How the native stand-in of the Windows library's file calls treats the install mode's moves.
#pragma once

#include <set>
#include <string>

namespace vq::posix_files {

// Thrown by a move when the install is to stop there, as a kill would stop it.
struct InstallCut {};

struct MoveRules {
  std::set<std::string> refused;  // entry names whose move fails, as a file held open would
  int moves_until_cut = -1;       // moves left before the install stops; -1: it never does
};

MoveRules& moves();

}  // namespace vq::posix_files
