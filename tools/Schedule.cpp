// Reading and checking the design schedule of a level set.
#include "Schedule.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "JsonText.h"
#include "LevelFormat.h"
#include "Progression.h"
#include "engine/JsonNesting.h"

namespace vulmek::tools {

namespace lv = vulmek::levels;
using json = nlohmann::json;
using solver::ElementKind;

namespace {

struct RoleEntry {
    ScheduleRole role;
    std::string_view name;
};
// Both lookups, roleName and roleFromName, scan this one table, so a new ScheduleRole needs a row
// here. Without one its name comes out as "?" and a schedule file can't ask for it. The list of
// roles in parseSchedule's "unknown role" message is written out by hand and has to follow.
constexpr RoleEntry kRoles[] = {
    {ScheduleRole::Sample, "sample"},     {ScheduleRole::Tutorial, "tutorial"},
    {ScheduleRole::Practice, "practice"}, {ScheduleRole::Block, "block"},
    {ScheduleRole::Finale, "finale"},     {ScheduleRole::Extra, "extra"},
    {ScheduleRole::Old, "old"},
};

// A key outside this set is a fault and costs the entry its place in the result, so a misspelt
// optional key such as "spkie" can't pass silently. A new field has to be added here as well as
// read in parseSchedule.
const std::set<std::string, std::less<>> kLevelKeys = {"name",    "role",   "require", "allow", "tiles",
                                                       "circles", "length", "t",       "score", "seed",
                                                       "spike",   "decoy",  "of"};

// A whole number written as a float counts too: 12.0 passes, 12.5 does not. The 1e15 bound applies
// to floats only and keeps them where a double still holds each integer exactly. Values stored as
// integers pass at full 64-bit size, which seeds rely on.
bool isInteger(const json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) return true;
    return v.is_number_float() && std::isfinite(v.get<double>()) &&
           v.get<double>() == std::floor(v.get<double>()) && std::fabs(v.get<double>()) < 1e15;
}

// Collects the faults of one file and reads the field shapes that several keys share. Each reading
// method either returns a complete value or reports at least one fault and returns nullopt, so the
// caller can go on to the next field and gather the remaining faults in the same run.
class Reader {
  public:
    Reader(std::string_view file, std::vector<ScheduleError>& errors) : file_(file), errors_(errors) {}

    // Every fault goes through here so that the counter stays in step with the list. level and
    // field may be empty when a fault belongs to the whole file or the whole entry.
    void fault(const std::string& level, const std::string& field, const std::string& message) {
        errors_.push_back({file_, level, field, message});
        ++faults_;
    }
    // Counts this reader's own faults, whatever errors already held when the reader was made.
    // parseSchedule compares the count before and after an entry to learn whether the entry is
    // clean.
    int faults() const { return faults_; }

    // Reads an array of kind names in the order given. An empty array is valid, but a missing key
    // is a fault: the designer has to say that a level needs or allows nothing.
    std::optional<std::vector<ElementKind>> kinds(const json& o, const std::string& level,
                                                  const char* field) {
        if (!o.contains(field)) {
            fault(level, field, "missing (an array of kind names, possibly empty)");
            return std::nullopt;
        }
        const json& v = o.at(field);
        if (!v.is_array()) {
            fault(level, field, "expected an array of kind names, found " + jsonTypeName(v));
            return std::nullopt;
        }
        std::vector<ElementKind> out;
        // A bad entry clears this flag instead of returning, so one pass reports all the bad names
        // of the array. The list is then dropped whole, since a partial one would mislead the
        // later checks.
        bool good = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const json& e = v[i];
            if (!e.is_string()) {
                fault(level, field,
                      "entry " + std::to_string(i) + ": expected a kind name, found " + jsonTypeName(e));
                good = false;
                continue;
            }
            const auto kind = solver::elementKindFromName(e.get<std::string>());
            if (!kind) {
                std::string known;
                for (const std::string& n : solver::elementKindNames())
                    known += (known.empty() ? "" : ", ") + n;
                fault(level, field, "unknown kind \"" + e.get<std::string>() + "\" (kinds: " + known + ")");
                good = false;
                continue;
            }
            // Compared as kinds, after the name lookup, against the entries accepted so far; the
            // second mention is the one reported.
            if (std::find(out.begin(), out.end(), *kind) != out.end()) {
                fault(level, field, "\"" + e.get<std::string>() + "\" is listed twice");
                good = false;
                continue;
            }
            out.push_back(*kind);
        }
        if (!good) return std::nullopt;
        return out;
    }

    // Reads a band whose two ends, both inclusive, must lie in lowest..highest. With 1..9, [2, 5]
    // is read, [0, 5] and [2, 12] are outside, and [5, 2] is in range but reversed.
    std::optional<IntBand> intBand(const json& o, const std::string& level, const char* field, int lowest,
                                   int highest) {
        if (!o.contains(field)) {
            fault(level, field, "missing (a band [min, max])");
            return std::nullopt;
        }
        const json& v = o.at(field);
        if (!v.is_array() || v.size() != 2 || !isInteger(v[0]) || !isInteger(v[1])) {
            fault(level, field, "expected a band of two integers [min, max], found " + shortText(v));
            return std::nullopt;
        }
        // The ends are compared as doubles and narrowed to int only after the checks. A number
        // such as 5000000000 is thus refused as out of range before a cast could overflow.
        const double a = v[0].get<double>(), b = v[1].get<double>();
        if (a < lowest || b > highest) {
            fault(level, field,
                  "band " + shortText(v) + " is outside " + std::to_string(lowest) + ".." +
                      std::to_string(highest));
            return std::nullopt;
        }
        // This also completes the range check: only min was held against lowest and only max
        // against highest, so min <= max is what puts both ends inside.
        if (a > b) {
            fault(level, field, "band " + shortText(v) + ": min is above max");
            return std::nullopt;
        }
        return IntBand{static_cast<int>(a), static_cast<int>(b)};
    }

    // Same steps as intBand, for fractions within a fixed 0..1. Integers are accepted as ends, so
    // [0, 1] is valid.
    std::optional<RealBand> realBand(const json& o, const std::string& level, const char* field) {
        if (!o.contains(field)) {
            fault(level, field, "missing (a band [min, max] inside 0..1)");
            return std::nullopt;
        }
        const json& v = o.at(field);
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            fault(level, field, "expected a band of two numbers [min, max], found " + shortText(v));
            return std::nullopt;
        }
        const double a = v[0].get<double>(), b = v[1].get<double>();
        // Only the outer side of each end is tested here. [1.5, 0.8] gets past this line and is
        // caught by the min-above-max check below.
        if (!(a >= 0 && b <= 1)) {
            fault(level, field, "band " + shortText(v) + " is outside 0..1");
            return std::nullopt;
        }
        if (a > b) {
            fault(level, field, "band " + shortText(v) + ": min is above max");
            return std::nullopt;
        }
        return RealBand{a, b};
    }

    // Quotes a value in a message at 40 bytes at most: a longer dump keeps its first 37 and gets
    // three dots. Without the cut, a large array put where a band belongs would fill the report.
    static std::string shortText(const json& v) {
        std::string s = v.dump();
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return s;
    }

  private:
    std::string file_;
    std::vector<ScheduleError>& errors_;
    int faults_ = 0;
};

bool has(const std::vector<ElementKind>& kinds, ElementKind k) {
    return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

// The bounds a schedule may ask for on each board: more tiles or circles than half
// the cells, or a length a player would never finish, are typing mistakes.
struct Limits {
    int tiles, circles, length;
};
// Tiles and circles may each take a quarter of the cells, together half the board. The division
// drops the remainder: 36 cells give 9 and 9, 63 cells give 15 and 15. The length limit is the
// same for both boards.
Limits limitsOf(std::string_view catalogue) {
    const int cells = lv::boardCells(catalogue);
    return {cells / 4, cells / 4, 120};
}

// Checks one parsed entry against the rules of its catalogue.
void checkRules(Reader& r, std::string_view catalogue, const ScheduledLevel& s) {
    const std::string cat(catalogue);
    const bool sample = isSampleLevel(catalogue, s.name);
    if (sample && s.role != ScheduleRole::Sample)
        r.fault(s.name, "role", "this level is a hand-made sample kept exactly: its role must be \"sample\"");
    if (!sample && s.role == ScheduleRole::Sample)
        r.fault(s.name, "role",
                "\"sample\" is for the hand-made levels only; " + s.name + " of " + cat + " is not one");
    // The suffix alone makes a level an old variant. "Level92old" is one, and cutting its last
    // three characters gives "Level92", the value its "of" must hold.
    const bool old = s.name.size() > 3 && s.name.substr(s.name.size() - 3) == "old";
    const int number = progressionNumber(s.name).value_or(0);
    // Level100 still belongs to the regular run; extras begin at 101. Old variants are left out so
    // that a level is not held to both roles.
    const bool extra = !old && number > 100;
    // Comparing the two truth values catches both mistakes at once: an old variant with another
    // role, and the role "old" on a level that isn't one. The "extra" and "tutorial" checks work
    // the same way.
    if (old != (s.role == ScheduleRole::Old))
        r.fault(s.name, "role",
                old ? "an old variant must have the role \"old\""
                    : "the role \"old\" is for the old variants (LevelNold) only");
    if (extra != (s.role == ScheduleRole::Extra))
        r.fault(s.name, "role",
                extra ? "Level101...Level104 must have the role \"extra\""
                      : "the role \"extra\" is for Level101...Level104 only");
    // Samples are skipped because their role is already fixed as "sample". A sample standing at a
    // tutorial's place would otherwise face two rules that can't both hold.
    if (!sample && lv::isTutorialLevel(catalogue, s.name) != (s.role == ScheduleRole::Tutorial))
        r.fault(s.name, "role",
                s.role == ScheduleRole::Tutorial
                    ? "not a tutorial level of " + cat + ": the role \"tutorial\" is refused"
                    : "a tutorial level of " + cat + ": its role must be \"tutorial\"");
    // "of" is demanded of old variants and refused elsewhere. A missing "of" arrives here as an
    // empty string and is reported as not matching the expected name.
    if (old) {
        const std::string expected = s.name.substr(0, s.name.size() - 3);
        if (s.of != expected)
            r.fault(s.name, "of",
                    "an old variant names its level: expected \"" + expected + "\", found \"" + s.of + "\"");
    } else if (!s.of.empty()) {
        r.fault(s.name, "of", "only old variants name the level they are a version of");
    }
    // A kind is learnt on small boards: a tutorial and the practice levels after it stay
    // short (Level100, which closes its set, aside).
    if ((s.role == ScheduleRole::Tutorial || s.role == ScheduleRole::Practice) && number < 100 &&
        s.length.max > kMostOpeningLength)
        r.fault(s.name, "length",
                "a " + std::string(roleName(s.role)) + " level stays small: its band ends at " +
                    std::to_string(s.length.max) + ", above " + std::to_string(kMostOpeningLength) +
                    " moves");
    if (s.decoy && s.role != ScheduleRole::Block)
        r.fault(s.name, "decoy", "a decoy is allowed on block levels only (past the middle of their block)");

    // The progression: a kind never before its first level, and never one the set has not.
    for (ElementKind k : s.allow) {
        // An empty result means the catalogue has no such kind at all; otherwise it is the number
        // of the level that brings the kind in. A kind first seen at 66 is refused at Level65 and
        // accepted from Level66 on.
        const auto first = firstAppearance(catalogue, k);
        if (!first)
            r.fault(s.name, "allow", "\"" + kindName(k) + "\" is not used by " + cat);
        else if (*first > number)
            r.fault(s.name, "allow",
                    "\"" + kindName(k) + "\" is not allowed before level " + std::to_string(*first) + " of " +
                        cat);
    }
    // Since require has to lie within allow, the progression check above covers required kinds too
    // and isn't repeated for them.
    for (ElementKind k : s.require)
        if (!has(s.allow, k))
            r.fault(s.name, "require", "\"" + kindName(k) + "\" is required but not in allow");
    // A kind arriving at this level must be on it.
    if (!old && number <= 100)
        for (ElementKind k : kindsIntroducedAt(catalogue, number))
            if (!has(s.require, k))
                r.fault(s.name, "require",
                        "\"" + kindName(k) + "\" first appears at " + s.name + " of " + cat +
                            " and must be required");
}

}  // namespace

// The view points at a string literal in kRoles, so it stays valid for the whole run.
std::string_view roleName(ScheduleRole role) {
    for (const RoleEntry& e : kRoles)
        if (e.role == role) return e.name;
    return "?";
}

// The match is exact, case included: "Block" is not a role.
std::optional<ScheduleRole> roleFromName(std::string_view name) {
    for (const RoleEntry& e : kRoles)
        if (e.name == name) return e.role;
    return std::nullopt;
}

// Parts that are empty are left out. A fault of the whole file reads as the file name, a colon and
// the message.
std::string ScheduleError::str() const {
    std::string s = file + ":";
    if (!level.empty()) s += " level \"" + level + "\":";
    if (!field.empty()) s += " field \"" + field + "\":";
    return s + " " + message;
}

// Exact match, by linear search. The pointer leads into levels, so adding or removing entries, or
// destroying the schedule, can leave it dangling. Null means the level isn't in the schedule,
// which is also the case for an entry parseSchedule rejected.
const ScheduledLevel* Schedule::find(std::string_view name) const {
    for (const ScheduledLevel& l : levels)
        if (l.name == name) return &l;
    return nullptr;
}

// 57 finds "Level57" but not "Level57old", so old variants stay out of the neighbour and block
// checks built on this.
const ScheduledLevel* Schedule::numbered(int n) const {
    return find("Level" + std::to_string(n));
}

// The pointers lead into the given schedule, which must outlive the result and keep its levels
// unchanged. Gaps are tolerated: a level missing from the schedule simply gives no pair.
std::vector<std::pair<const ScheduledLevel*, const ScheduledLevel*>> risingPairs(const Schedule& schedule) {
    std::vector<std::pair<const ScheduledLevel*, const ScheduledLevel*>> pairs;
    // Only a spike with the role Block is stepped over. A finale marked as a spike remains the end
    // of its block and is paired like another finale.
    auto blockSpike = [](const ScheduledLevel* l) { return l && l->role == ScheduleRole::Block && l->spike; };
    for (int n = 1; n < 100; ++n) {
        const ScheduledLevel* l = schedule.numbered(n);
        // A spike doesn't start a pair, because the level after it is meant to be easier. With
        // block levels 20, 21 and 22 where 21 is a spike, 20 is paired with 22, and 21 is in no
        // pair.
        if (!l || l->role != ScheduleRole::Block || l->spike) continue;
        const ScheduledLevel* next = schedule.numbered(n + 1);
        if (blockSpike(next)) next = schedule.numbered(n + 2);
        // A block level followed by a tutorial or practice level gives no pair, so the target may
        // fall again where new material begins.
        if (next && (next->role == ScheduleRole::Block || next->role == ScheduleRole::Finale))
            pairs.emplace_back(l, next);
    }
    return pairs;
}

// Looks up the pair, not the name alone: Level11 is a sample in LevelBuild but not in
// LevelBuildHard. The set holds views of string literals, so keeping it static leaves nothing
// dangling.
bool isSampleLevel(std::string_view catalogue, std::string_view name) {
    static const std::set<std::pair<std::string_view, std::string_view>> samples = {
        {"LevelBuild", "Level1"},         {"LevelBuild", "Level2"},         {"LevelBuild", "Level11"},
        {"LevelBuildHard", "Level1"},     {"LevelBuildHard", "Level3"},     {"LevelBuild2nd", "Level1"},
        {"LevelBuild2nd", "Level16"},     {"LevelBuildHard2nd", "Level1"},  {"LevelBuildHard2nd", "Level26"},
        {"LevelBuildHard2nd", "Level51"}, {"LevelBuildHard2nd", "Level76"},
    };
    return samples.count({catalogue, name}) > 0;
}

// Works in three stages: the file's frame, where a fault usually ends the reading; each entry on
// its own, where a fault drops that entry; then the rules between levels, which need the full list
// and report without removing anything. New faults are appended to errors. An empty schedule, or
// one with an empty catalogue, means the frame was bad.
Schedule parseSchedule(std::string_view text, std::string_view fileName, std::vector<ScheduleError>& errors) {
    Reader r(fileName, errors);
    Schedule out;
    JsonFault bad;
    std::optional<json> parsed = parseBoundedJson(text, bad);
    if (!parsed) {
        r.fault("", bad.field, bad.message);
        return out;
    }
    json doc = std::move(*parsed);
    if (!doc.is_object()) {
        r.fault("", "", "expected an object with \"catalogue\" and \"levels\", found " + jsonTypeName(doc));
        return out;
    }
    // An unknown top-level key is reported, but reading goes on, since it doesn't hinder the rest.
    for (const auto& [key, value] : doc.items())
        if (key != "catalogue" && key != "levels") r.fault("", key, "unknown key");
    if (!doc.contains("catalogue") || !doc["catalogue"].is_string()) {
        r.fault("", "catalogue",
                doc.contains("catalogue")
                    ? "expected a catalogue name, found " + jsonTypeName(doc["catalogue"])
                    : "missing");
        return out;
    }
    out.catalogue = doc["catalogue"].get<std::string>();
    if (!lv::isCatalogue(out.catalogue)) {
        r.fault("", "catalogue", "unknown catalogue \"" + out.catalogue + "\"");
        // The caller gets no name that other catalogue lookups wouldn't know. When only "levels"
        // is wrong, the valid name is kept.
        out.catalogue.clear();
        return out;
    }
    if (!doc.contains("levels") || !doc["levels"].is_array()) {
        r.fault(
            "", "levels",
            doc.contains("levels") ? "expected an array, found " + jsonTypeName(doc["levels"]) : "missing");
        return out;
    }
    const std::vector<std::string> names = lv::levelNames(out.catalogue);
    const Limits limits = limitsOf(out.catalogue);
    // Holds each valid name met, including those of entries rejected later. The "not scheduled"
    // check at the end relies on this.
    std::set<std::string> seen;
    std::map<std::uint64_t, std::string> seeds;
    int spikes = 0;
    const json& levels = doc["levels"];
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const json& o = levels[i];
        // Stands in for the level name in faults until a name has been read; entries count from 0.
        const std::string where = "entry " + std::to_string(i);
        if (!o.is_object()) {
            r.fault(where, "", "expected an object, found " + jsonTypeName(o));
            continue;
        }
        // contains must come first here and for the fields below: o is const, and operator[] on a
        // const json object must not be given a missing key.
        if (!o.contains("name") || !o["name"].is_string()) {
            r.fault(
                where, "name",
                o.contains("name") ? "expected a level name, found " + jsonTypeName(o["name"]) : "missing");
            continue;
        }
        ScheduledLevel s;
        s.name = o["name"].get<std::string>();
        // Refers to s.name, so it must not be used once s has been moved into the result at the
        // end of the loop.
        const std::string& id = s.name;
        // Taken before the first check that uses the name. Any fault added after this point, an
        // unknown key included, keeps the entry out of the result.
        const int before = r.faults();
        if (std::find(names.begin(), names.end(), s.name) == names.end()) {
            r.fault(id, "name", "no such level in " + out.catalogue);
            continue;
        }
        // The first entry claims the name even if it turns out faulty, so a second one is refused
        // in both cases.
        if (!seen.insert(s.name).second) {
            r.fault(id, "name", "scheduled twice");
            continue;
        }
        for (const auto& [key, value] : o.items())
            if (!kLevelKeys.count(key)) r.fault(id, key, "unknown key");
        if (!o.contains("role") || !o["role"].is_string()) {
            r.fault(
                id, "role",
                o.contains("role") ? "expected a role name, found " + jsonTypeName(o["role"]) : "missing");
        } else if (auto role = roleFromName(o["role"].get<std::string>())) {
            s.role = *role;
        } else {
            r.fault(id, "role",
                    "unknown role \"" + o["role"].get<std::string>() +
                        "\" (roles: sample, tutorial, practice, block, finale, extra, old)");
        }
        // A field that fails leaves its default in s. That is harmless, because the fault it
        // reported already keeps s from being checked further or stored.
        if (auto k = r.kinds(o, id, "require")) s.require = *k;
        if (auto k = r.kinds(o, id, "allow")) s.allow = *k;
        if (auto b = r.intBand(o, id, "tiles", 1, limits.tiles)) s.tiles = *b;
        if (auto b = r.intBand(o, id, "circles", 1, limits.circles)) s.circles = *b;
        if (auto b = r.intBand(o, id, "length", 1, limits.length)) s.length = *b;
        if (auto b = r.realBand(o, id, "t")) s.t = *b;
        if (!o.contains("score")) {
            r.fault(id, "score", "missing (the target difficulty, 0..100)");
        } else if (!o["score"].is_number()) {
            r.fault(id, "score", "expected a number, found " + jsonTypeName(o["score"]));
        } else if (!(o["score"].get<double>() >= 0 && o["score"].get<double>() <= 100)) {
            r.fault(id, "score", "target " + o["score"].dump() + " is outside 0..100");
        } else {
            s.score = o["score"].get<double>();
        }
        // Seeds must differ across the whole file. The map remembers which level used a seed first
        // so that the message can name it, and a seed counts even if its level is rejected for
        // another reason.
        if (!o.contains("seed")) {
            r.fault(id, "seed", "missing");
        } else if (!isInteger(o["seed"]) || o["seed"].get<double>() < 0) {
            r.fault(id, "seed", "expected a non-negative integer, found " + Reader::shortText(o["seed"]));
        } else {
            s.seed = o["seed"].get<std::uint64_t>();
            auto [it, fresh] = seeds.emplace(s.seed, s.name);
            if (!fresh)
                r.fault(id, "seed", "seed " + std::to_string(s.seed) + " is also the seed of " + it->second);
        }
        for (const char* flag : {"spike", "decoy"}) {
            if (!o.contains(flag)) continue;
            if (!o[flag].is_boolean()) {
                r.fault(id, flag, std::string("expected true or false, found ") + jsonTypeName(o[flag]));
                continue;
            }
            (std::string_view(flag) == "spike" ? s.spike : s.decoy) = o[flag].get<bool>();
        }
        if (o.contains("of")) {
            if (o["of"].is_string())
                s.of = o["of"].get<std::string>();
            else
                r.fault(id, "of", "expected a level name, found " + jsonTypeName(o["of"]));
        }
        // The rules run only on a cleanly read entry. With defaults in place of bad fields they
        // would report follow-on faults, such as each required kind missing from an allow list
        // that merely had a typo.
        if (r.faults() == before) checkRules(r, out.catalogue, s);
        // Tested again because checkRules may have added faults of its own.
        if (r.faults() != before) continue;
        if (s.spike) ++spikes;
        out.levels.push_back(std::move(s));
    }
    // A target as the schedule writes it (48, 41.5).
    auto targetText = [](double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    // A spike is a peak: its target above the targets of the levels either side of it.
    for (int n = 1; n <= 100; ++n) {
        const ScheduledLevel* l = out.numbered(n);
        if (!l || !l->spike) continue;
        for (const ScheduledLevel* m : {out.numbered(n - 1), n < 100 ? out.numbered(n + 1) : nullptr})
            if (m && m->score >= l->score)
                r.fault(l->name, "score",
                        "a spike's target must be above its neighbours', but " + m->name + "'s is " +
                            targetText(m->score) + " against " + targetText(l->score));
    }
    // A block rises to its finale.
    for (const auto& [l, next] : risingPairs(out))
        if (next->score < l->score)
            r.fault(next->name, "score",
                    "a block rises to its finale, but this target is below " + l->name + "'s (" +
                        targetText(next->score) + " against " + targetText(l->score) + ")");
    // Checked against seen and not against the result, so a level whose entry was rejected isn't
    // also reported as unscheduled.
    for (const std::string& n : names)
        if (!seen.count(n))
            r.fault(n, "", "not scheduled (every level of " + out.catalogue + " needs an entry)");
    // Counts the spikes of kept entries only; exactly kMaxSpikes is still accepted.
    if (spikes > kMaxSpikes)
        r.fault("", "spike",
                std::to_string(spikes) + " spikes; a set has " + std::to_string(kMaxSpikes) +
                    " level-unlock bonuses, so at most " + std::to_string(kMaxSpikes) + " spikes");
    return out;
}

}  // namespace vulmek::tools
