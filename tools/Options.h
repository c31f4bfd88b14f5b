// Command-line options of the vulmek-levels subcommands: "--name value" pairs and
// positional arguments, with numbers read strictly (whole text, inside a range)
// so that a mistyped option is named instead of killing the tool or wrapping round.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "LevelGenerator.h"

namespace vulmek::tools {

// Strict decimal readers: the whole text is one number (an optional '-' for the
// signed one, digits only, no spaces or '+'), and it fits 64 bits.
std::optional<std::int64_t> parseInteger(const std::string& text);
std::optional<std::uint64_t> parseUnsigned(const std::string& text);

class Options {
  public:
    // Reads args[from...]: "--name value" pairs, everything else positional.
    explicit Options(const std::vector<std::string>& args, std::size_t from = 0);

    std::vector<std::string> rest;  // positional arguments, in order
    std::optional<std::string> get(const std::string& name) const;

    // Replaces `value` by option --name when it is given. A value that is not a
    // whole number in [lo, hi] is refused with a message on `err` naming the
    // option and the range; `value` then keeps its default and the call returns false.
    template <class T>
    bool number(const std::string& name, T lo, T hi, T& value, std::ostream& err) const {
        static_assert(std::is_integral_v<T>);
        const auto text = get(name);
        if (!text) return true;
        if constexpr (std::is_signed_v<T>) {
            const auto v = parseInteger(*text);
            if (v && *v >= lo && *v <= hi) return value = static_cast<T>(*v), true;
            return refuse(name, *text, std::to_string(lo), std::to_string(hi), err);
        } else {
            const auto v = parseUnsigned(*text);
            if (v && *v >= lo && *v <= hi) return value = static_cast<T>(*v), true;
            return refuse(name, *text, std::to_string(lo), std::to_string(hi), err);
        }
    }

  private:
    static bool refuse(const std::string& name, const std::string& text, const std::string& lo,
                       const std::string& hi, std::ostream& err);
    std::vector<std::pair<std::string, std::string>> named_;
};

// Why `path` cannot be read as a level file ("is a directory", "does not exist",
// "is not a regular file"), or nothing when it is a regular file.
std::optional<std::string> unreadableFile(const std::string& path);

// The numeric options of `generate` (--min, --max, --tiles, --min-tiles,
// --min-circles, --seed, --count) with the tool's defaults, each checked alone and
// against the others before anything is drawn, so that no combination can send the
// generator off the board or into a band it can never meet. False after a message.
bool readGeneratorOptions(const Options& o, solver::GeneratorOptions& g, int& count, std::ostream& err);

}  // namespace vulmek::tools
