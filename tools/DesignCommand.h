// `vulmek-levels design SCHEDULE --out FILE [--jobs N] [--only LevelN...]`: designs
// every level of a catalogue to its schedule entry (the samples stay as given), on
// every core, and writes the catalogue file and its stored shortest solutions.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vulmek::tools {

// args excludes the subcommand's name. Returns the process exit code.
int designCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vulmek::tools
