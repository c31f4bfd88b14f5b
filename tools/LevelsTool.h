// vulmek-levels: the command word read and the command run. Its own subcommands
// (solve, verify, show, stats, generate) are here, over level-data files read with
// the shared level-format reader; the others have a file each.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vulmek::tools {

class LevelsTool {
  public:
    LevelsTool(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    // args excludes the program name. Returns the process exit code.
    int run(const std::vector<std::string>& args);

  private:
    int solve(const std::vector<std::string>& args);
    int verify(const std::vector<std::string>& args);
    int show(const std::vector<std::string>& args);
    int stats(const std::vector<std::string>& args);
    int generate(const std::vector<std::string>& args);

    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace vulmek::tools
