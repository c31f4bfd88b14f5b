// Reading, writing and replaying stored solutions.
#include "Solutions.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "JsonText.h"
#include "MoveRules.h"
#include "engine/JsonNesting.h"

namespace vulmek::tools {

namespace lv = vulmek::levels;
using json = nlohmann::json;
using solver::Direction;
using solver::Move;

namespace {

solver::BoardSize sizeOf(std::string_view catalogue) {
    return lv::boardColumns(catalogue) == 7 ? solver::BoardSize::Large7x9 : solver::BoardSize::Small6x6;
}

}  // namespace

std::string SolutionError::str() const {
    std::string s = file + ":";
    if (!level.empty()) s += " level \"" + level + "\":";
    if (!field.empty()) s += " field \"" + field + "\":";
    return s + " " + message;
}

std::string moveLine(const Move& m) {
    return "swipe " + std::to_string(int(m.cell)) + " " + std::string(solver::directionName(m.direction));
}

std::optional<Move> parseMoveLine(std::string_view line, solver::BoardSize size) {
    std::istringstream in{std::string(line)};
    std::string word, cellText, dir, extra;
    if (!(in >> word >> cellText >> dir) || (in >> extra) || word != "swipe") return std::nullopt;
    int cell = -1;
    const auto [end, ec] = std::from_chars(cellText.data(), cellText.data() + cellText.size(), cell);
    if (ec != std::errc() || end != cellText.data() + cellText.size() || cell < 0 ||
        cell >= solver::cellCount(size))
        return std::nullopt;
    for (Direction d : solver::kDirections)
        if (solver::directionName(d) == dir) return Move{static_cast<std::uint8_t>(cell), d};
    return std::nullopt;
}

SolutionFile parseSolutions(std::string_view text, std::string_view fileName,
                            std::vector<SolutionError>& errors) {
    const std::string file(fileName);
    auto fault = [&](const std::string& level, const std::string& field, const std::string& message) {
        errors.push_back({file, level, field, message});
    };
    SolutionFile out;
    JsonFault bad;
    std::optional<json> parsed = parseBoundedJson(text, bad);
    if (!parsed) {
        fault("", bad.field, bad.message);
        return out;
    }
    json doc = std::move(*parsed);
    if (!doc.is_object()) {
        fault("", "", "expected an object with \"catalogue\" and \"solutions\", found " + jsonTypeName(doc));
        return out;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "catalogue" && key != "solutions") fault("", key, "unknown key");
    if (!doc.contains("catalogue") || !doc["catalogue"].is_string() ||
        !lv::isCatalogue(doc["catalogue"].get<std::string>())) {
        fault("", "catalogue",
              doc.contains("catalogue") ? "not a catalogue name: " + eng::jsonPreview(doc["catalogue"])
                                        : "missing");
        return out;
    }
    out.catalogue = doc["catalogue"].get<std::string>();
    if (!doc.contains("solutions") || !doc["solutions"].is_object()) {
        fault("", "solutions",
              doc.contains("solutions")
                  ? "expected an object by level name, found " + jsonTypeName(doc["solutions"])
                  : "missing");
        return out;
    }
    const std::vector<std::string> names = lv::levelNames(out.catalogue);
    const solver::BoardSize size = sizeOf(out.catalogue);
    for (const auto& [name, entry] : doc["solutions"].items()) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            fault(name, "", "no such level in " + out.catalogue);
            continue;
        }
        if (!entry.is_object()) {
            fault(name, "", "expected an object with \"length\" and \"moves\", found " + jsonTypeName(entry));
            continue;
        }
        bool good = true;
        for (const auto& [key, value] : entry.items())
            if (key != "length" && key != "moves") fault(name, key, "unknown key"), good = false;
        StoredSolution s;
        if (!entry.contains("length") || !entry["length"].is_number_integer() ||
            entry["length"].get<long long>() < 1) {
            fault(name, "length",
                  entry.contains("length")
                      ? "expected a positive whole number, found " + eng::jsonPreview(entry["length"])
                      : "missing");
            good = false;
        } else {
            s.length = static_cast<int>(entry["length"].get<long long>());
        }
        if (!entry.contains("moves") || !entry["moves"].is_array()) {
            fault(name, "moves",
                  entry.contains("moves")
                      ? "expected an array of runner lines, found " + jsonTypeName(entry["moves"])
                      : "missing");
            continue;
        }
        const json& moves = entry["moves"];
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const auto m =
                moves[i].is_string() ? parseMoveLine(moves[i].get<std::string>(), size) : std::nullopt;
            if (!m) {
                fault(name, "moves",
                      "move " + std::to_string(i + 1) + ": " + eng::jsonPreview(moves[i]) +
                          " is not \"swipe CELL left|right|up|down\"" + " with a cell of the " +
                          std::to_string(solver::columns(size)) + " x " + std::to_string(solver::rows(size)) +
                          " board");
                good = false;
                continue;
            }
            s.moves.push_back(*m);
        }
        if (good && s.length != static_cast<int>(s.moves.size())) {
            fault(name, "length",
                  "says " + std::to_string(s.length) + " moves, the list holds " +
                      std::to_string(s.moves.size()));
            good = false;
        }
        if (good) out.solutions.emplace(name, std::move(s));
    }
    return out;
}

std::string writeSolutions(const SolutionFile& file) {
    std::string out = "{ \"catalogue\": " + json(file.catalogue).dump() + ",\n  \"solutions\": {";
    bool first = true;
    auto write = [&](const std::string& name, const StoredSolution& s) {
        json moves = json::array();
        for (const Move& m : s.moves) moves.push_back(moveLine(m));
        out += first ? "\n" : ",\n";
        first = false;
        out += "    " + json(name).dump() + ": {\"length\": " + std::to_string(s.length) +
               ", \"moves\": " + moves.dump() + "}";
    };
    std::set<std::string> written;
    for (const std::string& name : lv::levelNames(file.catalogue))
        if (auto it = file.solutions.find(name); it != file.solutions.end())
            write(name, it->second), written.insert(name);
    for (const auto& [name, s] : file.solutions)
        if (!written.count(name)) write(name, s);
    out += first ? "} }\n" : "\n  } }\n";
    return out;
}

solver::Level modelLevel(std::string_view catalogue, const lv::LevelRecord& r) {
    return solver::Level(sizeOf(catalogue), r.LevelChosen, r.ValueChosen, r.ColorTextChosen, r.ClueChosen);
}

std::string ModelReplay::why() const {
    if (won) return "wins";
    if (refusedAt >= 0) return "move " + std::to_string(refusedAt + 1) + " moves no tile";
    return "some circles are left after the last move";
}

ModelReplay replayInModel(const solver::Level& level, const std::vector<Move>& moves) {
    ModelReplay out;
    const solver::MoveRules rules(level);
    solver::BoardState s = level.initialState();
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const solver::MoveResult r = rules.swipe(s, moves[i].cell, moves[i].direction);
        if (!r.moved()) {
            out.refusedAt = static_cast<int>(i);
            return out;
        }
        out.teleports.push_back(r.teleported);
        s = r.next;
        if (out.wonAfter < 0 && s.won(level)) out.wonAfter = static_cast<int>(i) + 1;
    }
    out.won = s.won(level);
    return out;
}

std::vector<std::string> checkSolutions(const lv::LevelFile& file, const SolutionFile& solutions) {
    std::vector<std::string> out;
    if (solutions.catalogue != file.catalogue) {
        out.push_back("the solutions are of " + solutions.catalogue + ", the levels of " + file.catalogue);
        return out;
    }
    std::set<std::string> names;
    for (const lv::LevelRecord& r : file.levels) {
        names.insert(r.name);
        auto it = solutions.solutions.find(r.name);
        if (it == solutions.solutions.end()) {
            out.push_back(r.name + ": no stored solution");
            continue;
        }
        const StoredSolution& s = it->second;
        const ModelReplay replay = replayInModel(modelLevel(file.catalogue, r), s.moves);
        if (!replay.won)
            out.push_back(r.name + ": the stored solution does not win: " + replay.why());
        else if (replay.wonAfter != static_cast<int>(s.moves.size()))
            out.push_back(r.name + ": the stored solution wins after " + std::to_string(replay.wonAfter) +
                          " of its " + std::to_string(s.moves.size()) + " moves");
    }
    for (const auto& [name, s] : solutions.solutions)
        if (!names.count(name))
            out.push_back(name + ": a stored solution for a level the catalogue file does not hold");
    return out;
}

std::string replayScript(const lv::LevelFile& file, const SolutionFile& solutions) {
    std::ostringstream out;
    const int set = lv::setNumber(file.catalogue);
    out << "# Every level of " << file.catalogue
        << " played with its stored solution through the real input path.\n"
        << "# Written by vulmek-levels replay; do not edit.\n";
    for (const lv::LevelRecord& r : file.levels) {
        auto it = solutions.solutions.find(r.name);
        if (it == solutions.solutions.end()) continue;
        const ModelReplay model = replayInModel(modelLevel(file.catalogue, r), it->second.moves);
        out << "\n# " << file.catalogue << ' ' << r.name << ": " << it->second.moves.size() << " moves\n"
            << "play " << set << ' ' << r.name.substr(5) << '\n'
            << "expect catalogue.selected " << r.name << '\n';
        if (r.tuto) {
            // Some tutorials have a second page; a second call on a closed panel does nothing.
            out << "call Oktuto\ncall Oktuto\nwait 0.5\nexpect flags.tutoOn false\n";
        }
        for (std::size_t i = 0; i < it->second.moves.size(); ++i) {
            out << moveLine(it->second.moves[i]) << "\nwait 1\n";
            if (i < model.teleports.size() && model.teleports[i]) out << "wait 1\n";
        }
        out << "wait 1.5\n"
            << "expect numberCircle 0\n"
            << "expect levelIsend true\n"
            << "expect panels.win true\n";
    }
    return out.str();
}

}  // namespace vulmek::tools
