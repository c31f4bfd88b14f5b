// The strict number readers under every numeric option of the three programs.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Options.h"

namespace vulmek::cli {
namespace {

// Only a whole, finite decimal number is a value; anything a reader could take
// half of, wrap round or turn into NaN is refused.
TEST(StrictNumbers, OnlyTheWholeTextAsAFiniteNumber) {
    const struct {
        const char* text;
        std::optional<double> real;
        std::optional<std::uint64_t> whole;
    } cases[] = {
        {"1.5", 1.5, std::nullopt},
        {"2e-3", 2e-3, std::nullopt},
        {"42", 42.0, 42},
        {"0", 0.0, 0},
        {"18446744073709551615", 18446744073709551615.0, UINT64_MAX},
        {"18446744073709551616", 18446744073709551616.0, std::nullopt},
        {"-1", -1.0, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"NaN", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"-infinity", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt},
        {" 1", std::nullopt, std::nullopt},
        {"1 ", std::nullopt, std::nullopt},
        {"12x", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseReal(c.text), c.real) << '"' << c.text << '"';
        EXPECT_EQ(parseUnsigned(c.text), c.whole) << '"' << c.text << '"';
    }
    EXPECT_EQ(parseInteger("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseInteger("9223372036854775808"), std::nullopt);
}

// The bounds are inclusive except where a scale must stay above its low end; a value
// outside them stops the program with exit 2, one inside reaches the variable.
TEST(StrictNumbers, RangesAreKeptAtTheirEdges) {
    const struct {
        std::vector<std::string> args;
        int code;
        double effort;
        unsigned jobs;
    } cases[] = {
        {{"--effort", "2.5", "--jobs", "8"}, -1, 2.5, 8}, {{"--effort", "nan"}, kUsageError, 1.5, 4},
        {{"--effort", "0"}, kUsageError, 1.5, 4},         {{"--effort", "100"}, -1, 100, 4},
        {{"--effort", "100.0001"}, kUsageError, 1.5, 4},  {{"--jobs", "1025"}, kUsageError, 1.5, 4},
        {{"--jobs", "4294967297"}, kUsageError, 1.5, 4},  {{"--jobs=1"}, -1, 1.5, 1},
    };
    for (const auto& c : cases) {
        double effort = 1.5;
        unsigned jobs = 4;
        auto app = makeApp("t", "");
        addReal(*app, "--effort", effort, 0, 100, true, "");
        addNumber(*app, "-j,--jobs", jobs, 1u, 1024u, "");
        std::ostringstream out, err;
        const std::optional<int> code = parse(*app, c.args, out, err);
        EXPECT_EQ(code.value_or(-1), c.code) << c.args[0] << ' ' << c.args.back() << ": " << err.str();
        if (c.code == -1) {
            EXPECT_EQ(effort, c.effort);
            EXPECT_EQ(jobs, c.jobs);
        }
        EXPECT_EQ(out.str(), "");
    }
}

}  // namespace
}  // namespace vulmek::cli
