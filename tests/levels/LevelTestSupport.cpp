// Helpers shared by the level tests (see LevelTestSupport.h).
#include "LevelTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vulmek::levels::test {

std::string readLevelData(std::string_view name) {
    // Built from the source directory, so the tests find the data whatever directory they are
    // started in.
    std::string path = std::string(VULMEK_SOURCE_DIR) + "/leveldata/" + std::string(name);
    // Binary mode keeps line endings untouched, which the layout test depends on.
    std::ifstream in(path, std::ios::binary);
    // The function returns a value, so it cannot use ASSERT: after a failed open it goes on and
    // returns an empty text.
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

LevelRecord blankLevel(std::string_view catalogue, std::string_view name) {
    LevelRecord rec;
    rec.name = std::string(name);
    // A name without an expected index gets 0, so records with unknown names can be built for the
    // validator tests.
    rec.index = expectedIndex(catalogue, name).value_or(0);
    rec.titre = std::to_string(rec.index);
    rec.tuto = isTutorialLevel(catalogue, name);
    const auto cells = static_cast<std::size_t>(boardCells(catalogue));
    rec.LevelChosen.assign(cells, 0);
    rec.ValueChosen.assign(cells, 0);
    rec.ColorTextChosen.assign(cells, 0);
    rec.ClueChosen.assign(cells, 0);
    if (rec.tuto) rec.tutotext = LocalText{"en text", "fr text", "de text", "es text"};
    // Later tutorial levels must not have a second page.
    if (rec.tuto && name == "Level1") rec.tutotext1 = LocalText{"en 2", "fr 2", "de 2", "es 2"};
    return rec;
}

LevelFile fileOf(std::string_view catalogue, std::vector<LevelRecord> levels) {
    return LevelFile{std::string(catalogue), std::move(levels)};
}

std::vector<std::string> messages(const std::vector<LevelError>& errors) {
    std::vector<std::string> out;
    for (const auto& e : errors) out.push_back(e.str());
    return out;
}

}  // namespace vulmek::levels::test
