// `vulmek-levels report SCHEDULE-DIR|FILES... --out DIR`: the level report of each set
// a designer looks at: a Markdown page with every level measured against its schedule
// entry and the set's figures, an SVG plot of score and T against the level number
// with the tutorials marked, and a contact sheet of every board drawn in the game's
// palette. DIR also gets an index page comparing the sets.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vulmek::tools {

// args exclude the subcommand's name. Returns the process exit code.
int reportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vulmek::tools
