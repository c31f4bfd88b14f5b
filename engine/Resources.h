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
    // The folder holding the game's data: $VULMEK_DATA, else the one installed
    // beside the executable (PREFIX/share/vulmek for PREFIX/bin/vulmek), else,
    // for a program still in the build tree it was built in, that build's
    // source tree. "" when none of them is there.
    static std::string findDataRoot(const char* argv0);
    // The places findDataRoot looks in, in order, for a message that says
    // where the data was looked for.
    static std::vector<std::string> dataRootCandidates(const char* argv0);
    // Why `root` cannot be the data folder ("does not exist", "has no screens/
    // folder", ...), or "" when it holds the game's data.
    static std::string missingData(const std::string& root);
    // The data folder a program starts on: `given` (its --data option) or the
    // one found from the executable. False with the message to print when
    // there is none, naming the folder (or every place looked in) and why.
    static bool locateData(const std::string& given, const char* argv0, std::string& root,
                           std::string& problem);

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
