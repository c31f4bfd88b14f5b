// Fuzz target: the level tools' readers, the schedule and the stored solutions.
// Any text is read without throwing, every fault names its file; a solution file
// read without a fault is written and read back to the same solutions, and every
// move line it writes parses back to the same move.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Schedule.h"
#include "Solutions.h"

namespace tl = vulmek::tools;
namespace sv = vulmek::solver;

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "level tools round trip: %s: %s\n", what, detail.c_str());
    std::abort();
}

template <class Error>
void checkNamed(const std::vector<Error>& errors, std::string_view file) {
    for (const Error& e : errors) {
        const std::string text = e.str();
        if (text.find(file) == std::string::npos) fail("a fault does not name its file", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<tl::ScheduleError> scheduleErrors;
    const tl::Schedule schedule = tl::parseSchedule(text, "fuzz-schedule.json", scheduleErrors);
    checkNamed(scheduleErrors, "fuzz-schedule.json");
    for (const tl::ScheduledLevel& level : schedule.levels) (void)schedule.find(level.name);

    std::vector<tl::SolutionError> errors;
    const tl::SolutionFile file = tl::parseSolutions(text, "fuzz-solutions.json", errors);
    checkNamed(errors, "fuzz-solutions.json");
    if (errors.empty()) {
        std::vector<tl::SolutionError> again;
        const tl::SolutionFile back = tl::parseSolutions(tl::writeSolutions(file), "written.json", again);
        if (!again.empty()) fail("the written file has faults", again.front().str());
        if (!(back == file)) fail("the written file reads back different", file.catalogue);
    }
    for (const auto& [name, solution] : file.solutions) {
        for (const sv::Move& move : solution.moves) {
            for (const sv::BoardSize boardSize : {sv::BoardSize::Small6x6, sv::BoardSize::Large7x9}) {
                const auto parsed = tl::parseMoveLine(tl::moveLine(move), boardSize);
                if (parsed && !(*parsed == move))
                    fail("a move line reads back different", tl::moveLine(move));
            }
        }
    }

    // Single move lines, as the replay scripts and the solutions hold them.
    for (const sv::BoardSize boardSize : {sv::BoardSize::Small6x6, sv::BoardSize::Large7x9}) {
        if (const auto move = tl::parseMoveLine(text, boardSize)) {
            const auto again = tl::parseMoveLine(tl::moveLine(*move), boardSize);
            if (!again || !(*again == *move))
                fail("a parsed move line reads back different", tl::moveLine(*move));
        }
    }
    return 0;
}
