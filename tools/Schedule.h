// The design schedule of a level set: for every level what it is for (its role in
// the set's difficulty curve), which kinds it must need and may hold, and the bands
// its measures should fall in. The level designer builds each level towards its
// entry; the report compares each level with it.
//
// One file per catalogue, leveldata/schedule/<Catalogue>.json:
//
//   { "catalogue": "LevelBuild",
//     "levels": [
//       { "name": "Level12", "role": "practice", "require": ["calcul"], "allow": ["calcul"],
//         "tiles": [1,2], "circles": [1,2], "length": [4,8], "t": [0.5,1.0],
//         "score": 15, "seed": 12 },
//       { "name": "Level92old", "role": "old", "of": "Level92", ... } ] }
//
// role: sample (a hand-made level kept exactly, never regenerated), tutorial,
// practice (the levels right after a tutorial), block, finale (the top of a block),
// extra (Level101...Level104), old (an earlier version of the level named by "of").
// Optional: "spike": true marks a deliberate difficulty peak (at most 8 per set, one
// per level-unlock bonus); "decoy": true lets one element stay that the shortest
// solution does not need (block levels past the middle of their block only).
//
// Reading never throws: every fault is reported with the file, the level and the
// field, and the entries without fault are kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LevelGenerator.h"

namespace vulmek::tools {

enum class ScheduleRole { Sample, Tutorial, Practice, Block, Finale, Extra, Old };

std::string_view roleName(ScheduleRole role);
std::optional<ScheduleRole> roleFromName(std::string_view name);

struct IntBand {
    int min = 0, max = 0;
    bool contains(int v) const { return v >= min && v <= max; }
    bool operator==(const IntBand&) const = default;
};

struct RealBand {
    double min = 0, max = 1;
    bool contains(double v) const { return v >= min - 1e-9 && v <= max + 1e-9; }
    bool operator==(const RealBand&) const = default;
};

struct ScheduledLevel {
    std::string name;
    ScheduleRole role = ScheduleRole::Block;
    std::vector<solver::ElementKind> require;  // present and necessary
    std::vector<solver::ElementKind> allow;    // may be present
    IntBand tiles{1, 1}, circles{1, 1}, length{1, 1};
    RealBand t;
    double score = 0;  // target difficulty, 0..100
    std::uint64_t seed = 0;
    bool spike = false, decoy = false;
    std::string of;  // old levels: the level this one is an earlier version of

    bool operator==(const ScheduledLevel&) const = default;
};

struct Schedule {
    std::string catalogue;
    std::vector<ScheduledLevel> levels;

    const ScheduledLevel* find(std::string_view name) const;
    // The regular level of that number ("Level57"), if scheduled.
    const ScheduledLevel* numbered(int n) const;
};

struct ScheduleError {
    std::string file, level, field, message;
    // e.g. `LevelBuild.json: level "Level12": field "allow": "plus" is not allowed before
    // level 66 of LevelBuild`.
    std::string str() const;
};

// Reads a schedule file and checks it against the game's rules for its catalogue:
// every level of the catalogue scheduled exactly once, the samples in place, the
// tutorial levels as tutorials, allow within the set's progression, require within
// allow, bands ordered and in range, at most 8 spikes.
Schedule parseSchedule(std::string_view text, std::string_view fileName, std::vector<ScheduleError>& errors);

// The pairs of levels a block rises over, in play order: each block level with the next
// block level or the finale that ends its block, a scheduled spike stepped over (the
// level before it paired with the level after it; a spike is a peak above both).
std::vector<std::pair<const ScheduledLevel*, const ScheduledLevel*>> risingPairs(const Schedule& schedule);

// The most spikes a set may schedule: a player has this many level-unlock bonuses.
inline constexpr int kMaxSpikes = 8;
// The longest a tutorial or practice level's length band may run (Level100 aside).
inline constexpr int kMostOpeningLength = 10;

// The hand-made levels the game's description gives exactly, kept at their places.
bool isSampleLevel(std::string_view catalogue, std::string_view name);

}  // namespace vulmek::tools
