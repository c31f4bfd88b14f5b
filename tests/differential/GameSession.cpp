// In-process runner session for the differential test.
#include "GameSession.h"

#include "app/sim/Sim.h"
#include "board/LevelFormat.h"

namespace vulmek::differential {

// Tries sets 1 to 4 in turn and returns the first whose catalogue name matches exactly. 0 means no
// match, and play refuses it before any command reaches the game.
int setOfCatalogue(const std::string& catalogue) {
    for (int set = 1; set <= 4; ++set)
        if (levels::catalogueName(set) == catalogue) return set;
    return 0;
}

// The game writes its output into out_, which is declared before sim_ and so outlives it on
// destruction.
GameSession::GameSession(const std::string& levelsDir) {
    SimOptions options;
    options.dataRoot = VULMEK_SOURCE_DIR;
    options.levelsDir = levelsDir;
    options.echoLog = false;
    sim_ = std::make_unique<Sim>(options, out_);
    sim_->start();
}

// Defined here because the header merely forward-declares Sim, and unique_ptr needs the complete
// type to delete it.
GameSession::~GameSession() = default;

bool GameSession::play(const std::string& catalogue, const std::string& name, std::string& error) {
    const int set = setOfCatalogue(catalogue);
    // The name must start with "Level"; the rest is passed on as it is, so "Level12" in set 2
    // becomes "play 2 12".
    if (set == 0 || name.rfind("Level", 0) != 0) {
        error = "no set for " + catalogue + "/" + name;
        return false;
    }
    int code = 0;
    // Emptied so that the search below sees the output of this command and not that of an earlier
    // one.
    out_.str("");
    if (!sim_->runLine("play " + std::to_string(set) + " " + name.substr(5), error, code)) return false;
    // runLine can succeed although the level was not found, so the printed text is searched as
    // well.
    if (out_.str().find("is not in") != std::string::npos) {
        error = out_.str();
        return false;
    }
    // A tutorial panel holds the board until the player has read its pages.
    for (int page = 0; page < 4; ++page) {
        // The flag is read afresh before each press, and a dump without flags counts as no
        // tutorial. At most four pages are dismissed.
        const auto d = sim_->dump();
        if (!d.contains("flags") || !d["flags"].value("tutoOn", false)) break;
        if (!sim_->runLine("call Oktuto", error, code)) return false;
        sim_->waitSeconds(0.5);
    }
    sim_->waitSeconds(0.5);
    return true;
}

bool GameSession::swipe(int cell, solver::Direction d, double settle, std::string& error) {
    int code = 0;
    if (!sim_->runLine("swipe " + std::to_string(cell) + " " + std::string(solver::directionName(d)), error,
                       code))
        return false;
    sim_->waitSeconds(settle);
    return true;
}

bool GameSession::undo(double settle, std::string& error) {
    int code = 0;
    if (!sim_->runLine("call cancelFonction", error, code)) return false;
    sim_->waitSeconds(settle);
    return true;
}

void GameSession::tap(double settle) {
    std::string error;
    int code = 0;
    // Above the board, where nothing stands: only "a pointer went down" matters.
    sim_->runLine("down 540 1900", error, code);
    sim_->runLine("up 540 1900", error, code);
    sim_->waitSeconds(settle);
}

void GameSession::wait(double seconds) {
    sim_->waitSeconds(seconds);
}

int GameSession::storeInt(const std::string& key) {
    return sim_->engine().store().getInt(key, 0);
}

void GameSession::storeSet(const std::string& key, int value) {
    sim_->engine().store().setInt(key, value);
}

nlohmann::ordered_json GameSession::dump() {
    return sim_->dump();
}

}  // namespace vulmek::differential
