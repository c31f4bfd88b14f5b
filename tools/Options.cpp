// Strict number reading for the vulmek-levels options.
#include "Options.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <ostream>

#include "Level.h"
#include "Solver.h"

namespace vulmek::tools {

namespace {
template <class T>
std::optional<T> parseWhole(const std::string& text) {
    // from_chars takes no '+', no spaces and no base prefix; the whole text must be used.
    if (text.empty()) return std::nullopt;
    T v{};
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}
}  // namespace

std::optional<std::int64_t> parseInteger(const std::string& text) {
    return parseWhole<std::int64_t>(text);
}

std::optional<std::uint64_t> parseUnsigned(const std::string& text) {
    // from_chars for an unsigned type refuses a leading '-', so "-1" never becomes SIZE_MAX.
    return parseWhole<std::uint64_t>(text);
}

Options::Options(const std::vector<std::string>& args, std::size_t from) {
    for (std::size_t i = from; i < args.size(); ++i) {
        if (args[i].rfind("--", 0) == 0 && i + 1 < args.size()) {
            named_.emplace_back(args[i].substr(2), args[i + 1]);
            ++i;
        } else {
            rest.push_back(args[i]);
        }
    }
}

std::optional<std::string> Options::get(const std::string& name) const {
    for (auto& [k, v] : named_)
        if (k == name) return v;
    return std::nullopt;
}

bool Options::refuse(const std::string& name, const std::string& text, const std::string& lo,
                     const std::string& hi, std::ostream& err) {
    err << "--" << name << " " << text << ": not a whole number from " << lo << " to " << hi << '\n';
    return false;
}

std::optional<std::string> unreadableFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
    if (ec) return "cannot open (" + ec.message() + ")";
    if (status.type() == std::filesystem::file_type::directory) return "is a directory";
    if (status.type() != std::filesystem::file_type::regular) return "is not a regular file";
    return std::nullopt;
}

bool readGeneratorOptions(const Options& o, solver::GeneratorOptions& g, int& count, std::ostream& err) {
    g.minLength = 4, g.maxLength = 10;
    g.maxTiles = 3, g.minTiles = 1, g.minCircles = 0;
    g.seed = 1;
    count = 5;
    // The solver searches solutions up to its own length cap; a band above it is never met.
    const int longest = solver::SolveOptions{}.maxLength;
    // A level holds at most kMaxMovers movable tiles, whatever the board's size.
    const int mostTiles = solver::Level::kMaxMovers;
    bool ok = o.number("min", 1, longest, g.minLength, err);
    ok = o.number("max", 1, longest, g.maxLength, err) && ok;
    ok = o.number("tiles", 1, mostTiles, g.maxTiles, err) && ok;
    ok = o.number("min-tiles", 1, mostTiles, g.minTiles, err) && ok;
    ok = o.number("min-circles", 0, solver::Level::kMaxCircles, g.minCircles, err) && ok;
    ok = o.number<std::uint64_t>("seed", 0, UINT64_MAX, g.seed, err) && ok;
    ok = o.number("count", 1, 100'000, count, err) && ok;
    if (!ok) return false;
    if (g.minLength > g.maxLength) {
        err << "--min " << g.minLength << " is more than --max " << g.maxLength
            << ": no level can be both that short and that long\n";
        return false;
    }
    if (g.minTiles > g.maxTiles) {
        err << "--min-tiles " << g.minTiles << " is more than --tiles " << g.maxTiles << '\n';
        return false;
    }
    // Each tile leaves at most one circle behind it, so more circles than tiles never come.
    if (g.minCircles > g.maxTiles) {
        err << "--min-circles " << g.minCircles << " is more than --tiles " << g.maxTiles
            << ": a candidate has at most one circle per tile\n";
        return false;
    }
    return true;
}

}  // namespace vulmek::tools
