// Reading the game's data files (screens/, leveldata/, assets/) from a folder,
// with per-prefix overrides (the --levels option points leveldata/ elsewhere).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class ResourceDir {
  public:
    explicit ResourceDir(std::string root = {}) : root_(std::move(root)) {}
    void setRoot(std::string root) { root_ = std::move(root); }
    const std::string& root() const { return root_; }
    // Files whose path starts with prefix (e.g. "leveldata/") are read from dir instead.
    void overridePrefix(std::string prefix, std::string dir);
    std::optional<std::string> read(std::string_view path) const;
    std::string resolve(std::string_view path) const;
    // The folder holding the game's data: $VULMEK_DATA, else beside the
    // executable (share/vulmek or the source tree the build came from).
    static std::string findDataRoot(const char* argv0);

  private:
    std::string root_;
    std::vector<std::pair<std::string, std::string>> overrides_;
};

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> readFile(const std::string& path);
// Writes a whole file (replacing it); false when it could not be written whole.
bool writeFile(const std::string& path, std::string_view data);
// One line (a newline is added) to the game's log, standard error.
void logLine(std::string_view line);

}  // namespace eng
