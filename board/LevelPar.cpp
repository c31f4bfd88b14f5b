// The par table, read once per engine, and the saved best move counts.
#include "board/LevelPar.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Store.h"

namespace vulmek {

namespace {

// Keeps a par table that is parsed from a resource on the first request and then held in the
// engine's state, and compares it with the player's saved best. levelPar loads the table through
// parseParTable and answers 0 for whatever the table cannot answer. bestMoves reads the store
// under the name bestMovesKey builds, and levelMarks turns best and par into two marks.
constexpr const char* kParPath = "leveldata/par/Par.json";

struct ParState {
    // Set before the load is tried, so it means tried, not succeeded: a missing or faulty file is
    // not read again.
    bool read = false;
    ParTable table;
};

// The catalogue of each set, in set order.
constexpr std::string_view kSetCatalogue[4] = {"LevelBuild", "LevelBuildHard", "LevelBuild2nd",
                                               "LevelBuildHard2nd"};

}  // namespace

bool parseParTable(std::string_view text, ParTable& out, std::string& error) {
    out = {};
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (size_t s = 0; s < 4; ++s) {
        const std::string name(kSetCatalogue[s]);
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_array()) {
            error = "\"" + name + "\": missing, or not a list of move counts";
            out = {};
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& v = (*it)[i];
            // The integer test comes first, so 12 passes while 12.0 and "12" are refused before a
            // value is taken.
            if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > 100000) {
                error = "\"" + name + "\"[" + std::to_string(i) + "] (Level" + std::to_string(i + 1) +
                        "): " + v.dump() + " is not a move count (1 to 100000)";
                // Lists already filled go too, so a caller gets four whole lists or none.
                out = {};
                return false;
            }
            out.sets[s].push_back(v.get<int32_t>());
        }
    }
    return true;
}

int32_t levelPar(eng::Engine& engine, int set, int level) {
    ParState& st = engine.state<ParState>();
    if (!st.read) {
        st.read = true;
        std::string error;
        const auto text = engine.platform().readResource(kParPath);
        if (!text)
            error = "the file is missing";
        else
            parseParTable(*text, st.table, error);
        if (!error.empty()) {
            // A table without its file is the game's log's (a set of levels from elsewhere has no
            // par); a table that does not read is also said on stderr.
            const std::string line = std::string(kParPath) + ": " + error + "; no level shows its par star";
            engine.log(line);
            if (text) engine.toStderrOnce(std::string(kParPath), "vulmek: " + line);
        }
    }
    if (set < 1 || set > 4 || level < 1) return 0;
    const auto& list = st.table.sets[set - 1];
    return static_cast<size_t>(level) <= list.size() ? list[static_cast<size_t>(level - 1)] : 0;
}

std::string bestMovesKey(int set, int level) {
    // Set 2, level 11 gives "bestMoves210"; sets 1 to 4 take one digit, so no two levels share a
    // key.
    return "bestMoves" + std::to_string(set) + std::to_string(level - 1);
}

int32_t bestMoves(const eng::SettingsStore& store, int set, int level) {
    const int32_t best = store.getInt(bestMovesKey(set, level), 0);
    return best > 0 ? best : 0;
}

LevelMarks levelMarks(int32_t best, int32_t par, bool wonBefore) {
    LevelMarks m;
    m.solved = wonBefore || best > 0;
    // Best 7 with par 7 earns the mark; par 0 means no par, so it earns none.
    m.par = best > 0 && par > 0 && best <= par;
    return m;
}

}  // namespace vulmek
