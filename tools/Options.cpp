// The shared command-line conventions of the Vulmek programs.
#include "Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace vulmek::cli {

namespace {

// Both signed and unsigned readers come through here, so they refuse the same malformed texts. A
// text such as "12x" parses as 12 but leaves p at the "x", before end, and is refused rather than
// cut short.
template <class T>
std::optional<T> parseWhole(const std::string& text) {
    // from_chars takes no '+', no spaces and no base prefix; the whole text must be used.
    if (text.empty()) return std::nullopt;
    T v{};
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // The two tests catch different faults: ec is set when there is no digit at the start or the
    // number does not fit T, and p stops short of end when something follows the digits.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// Fifteen significant digits in the default notation write a limit the way it was typed: 0.1 comes
// out as "0.1" and 40.0 as "40", with no trailing zeros or binary rounding noise in the message.
std::string shortest(double v) {
    std::ostringstream s;
    s << std::setprecision(15) << v;
    return s.str();
}

// The program's own name for the message: "vulmek-levels design: ...".
std::string fault(const CLI::App& app, const std::string& message) {
    return app.get_name() + ": " + message + "\n" + "Try '" + app.get_name() + " --help' for the options.\n";
}

}  // namespace

std::optional<std::int64_t> parseInteger(const std::string& text) {
    return parseWhole<std::int64_t>(text);
}

std::optional<std::uint64_t> parseUnsigned(const std::string& text) {
    // from_chars for an unsigned type refuses a leading '-', so "-1" never becomes SIZE_MAX.
    return parseWhole<std::uint64_t>(text);
}

std::optional<double> parseReal(const std::string& text) {
    if (text.empty()) return std::nullopt;
    double v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars reads "nan" and "inf" too: a scale or a count is never either.
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string longestName(const std::string& names) {
    std::string best;
    std::stringstream in(names);
    // Splits at the commas, so "-j,--jobs" gives "-j" and "--jobs" and the second wins. The
    // comparison is strict, so the first of two equally long names is kept; an empty list gives an
    // empty name.
    for (std::string n; std::getline(in, n, ',');)
        if (n.size() > best.size()) best = n;
    return best;
}

std::string wholeNumberRefused(const std::string& option, const std::string& text, const std::string& lo,
                               const std::string& hi) {
    return option + ": \"" + text + "\" is not a whole number from " + lo + " to " + hi;
}

CLI::Option* addReal(CLI::App& app, const std::string& name, double& value, double lo, double hi,
                     bool aboveLo, const std::string& help) {
    const std::string shown = longestName(name);
    // The option is taken as text so that parseReal, not CLI11's own conversion, decides what
    // counts as a number. The callback runs during parse, after this function has returned:
    // `shown` is therefore copied, while `value` is held by reference and must outlive the parse.
    CLI::Option* option = app.add_option_function<std::string>(
        name,
        [&value, lo, hi, aboveLo, shown](const std::string& text) {
            const auto v = parseReal(text);
            // With lo = 0 and hi = 5, "0" passes when aboveLo is false and is refused when it is
            // true; "5" passes in both cases. A refused text leaves `value` with its default.
            if (v && (aboveLo ? *v > lo : *v >= lo) && *v <= hi) {
                value = *v;
                return;
            }
            throw CLI::ValidationError(
                shown + ": \"" + text + "\" is not a number " +
                (aboveLo ? "above " + shortest(lo) + " and up to " : "from " + shortest(lo) + " to ") +
                shortest(hi));
        },
        help);
    option->type_name("X");
    return option;
}

std::unique_ptr<CLI::App> makeApp(const std::string& name, const std::string& description) {
    auto app = std::make_unique<CLI::App>(description, name);
    app->set_help_flag("-h,--help", "print this help and exit");
    // Unknown words are collected and named by parse(), in the same words in every program.
    app->allow_extras();
    app->get_formatter()->column_width(26);
    return app;
}

void addVersion(CLI::App& app, const std::string& program) {
#ifdef VULMEK_VERSION
    app.set_version_flag("--version", program + " " + VULMEK_VERSION, "print the version and exit");
#else
    app.set_version_flag("--version", program, "print the version and exit");
#endif
}

int usageError(const CLI::App& app, const std::string& message, std::ostream& err) {
    err << fault(app, message);
    return kUsageError;
}

// Ends in one of three ways: an exit code of 0 after help or version, kUsageError after a mistake,
// or nothing. The specific exceptions must be caught before CLI::ParseError, their base class;
// otherwise a request for help would be reported as a mistake.
std::optional<int> parse(CLI::App& app, std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& v) {
        out << v.what() << '\n';
        return 0;
    } catch (const CLI::ArgumentMismatch& e) {
        // "--out: 1 required FILE missing": the option is named before the colon.
        const std::string what = e.what();
        // Keeps what stands before the colon, so the example above becomes "--out needs a value".
        // A message without a colon is shown whole.
        const auto colon = what.find(':');
        return usageError(app, colon == std::string::npos ? what : what.substr(0, colon) + " needs a value",
                          err);
    } catch (const CLI::ParseError& e) {
        return usageError(app, e.what(), err);
    } catch (const std::exception& e) {
        // Nothing the parser or a value's check throws may end the program unexplained.
        return usageError(app, e.what(), err);
    }
    // Stops at the first leftover word, so one mistake is named at a time. A lone "-" is too short
    // to be an option and is reported as an unexpected argument.
    for (const std::string& extra : app.remaining()) {
        if (extra == "--") continue;
        if (extra.size() > 1 && extra[0] == '-')
            return usageError(app, "unknown option \"" + extra + "\"", err);
        return usageError(app, "unexpected argument \"" + extra + "\"", err);
    }
    return std::nullopt;
}

std::optional<int> parse(CLI::App& app, int argc, char** argv, std::ostream& out, std::ostream& err) {
    // Skips the program's name; the min keeps the start of the range from passing its end when
    // argc is 0.
    return parse(app, std::vector<std::string>(argv + std::min(argc, 1), argv + argc), out, err);
}

}  // namespace vulmek::cli

namespace vulmek::tools {

// The order of the tests matters: a missing path may set ec as well, so not_found is looked at
// first to give the plainer message. The remaining tests rely on a status that was read without
// error.
std::optional<std::string> unreadableFile(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return "does not exist";
    if (ec) return "cannot open (" + ec.message() + ")";
    if (status.type() == std::filesystem::file_type::directory) return "is a directory";
    if (status.type() != std::filesystem::file_type::regular) return "is not a regular file";
    return std::nullopt;
}

}  // namespace vulmek::tools
