// `vulmek-levels solutions FILE --out SOLFILE`: a shortest solution of every level of a
// catalogue file, stored (for the hand-made samples and any level edited by hand).
// `vulmek-levels replay FILE SOLFILE [--out SCRIPT]`: checks the stored solutions
// against the levels in the rules model and writes the vulmek-sim script that plays
// them all in the real game.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vulmek::tools {

// args exclude the subcommand's name. Return the process exit code.
int solutionsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int replayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vulmek::tools
