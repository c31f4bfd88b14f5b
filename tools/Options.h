// The command line of every Vulmek program (vulmek, vulmek-sim, vulmek-levels and
// its subcommands), on CLI11: one layout of --help (on stdout, exit 0), --version,
// one wording of every mistake (on stderr, naming the option, exit 2), and numbers
// read strictly (the whole text, inside a range, never NaN) so that a mistyped
// option is named instead of killing the program or wrapping round.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace vulmek::cli {

// The exit code of a command line the program cannot take.
inline constexpr int kUsageError = 2;

// Strict decimal readers: the whole text is one number (an optional '-' for the
// signed one, digits only, no spaces or '+'), and it fits 64 bits.
std::optional<std::int64_t> parseInteger(const std::string& text);
std::optional<std::uint64_t> parseUnsigned(const std::string& text);
// A finite decimal number ("1.5", "2e-3"); no NaN, no infinity, no spaces.
std::optional<double> parseReal(const std::string& text);

// A parser whose usage line starts with `name` ("vulmek-levels design").
std::unique_ptr<CLI::App> makeApp(const std::string& name, const std::string& description);
// --version, printing "PROGRAM VERSION" (the project's version).
void addVersion(CLI::App& app, const std::string& program);

// The message for a number that is refused: `--jobs: "0" is not a whole number from 1 to 1024`.
std::string wholeNumberRefused(const std::string& option, const std::string& text, const std::string& lo,
                               const std::string& hi);

// "--jobs" of "-j,--jobs": the name a message gives the option.
std::string longestName(const std::string& names);

// Option `name` ("--jobs" or "-j,--jobs") read into `value` as a whole number in [lo, hi];
// anything else is refused with wholeNumberRefused.
template <class T>
CLI::Option* addNumber(CLI::App& app, const std::string& name, T& value, T lo, T hi,
                       const std::string& help) {
    static_assert(std::is_integral_v<T>);
    const std::string shown = longestName(name);
    CLI::Option* option = app.add_option_function<std::string>(
        name,
        [&value, lo, hi, shown](const std::string& text) {
            bool ok = false;
            if constexpr (std::is_signed_v<T>) {
                const auto v = parseInteger(text);
                ok = v && *v >= lo && *v <= hi;
                if (ok) value = static_cast<T>(*v);
            } else {
                const auto v = parseUnsigned(text);
                ok = v && *v >= lo && *v <= hi;
                if (ok) value = static_cast<T>(*v);
            }
            if (!ok)
                throw CLI::ValidationError(
                    wholeNumberRefused(shown, text, std::to_string(lo), std::to_string(hi)));
        },
        help);
    option->type_name("N");
    return option;
}

// Option `name` read into `value` as a finite number in [lo, hi], or in (lo, hi]
// when `aboveLo` (a scale that must stay positive).
CLI::Option* addReal(CLI::App& app, const std::string& name, double& value, double lo, double hi,
                     bool aboveLo, const std::string& help);

// Parses `args` (the program's or subcommand's name left out). Returns the exit code
// when the program must stop here: 0 once --help or --version is printed on `out`,
// kUsageError once a mistake is named on `err`. Nothing when the program goes on.
std::optional<int> parse(CLI::App& app, std::vector<std::string> args, std::ostream& out, std::ostream& err);
std::optional<int> parse(CLI::App& app, int argc, char** argv, std::ostream& out, std::ostream& err);

// A mistake found once the options are read (two that contradict each other), in
// the same words as the parser's own: "APP: MESSAGE" and the pointer to --help.
int usageError(const CLI::App& app, const std::string& message, std::ostream& err);

}  // namespace vulmek::cli

namespace vulmek::tools {

// Why `path` cannot be read as a level file ("is a directory", "does not exist",
// "is not a regular file"), or nothing when it is a regular file.
std::optional<std::string> unreadableFile(const std::string& path);

}  // namespace vulmek::tools
