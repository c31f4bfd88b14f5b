// `vulmek-levels analyse FILE [LEVEL...]`: every measure of the level analysis, one
// line per level under a header line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vulmek::tools {

// args excludes the subcommand's name. Returns the process exit code.
int analyseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vulmek::tools
