// Fuzz target: the level-file reader, its validator and its writer. Any text is
// read without throwing; every record that passes the checks is written and read
// back to the same record with no fault; the rules model accepts it. The tutorial
// table reader takes the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "board/LevelFormat.h"
#include "solver/BoardState.h"
#include "solver/Level.h"

namespace lv = vulmek::levels;

namespace {

void fail(const char* what, const std::vector<lv::LevelError>& errors) {
    std::fprintf(stderr, "level round trip: %s\n", what);
    for (const lv::LevelError& e : errors) std::fprintf(stderr, "  %s\n", e.str().c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<lv::LevelError> errors;
    const lv::LevelFile file = lv::parseLevelFile(text, "fuzz.json", errors);
    for (const lv::LevelError& e : errors) (void)e.str();

    if (lv::isCatalogue(file.catalogue)) {
        std::vector<lv::LevelError> again;
        const lv::LevelFile back = lv::parseLevelFile(lv::writeLevelFile(file), "written.json", again);
        if (!again.empty()) fail("the written file has faults", again);
        if (!(back == file)) fail("the written file reads back different", again);
        const bool large = lv::boardColumns(file.catalogue) == 7;
        for (const lv::LevelRecord& r : file.levels) {
            const vulmek::solver::Level level(
                large ? vulmek::solver::BoardSize::Large7x9 : vulmek::solver::BoardSize::Small6x6,
                r.LevelChosen, r.ValueChosen, r.ColorTextChosen, r.ClueChosen);
            if (level.valid()) (void)level.initialState();
        }
    }

    std::vector<lv::LevelError> tutorialErrors;
    (void)lv::parseTutorialFile(text, "fuzz.json", tutorialErrors);
    return 0;
}
