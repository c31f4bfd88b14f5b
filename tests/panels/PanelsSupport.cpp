// In-process game runs and board snapshots for the panels tests.
#include "PanelsSupport.h"

#include <cmath>
#include <sstream>

#include "LevelsTool.h"
#include "board/ElementState.h"
#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace panels {

namespace {

// Paths are built from the source directory, so a run does not depend on the directory it is
// started in. An empty levelsDir is passed on empty instead of turning into the source directory
// itself.
vulmek::SimOptions options(const std::string& levelsDir, const std::string& lang) {
    vulmek::SimOptions o;
    o.dataRoot = VULMEK_SOURCE_DIR;
    o.levelsDir = levelsDir.empty() ? std::string() : std::string(VULMEK_SOURCE_DIR) + "/" + levelsDir;
    o.language = lang;
    o.echoLog = false;
    return o;
}

// The colour of the text or of the body, or an empty string when the element has no such part, so
// elements lacking a part can still be compared.
std::string hex(const eng::Element& e, bool text) {
    if (text) return e.text ? e.text->color.hex8() : "";
    return e.body ? e.body->color.hex8() : "";
}

// Absolute tolerance for positions and scales: 1.0005 matches 1, 1.002 does not.
bool near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

}  // namespace

// sim is handed out while it is being built, so out must be declared ahead of sim in the class.
// The game is started here, and a GameRun takes lines at once.
GameRun::GameRun(const std::string& levelsDir, const std::string& lang) : sim(options(levelsDir, lang), out) {
    sim.start();
}

// A line that fails marks the test as failed but does not stop it. Callers that cannot go on
// without the line wrap the call in ASSERT_TRUE.
bool GameRun::run(const std::string& line) {
    std::string error;
    int code = 0;
    const bool ok = sim.runLine(line, error, code);
    EXPECT_TRUE(ok) << line << ": " << error;
    return ok;
}

namespace {

// The values follow the order of ElementShot's fields. contact is false both for an element
// without a contact area and for one whose area is disabled. The layout number is the caller's
// running index; differences() does not compare it.
ElementShot shotOf(int layout, const eng::Element& e) {
    return {layout,
            e.localPosition.x,
            e.localPosition.y,
            e.localScale.x,
            vulmek::labelOf(e),
            hex(e, false),
            hex(e, true),
            e.contact && e.contact->enabled};
}

// Adds what differs in the look both kinds share; false when the element is
// absent from one of the shots or from both (nothing more to compare).
bool sameLook(const char* kind, size_t i, const ElementShot& a, const ElementShot& b, bool scale,
              std::ostringstream& d) {
    // An element counts as present when its x scale is above 0. With 1 expected and 0 found, the
    // report reads "present 0, expected 1" and nothing else is compared.
    const bool presentA = a.sx > 0, presentB = b.sx > 0;
    if (presentA != presentB) {
        d << kind << " " << i << " present " << presentB << ", expected " << presentA << "\n";
        return false;
    }
    if (!presentA) return false;
    if (!near(a.x, b.x) || !near(a.y, b.y))
        d << kind << " " << i << " at (" << b.x << "," << b.y << "), expected (" << a.x << "," << a.y
          << ")\n";
    // Asked for tiles only; a circle's scale just decides whether it is present.
    if (scale && !near(a.sx, b.sx))
        d << kind << " " << i << " scale " << b.sx << ", expected " << a.sx << "\n";
    if (a.label != b.label)
        d << kind << " " << i << " label \"" << b.label << "\", expected \"" << a.label << "\"\n";
    if (a.body != b.body) d << kind << " " << i << " body " << b.body << ", expected " << a.body << "\n";
    if (a.text != b.text)
        d << kind << " " << i << " text colour " << b.text << ", expected " << a.text << "\n";
    // True means that both are present, not that they are equal: differences may have been written
    // above.
    return true;
}

}  // namespace

BoardShot snapshot(eng::Engine& engine) {
    BoardShot s;
    vulmek::PlayController* gm = vulmek::PlayController::current(engine);
    // Without a current controller the shot keeps its empty lists, which differences() reports as
    // another board size when compared with a real board.
    if (!gm) return s;
    s.numberCircle = gm->numberCircle();
    int n = 0;
    for (eng::Element* e : gm->tiles()) {
        // May be null, hence the test before each flag below; a tile without the script gets false
        // flags and numberPosition -1.
        const vulmek::CaseScript* t = vulmek::tileOf(e);
        TileShot ts{shotOf(n++, *e),           e->body ? e->body->picture : "",
                    t && t->onIncreasing,      t && t->onEqual,
                    t && t->isInvincible,      t && t->isColor,
                    t ? t->numberPosition : -1};
        // Only a present tile's place and contact area matter.
        if (ts.sx <= 0) ts.contact = false, ts.numberPosition = -1;
        s.tiles.push_back(std::move(ts));
    }
    n = 0;
    for (eng::Element* e : gm->circles()) {
        const vulmek::CircleScript* c = vulmek::circleOf(e);
        CircleShot cs{shotOf(n++, *e), c ? c->numToAdd : 0};
        // Clears what an absent circle may still carry, so that it does not count as a difference.
        // Its place, scale and label are kept.
        if (cs.sx <= 0) cs.contact = false, cs.body = cs.text = "", cs.amount = 0;
        s.circles.push_back(std::move(cs));
    }
    return s;
}

// Takes the expected shot first, as the messages are worded that way round. An empty result means
// that no difference was found.
std::string differences(const BoardShot& want, const BoardShot& got) {
    std::ostringstream d;
    if (want.numberCircle != got.numberCircle)
        d << "numberCircle " << got.numberCircle << ", expected " << want.numberCircle << "\n";
    // Both loops below use one index for the two shots, so unequal sizes must end the comparison
    // here.
    if (want.tiles.size() != got.tiles.size() || want.circles.size() != got.circles.size())
        return "board size differs\n";
    for (size_t i = 0; i < want.tiles.size(); ++i) {
        const TileShot &a = want.tiles[i], &b = got.tiles[i];
        if (!sameLook("tile", i, a, b, true, d)) continue;
        if (a.picture != b.picture)
            d << "tile " << i << " picture " << b.picture << ", expected " << a.picture << "\n";
        if (a.onIncreasing != b.onIncreasing || a.onEqual != b.onEqual)
            d << "tile " << i << " modes (" << b.onIncreasing << b.onEqual << "), expected ("
              << a.onIncreasing << a.onEqual << ")\n";
        // For a plain flag the found value is enough, since the expected one is its opposite.
        if (a.isInvincible != b.isInvincible) d << "tile " << i << " universal " << b.isInvincible << "\n";
        if (a.isColor != b.isColor) d << "tile " << i << " isColor " << b.isColor << "\n";
        if (a.contact != b.contact) d << "tile " << i << " contact " << b.contact << "\n";
        if (a.numberPosition != b.numberPosition)
            d << "tile " << i << " numberPosition " << b.numberPosition << ", expected " << a.numberPosition
              << "\n";
    }
    for (size_t i = 0; i < want.circles.size(); ++i) {
        const CircleShot &a = want.circles[i], &b = got.circles[i];
        if (!sameLook("circle", i, a, b, false, d)) continue;
        if (a.contact != b.contact) d << "circle " << i << " contact " << b.contact << "\n";
        if (a.amount != b.amount)
            d << "circle " << i << " amount " << b.amount << ", expected " << a.amount << "\n";
    }
    return d.str();
}

// Runs the solve command in-process and returns its output lines, leaving out empty ones and those
// starting with '#'. A non-zero return code gives an empty list and the tool's error text is
// dropped, so callers should check for an empty result before playing the lines.
std::vector<std::string> solution(const std::string& file, const std::string& level, unsigned maxStates) {
    std::ostringstream out, err;
    vulmek::tools::LevelsTool tool(out, err);
    const int rc = tool.run({"solve", "--max-states", std::to_string(maxStates), file, level});
    std::vector<std::string> lines;
    if (rc != 0) return lines;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);)
        if (!l.empty() && l[0] != '#') lines.push_back(l);
    return lines;
}

}  // namespace panels
