// The design subcommand of vulmek-levels.
//
// Order of work, so the result depends on the schedule and its seeds only, never on
// --jobs: every level is designed on its own from its entry's seed (in parallel); then,
// in level order, each level takes the best of its designs that no earlier level of
// the set already has (up to translation and mirrors), and a level whose designs are
// all taken is designed again from a derived seed; then the "old" variants are made
// from their levels in the same way.
#include "DesignCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "FileWrite.h"
#include "LevelAnalysis.h"
#include "LevelDesigner.h"
#include "LevelFormat.h"
#include "Options.h"
#include "Schedule.h"
#include "Solutions.h"
#include "Solver.h"

namespace vulmek::tools {

using namespace solver;
namespace lv = vulmek::levels;

namespace {

using Entry = ScheduledLevel;

std::optional<std::string> readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Reads the schedule; every fault names the file, the level and the field.
bool readSchedule(const std::string& path, std::string& catalogue, std::vector<Entry>& entries,
                  std::ostream& err) {
    const auto text = readText(path);
    if (!text) {
        err << path << ": cannot open\n";
        return false;
    }
    std::vector<ScheduleError> errors;
    Schedule schedule = parseSchedule(*text, path, errors);
    for (const ScheduleError& e : errors) err << e.str() << '\n';
    catalogue = schedule.catalogue;
    entries = std::move(schedule.levels);
    return errors.empty() && lv::isCatalogue(catalogue);
}

bool is(const Entry& e, ScheduleRole role) {
    return e.role == role;
}

BoardSize sizeOf(const std::string& catalogue) {
    return lv::boardColumns(catalogue) == 7 ? BoardSize::Large7x9 : BoardSize::Small6x6;
}

int levelNumber(const std::string& name) {
    int n = 0;
    for (char c : name)
        if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    return n;
}

DesignBrief specOf(const Entry& e, BoardSize size, double effort) {
    DesignBrief s;
    s.size = size;
    s.require = e.require;
    s.allow = e.allow;
    s.minTiles = e.tiles.min, s.maxTiles = e.tiles.max;
    s.minCircles = e.circles.min, s.maxCircles = e.circles.max;
    s.minLength = e.length.min, s.maxLength = e.length.max;
    s.minT = e.t.min, s.maxT = e.t.max;
    s.score = e.score;
    s.seed = e.seed;
    s.decoy = e.decoy;
    s.everyKindNecessary = is(e, ScheduleRole::Tutorial) || is(e, ScheduleRole::Practice);
    s.wantInteraction = levelNumber(e.name) > 20 && !is(e, ScheduleRole::Tutorial);
    s.puzzle = is(e, ScheduleRole::Block) || is(e, ScheduleRole::Finale) || e.spike;
    // Few of the drawn plans are puzzles the careful player can lose: a puzzle keeps
    // drawing longer before it settles.
    if (s.puzzle) s.survivors += s.survivors / 2;
    s.candidates = static_cast<int>(3000 * effort);
    s.survivors = std::max(3, static_cast<int>(8 * effort));
    s.climbSteps = static_cast<int>(30 * effort);
    // A block level keeps a few designs to choose from, so that its block can rise.
    if (is(e, ScheduleRole::Block) || is(e, ScheduleRole::Finale)) s.keep = 6;
    // The tops of the blocks (few first moves may win there) get a longer search.
    if (is(e, ScheduleRole::Finale) || e.spike) {
        s.survivors *= 2;
        s.climbSteps *= 3;
        s.workBudget *= 2;
    }
    return s;
}

lv::LevelRecord recordOf(const std::string& catalogue, const std::string& name, const DesignBoard& b) {
    lv::LevelRecord r;
    r.name = name;
    r.index = lv::expectedIndex(catalogue, name).value_or(0);
    r.titre = std::to_string(r.index);
    r.tuto = lv::isTutorialLevel(catalogue, name);
    r.LevelChosen = b.codes;
    r.ValueChosen = b.values;
    r.ColorTextChosen = b.textColours;
    r.ClueChosen = b.clues;
    if (lv::allowsShortClueList(catalogue, name)) r.ClueChosen.resize(lv::kShortClueListLength);
    return r;
}

DesignBoard boardOf(const std::string& catalogue, const lv::LevelRecord& r) {
    DesignBoard b = DesignBoard::empty(sizeOf(catalogue));
    b.codes = r.LevelChosen;
    b.values = r.ValueChosen;
    b.textColours = r.ColorTextChosen;
    b.clues = r.ClueChosen;
    b.clues.resize(b.codes.size(), 0);
    return b;
}

// The board's arrays as text: equal for two boards exactly when they are the same board.
std::string exactKey(const DesignBoard& b) {
    std::string s;
    for (const std::vector<int>* v : {&b.codes, &b.values, &b.textColours, &b.clues}) {
        for (int x : *v) s += std::to_string(x) + ',';
        s += ';';
    }
    return s;
}

std::string kindList(const std::vector<ElementKind>& kinds) {
    const auto names = elementKindNames();
    std::string s;
    for (ElementKind k : kinds) s += (s.empty() ? "" : ",") + names[static_cast<int>(k)];
    return s.empty() ? "-" : s;
}

std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

// The level's entry aimed at its target score (aimedAtScore): the length band narrowed
// and no kind allowed but the required ones.
Entry aimedEntry(const Entry& e, const std::vector<DesignResult>& designs, BoardSize size, double effort) {
    std::vector<DesignMeasures> measures;
    for (const DesignResult& r : designs) measures.push_back(r.measures);
    const DesignBrief aimed = aimedAtScore(specOf(e, size, effort), measures);
    Entry aim = e;
    aim.length = {aimed.minLength, aimed.maxLength};
    aim.allow = aimed.allow;
    return aim;
}

bool isDirectory(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// The inputs a design needs besides the schedule: the samples and the tutorial texts
// come from the current catalogue file at --out, and the files are written beside it.
std::vector<std::string> inputFaults(const std::vector<Entry>& entries, const std::set<std::string>& only,
                                     const lv::LevelFile& current, bool currentExists,
                                     const std::string& outPath, const std::string& solutionsPath) {
    std::vector<std::string> faults;
    if (!isDirectory(directoryOf(outPath)))
        faults.push_back(outPath + ": its folder " + directoryOf(outPath) + " does not exist");
    {
        std::error_code ignored;
        if (std::filesystem::is_directory(outPath, ignored))
            faults.push_back(outPath + ": is a folder, not a catalogue file");
    }
    const std::string solutionsDir = directoryOf(solutionsPath);
    if (!isDirectory(solutionsDir) && !isDirectory(directoryOf(solutionsDir)))
        faults.push_back(solutionsPath + ": neither its folder nor the folder above it exists");
    std::vector<std::string> samples, texts;
    for (const Entry& e : entries) {
        const lv::LevelRecord* r = current.find(e.name);
        if (is(e, ScheduleRole::Sample) && !r) samples.push_back(e.name);
        const bool designed = !is(e, ScheduleRole::Sample) && (only.empty() || only.count(e.name));
        if (designed && is(e, ScheduleRole::Tutorial) && (!r || !r->tutotext)) texts.push_back(e.name);
    }
    auto joined = [](const std::vector<std::string>& names) {
        std::string s;
        for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
        return s;
    };
    const std::string where =
        currentExists ? "" : " (the file does not exist: copy the set's catalogue file there first)";
    if (!samples.empty())
        faults.push_back(outPath + ": the sample levels are kept from this file, and it lacks " +
                         joined(samples) + where);
    if (!texts.empty())
        faults.push_back(outPath + ": the tutorial texts are kept from this file, and it has none for " +
                         joined(texts) + where);
    return faults;
}

}  // namespace

int designCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string schedulePath, outPath, solutionsPath;
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    double effort = 1.5;
    std::set<std::string> only;
    {
        auto app =
            cli::makeApp("vulmek-levels design",
                         "Designs every level of a catalogue to its schedule entry (the samples stay as "
                         "given), on every core, and writes the catalogue file and its stored shortest "
                         "solutions. The result depends on the schedule and its seeds, never on --jobs.");
        std::vector<std::string> levels;
        app->add_option("SCHEDULE", schedulePath, "the schedule, leveldata/schedule/<Catalogue>.json")
            ->required();
        app->add_option("--out", outPath, "the catalogue file to write, e.g. leveldata/LevelBuild.json")
            ->required()
            ->type_name("FILE");
        app->add_option("--solutions", solutionsPath,
                        "the stored solutions (default solutions/ beside --out)")
            ->type_name("FILE");
        cli::addNumber(*app, "--jobs", jobs, 1u, 1024u, "design on N threads (default: every core)");
        cli::addReal(*app, "--effort", effort, 0, 100, true, "scale the search by X (default 1.5)");
        app->add_option("--only", levels, "design these levels again and keep the others")
            ->type_name("LEVEL");
        if (auto code = cli::parse(*app, args, out, err)) return *code;
        only.insert(levels.begin(), levels.end());
    }

    std::string catalogue;
    std::vector<Entry> entries;
    if (!readSchedule(schedulePath, catalogue, entries, err)) return 1;
    for (const std::string& name : only)
        if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; })) {
            err << schedulePath << ": --only " << name << ": no such level in the schedule\n";
            return 1;
        }
    const BoardSize size = sizeOf(catalogue);
    const std::string dataDir = directoryOf(outPath);
    if (solutionsPath.empty()) solutionsPath = dataDir + "/solutions/" + catalogue + ".json";

    // The current file: samples, tutorial texts, and the levels --only leaves alone.
    lv::LevelFile current;
    current.catalogue = catalogue;
    const std::optional<std::string> currentText = readText(outPath);
    if (currentText) {
        std::vector<lv::LevelError> errors;
        current = lv::parseLevelFile(*currentText, outPath, errors);
        for (const lv::LevelError& e : errors) err << e.str() << '\n';
        if (!errors.empty()) return 1;
    }
    // Everything the design takes from outside the schedule is checked before any
    // search starts, so that a long run never ends in a fault it could have named first.
    if (const std::vector<std::string> faults =
            inputFaults(entries, only, current, currentText.has_value(), outPath, solutionsPath);
        !faults.empty()) {
        for (const std::string& f : faults) err << f << '\n';
        err << "design: nothing designed, nothing written\n";
        return 1;
    }
    // The catalogue's own rules (cell codes of the set, the record's shape). A level
    // stored with the short hint list has no circle where it could hold no rank.
    auto acceptFor = [&](const std::string& name) {
        return [&catalogue, name](const DesignBoard& b) {
            if (lv::allowsShortClueList(catalogue, name))
                for (int c = lv::kShortClueListLength; c < static_cast<int>(b.codes.size()); ++c)
                    if (b.codes[c] >= 10 && b.codes[c] <= 15) return false;
            lv::LevelRecord r = recordOf(catalogue, name, b);
            // The texts come later; only the board is checked here.
            if (r.tuto) r.tutotext = lv::LocalText{"-", "-", "-", "-"};
            if (r.tuto && name == "Level1") r.tutotext1 = r.tutotext;
            std::vector<lv::LevelError> faults;
            return lv::validateLevel(r, catalogue, "design", faults);
        };
    };

    const auto started = std::chrono::steady_clock::now();
    std::vector<std::optional<DesignReport>> reports(entries.size());
    std::vector<std::size_t> work;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (is(e, ScheduleRole::Sample) || is(e, ScheduleRole::Old)) continue;
        if (!only.empty() && !only.count(e.name)) continue;
        work.push_back(i);
    }
    auto runAll = [&](const std::vector<std::size_t>& items, auto&& job) {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> pool;
        for (unsigned j = 0; j < std::min<std::size_t>(jobs, items.size()); ++j)
            pool.emplace_back([&] {
                for (std::size_t k; (k = next.fetch_add(1)) < items.size();) job(items[k]);
            });
        for (std::thread& t : pool) t.join();
    };
    // A level that finds nothing is tried again with a wider length band and more tries.
    // `more` scales the search of a level that needs more than its first one gave.
    auto designLevel = [&](const Entry& e, std::uint64_t salt, double more = 1.0, bool fixedCounts = false,
                           bool oneRound = false) {
        DesignReport total;
        // Routes where no count can be set right again are one more try for a level that
        // has designs already: one round, not a wider one after it.
        const int rounds = fixedCounts || oneRound ? 1 : 4;
        for (int round = 0; round < rounds; ++round) {
            DesignBrief s = specOf(e, size, effort * more * (1 + round));
            s.fixedCounts = fixedCounts;
            if (more > 1) {
                s.climbed = static_cast<int>(s.climbed * more);
                s.workBudget = static_cast<std::size_t>(static_cast<double>(s.workBudget) * more);
            }
            s.seed = e.seed * 1000003ull + salt * 7919ull + static_cast<std::uint64_t>(round);
            s.minLength = std::max(1, s.minLength - 2 * round);
            s.maxLength += 3 * round;
            if (round >= 2) s.maxTiles = std::max(s.maxTiles, s.minTiles + 1);
            if (round >= 2) s.maxCircles = std::max(s.maxCircles, s.maxTiles);
            LevelDesigner designer(s, acceptFor(e.name));
            DesignReport r = designer.design();
            total.candidates += r.candidates;
            total.planned += r.planned;
            total.survivors += r.survivors;
            total.climbs += r.climbs;
            if (!r.results.empty()) {
                total.results = std::move(r.results);
                break;
            }
        }
        return total;
    };
    std::mutex progress;
    runAll(work, [&](std::size_t i) {
        const auto t0 = std::chrono::steady_clock::now();
        reports[i] = designLevel(entries[i], 0);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const std::lock_guard<std::mutex> lock(progress);
        err << "  " << entries[i].name << ": " << reports[i]->candidates << " candidates, "
            << reports[i]->survivors << " kept, " << fixed(s, 1) << " s\n";
    });

    // In level order: the designs no earlier level of the set has (each level's options,
    // best first). An option belongs to the first level that has it, so no two levels
    // can end with the same board.
    std::map<std::string, std::string> owner;  // canonical key -> level
    std::map<std::string, lv::LevelRecord> records;
    std::map<std::string, DesignResult> chosen;
    std::map<std::string, std::vector<DesignResult>> options;
    std::map<std::string, int> tried;
    for (const lv::LevelRecord& r : current.levels) records[r.name] = r;
    auto keyOf = [&](const std::string& name) { return canonicalKey(boardOf(catalogue, records[name])); };
    for (const Entry& e : entries)
        if (records.count(e.name) && (is(e, ScheduleRole::Sample) || (!only.empty() && !only.count(e.name))))
            owner.emplace(keyOf(e.name), e.name);
    auto ownedElsewhere = [&](const std::string& key, const std::string& name) {
        const auto o = owner.find(key);
        return o != owner.end() && o->second != name;
    };
    int failed = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (is(e, ScheduleRole::Sample)) {
            if (!records.count(e.name)) {
                err << outPath << ": sample level " << e.name << " is missing from the file\n";
                ++failed;
            }
            continue;
        }
        if (!reports[i]) continue;
        DesignReport& rep = *reports[i];
        tried[e.name] = rep.candidates;
        std::vector<DesignResult> mine;
        for (std::uint64_t salt = 1; mine.empty() && salt <= 4; ++salt) {
            for (const DesignResult& r : rep.results)
                if (!ownedElsewhere(canonicalKey(r.board), e.name)) mine.push_back(r);
            if (mine.empty() && salt <= 3) {
                DesignReport again = designLevel(e, salt);
                tried[e.name] += again.candidates;
                rep.results = std::move(again.results);
            }
        }
        if (mine.empty()) {
            err << e.name << ": no design found\n";
            ++failed;
            continue;
        }
        for (const DesignResult& r : mine) owner.emplace(canonicalKey(r.board), e.name);
        options[e.name] = std::move(mine);
    }

    // The report's figures. Every option is measured again with the level analysis the
    // report runs (same function, same limits), each board once, in parallel; the
    // results are combined in level order, so nothing depends on --jobs. An option is
    // kept only when it passes its level's rules on those figures and the report's own
    // checks (LevelDesigner::admit): the choices below are made on the curve the report
    // will draw.
    std::map<std::string, LevelAnalysis> analyses;  // exact board -> its analysis
    auto analyseAll = [&](const std::vector<std::pair<std::string, const DesignBoard*>>& boards) {
        std::vector<std::pair<std::string, const DesignBoard*>> todo;
        std::set<std::string> queued;
        for (const auto& [name, b] : boards)
            if (!analyses.count(exactKey(*b)) && queued.insert(exactKey(*b)).second)
                todo.emplace_back(name, b);
        std::vector<LevelAnalysis> done(todo.size());
        std::vector<std::size_t> items(todo.size());
        for (std::size_t k = 0; k < items.size(); ++k) items[k] = k;
        runAll(items, [&](std::size_t k) {
            done[k] = analyse(modelLevel(catalogue, recordOf(catalogue, todo[k].first, *todo[k].second)));
        });
        for (std::size_t k = 0; k < todo.size(); ++k) analyses.emplace(exactKey(*todo[k].second), done[k]);
    };
    auto designerOf = [&](const Entry& e) {
        return LevelDesigner(specOf(e, size, effort), acceptFor(e.name));
    };
    // The options of a level that pass on the report's figures, nearest the targets first.
    auto admitted = [&](const Entry& e, const std::vector<DesignResult>& results) {
        const LevelDesigner d = designerOf(e);
        std::vector<DesignResult> kept;
        for (const DesignResult& r : results)
            if (auto a = d.admit(r, analyses.at(exactKey(r.board)))) kept.push_back(std::move(*a));
        std::stable_sort(kept.begin(), kept.end(), [](const DesignResult& a, const DesignResult& b) {
            return a.distance < b.distance;
        });
        return kept;
    };
    // One more search for a level (entries[level]) after its first: on `aim`, its entry
    // or that entry changed, from `salt`, half as large again as the first.
    struct Search {
        std::size_t level;
        Entry aim;
        std::uint64_t salt;
        bool fixedCounts;
        bool oneRound;
    };
    // The searches side by side, their reports in their order.
    auto runSearches = [&](const std::vector<Search>& searches) {
        std::vector<std::optional<DesignReport>> found(searches.size());
        std::vector<std::size_t> items(searches.size());
        std::iota(items.begin(), items.end(), std::size_t{0});
        runAll(items, [&](std::size_t k) {
            const Search& q = searches[k];
            found[k] = designLevel(q.aim, q.salt, 1.5, q.fixedCounts, q.oneRound);
        });
        return found;
    };
    // Returns, per level, the designs of its searches in their order with the candidates
    // they tried; the designs of `levels` are measured as the report measures them.
    auto searchSideBySide = [&](const std::vector<Search>& searches, const std::vector<std::size_t>& levels) {
        std::vector<std::optional<DesignReport>> found = runSearches(searches);
        std::vector<std::optional<DesignReport>> more(entries.size());
        for (std::size_t k = 0; k < searches.size(); ++k) {
            std::optional<DesignReport>& m = more[searches[k].level];
            if (!m) {
                m = std::move(found[k]);
                continue;
            }
            m->candidates += found[k]->candidates;
            for (DesignResult& r : found[k]->results) m->results.push_back(std::move(r));
        }
        std::vector<std::pair<std::string, const DesignBoard*>> boards;
        for (std::size_t i : levels)
            for (const DesignResult& r : more[i]->results) boards.emplace_back(entries[i].name, &r.board);
        analyseAll(boards);
        return more;
    };
    // A level's new designs that no other level holds (`fresh`, each now owned by it) and,
    // of those, the ones passing on the report's figures (`kept`); their candidates counted.
    auto freshDesigns = [&](const Entry& e, const DesignReport& more, std::vector<DesignResult>& fresh) {
        tried[e.name] += more.candidates;
        for (const DesignResult& r : more.results)
            if (owner.emplace(canonicalKey(r.board), e.name).second) fresh.push_back(r);
        return admitted(e, fresh);
    };
    {
        std::vector<std::pair<std::string, const DesignBoard*>> boards;
        for (const Entry& e : entries)
            if (options.count(e.name))
                for (const DesignResult& r : options[e.name]) boards.emplace_back(e.name, &r.board);
        const auto t0 = std::chrono::steady_clock::now();
        analyseAll(boards);
        err << "  " << analyses.size() << " designs measured as the report measures them in "
            << fixed(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 1)
            << " s\n";
    }
    // A level none of whose options passes, and a level at the top of its block (T band
    // up to 0.25) none of whose options is within its band, is designed again from two
    // other seeds, each search half as large again (more plans, more of them improved,
    // longer climbs, more solver work). A block level, finale or extra level none of
    // whose options is within its T band is also designed on routes where no count can
    // be set right again (DesignBrief::fixedCounts): once more for a finale, from two
    // seeds for the others (more of the same search does not bring their T down).
    std::map<std::string, std::vector<DesignResult>> rejected;  // for a level nothing passes
    {
        std::vector<std::size_t> again;
        std::vector<Search> searches;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (!options.count(e.name)) continue;
            std::vector<DesignResult> kept = admitted(e, options[e.name]);
            const LevelDesigner d = designerOf(e);
            const bool tight = e.t.max <= 0.25 + 1e-9 && !is(e, ScheduleRole::Tutorial);
            const bool inBand = std::any_of(kept.begin(), kept.end(),
                                            [&](const DesignResult& r) { return d.tInBand(r.measures.t); });
            const bool fixable =
                is(e, ScheduleRole::Block) || is(e, ScheduleRole::Finale) || is(e, ScheduleRole::Extra);
            const bool plain = kept.empty() || (tight && !inBand);
            const bool fixed = fixable && !inBand;
            if (plain || fixed) again.push_back(i);
            if (plain) {
                searches.push_back({i, e, 7, false, false});
                searches.push_back({i, e, 8, false, false});
            }
            if (fixed) {
                searches.push_back({i, e, 9, true, false});
                if (!plain) searches.push_back({i, e, 10, true, false});
            }
            rejected[e.name] = options[e.name];
            options[e.name] = std::move(kept);
        }
        // The searches side by side; each level's designs in the order of its searches.
        std::vector<std::optional<DesignReport>> more = searchSideBySide(searches, again);
        for (std::size_t i : again) {
            const Entry& e = entries[i];
            std::vector<DesignResult> fresh;
            const std::vector<DesignResult> kept = freshDesigns(e, *more[i], fresh);
            const LevelDesigner d = designerOf(e);
            const int inBand = static_cast<int>(std::count_if(
                kept.begin(), kept.end(), [&](const DesignResult& r) { return d.tInBand(r.measures.t); }));
            err << "  " << e.name << ": searched again, " << more[i]->candidates << " candidates, "
                << kept.size() << " passing (" << inBand << " within the T band)\n";
            std::vector<DesignResult>& mine = options[e.name];
            mine.insert(mine.end(), kept.begin(), kept.end());
            std::stable_sort(mine.begin(), mine.end(), [](const DesignResult& a, const DesignResult& b) {
                return a.distance < b.distance;
            });
            rejected[e.name].insert(rejected[e.name].end(), fresh.begin(), fresh.end());
        }
    }
    // A level none of whose options has both its T within its band and its score within
    // 10 points of its target is designed again aiming at the score (aimedEntry): the
    // length band narrowed to the lengths its target implies and no kind on the board but
    // the ones it requires; where no option is within the T band, once more on routes
    // where no count can be set right again. Its new designs join the ones it had, and
    // the choice below prefers a design that meets both.
    {
        std::vector<std::size_t> again;
        std::vector<Search> searches;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (!options.count(e.name) || options[e.name].empty()) continue;
            const std::vector<DesignResult>& mine = options[e.name];
            const LevelDesigner d = designerOf(e);
            if (std::any_of(mine.begin(), mine.end(),
                            [&](const DesignResult& r) { return d.meetsTargets(r.measures); }))
                continue;
            const Entry aim = aimedEntry(e, mine, size, effort);
            again.push_back(i);
            searches.push_back({i, aim, 13, false, true});
            searches.push_back({i, aim, 14, false, true});
            if (std::none_of(mine.begin(), mine.end(),
                             [&](const DesignResult& r) { return d.tInBand(r.measures.t); }))
                searches.push_back({i, aim, 15, true, true});
        }
        std::vector<std::optional<DesignReport>> more = searchSideBySide(searches, again);
        for (std::size_t i : again) {
            const Entry& e = entries[i];
            const Search& q = *std::find_if(searches.begin(), searches.end(),
                                            [&](const Search& s) { return s.level == i; });
            std::vector<DesignResult> fresh;
            const std::vector<DesignResult> kept = freshDesigns(e, *more[i], fresh);
            const LevelDesigner d = designerOf(e);
            const int meeting = static_cast<int>(std::count_if(
                kept.begin(), kept.end(), [&](const DesignResult& r) { return d.meetsTargets(r.measures); }));
            double best = options[e.name].front().measures.score;
            for (const DesignResult& r : kept)
                if (std::abs(r.measures.score - e.score) < std::abs(best - e.score)) best = r.measures.score;
            err << "  " << e.name << ": aimed at score " << fixed(e.score, 0) << " (L " << q.aim.length.min
                << "-" << q.aim.length.max << ", kinds " << kindList(q.aim.allow) << "), "
                << more[i]->candidates << " candidates, " << kept.size() << " passing (" << meeting
                << " meeting T band and score; nearest score " << fixed(best, 1) << ")\n";
            std::vector<DesignResult>& mine = options[e.name];
            mine.insert(mine.end(), kept.begin(), kept.end());
            std::stable_sort(mine.begin(), mine.end(), [](const DesignResult& a, const DesignResult& b) {
                return a.distance < b.distance;
            });
        }
    }
    // Each level takes its first option within its T band whose score is near its target
    // (one whose tiles interact first, where they should), else its first option within
    // its T band (at the top of a block, none within: the first of the lowest T), else
    // its first; a block may choose another below. A level none of whose designs passes
    // keeps its best one with the report's figures, and says so.
    for (const Entry& e : entries) {
        if (!options.count(e.name)) continue;
        std::vector<DesignResult>& mine = options[e.name];
        if (mine.empty()) {
            const DesignResult& r = rejected[e.name].front();
            DesignResult best = r;
            best.measures = reportedMeasures(r.measures, analyses.at(exactKey(r.board)));
            err << e.name << ": no design passes the report's checks; its best one is kept\n";
            mine.push_back(best);
        }
        const LevelDesigner d = designerOf(e);
        auto pick = std::find_if(mine.begin(), mine.end(), [&](const DesignResult& r) {
            return d.meetsTargets(r.measures) && (r.measures.interacts || !d.brief().wantInteraction);
        });
        if (pick == mine.end())
            pick = std::find_if(mine.begin(), mine.end(),
                                [&](const DesignResult& r) { return d.meetsTargets(r.measures); });
        if (pick == mine.end())
            pick = std::find_if(mine.begin(), mine.end(),
                                [&](const DesignResult& r) { return d.tInBand(r.measures.t); });
        if (pick == mine.end()) {
            pick = mine.begin();
            if (e.t.max <= 0.25 + 1e-9)
                for (auto r = mine.begin(); r != mine.end(); ++r)
                    if (r->measures.t < pick->measures.t - 1e-9) pick = r;
        }
        // The level's pick first: it is the one a block sees as the level's best.
        std::rotate(mine.begin(), pick, pick + 1);
        chosen[e.name] = mine.front();
        records[e.name] = recordOf(catalogue, e.name, chosen[e.name].board);
    }

    // Each block rises to its finale: one design per level, each level offered its own
    // options and the other block levels' ones that pass its rules, no design twice, the
    // most consecutive pairs rising and then the closest to the targets (chooseBlock);
    // then a pair still falling swaps designs where each passes the other level's rules
    // (orderByScore). A block is a run of block levels and the finale that ends it, a
    // spike among them stepped over (a peak above both its neighbours keeps its own
    // pick): the pairs the report counts as rising or not. Returns the blocks, each as
    // its entries in play order.
    auto orderBlocks = [&] {
        std::vector<std::vector<std::size_t>> blocks;
        std::vector<std::size_t> block;
        auto order = [&] {
            if (block.size() < 2) return block.clear();
            blocks.push_back(block);
            std::vector<LevelDesigner> designers;
            designers.reserve(block.size());
            std::vector<std::vector<DesignResult>> own, firsts;
            for (std::size_t i : block) {
                designers.push_back(designerOf(entries[i]));
                own.push_back(options[entries[i].name]);
                firsts.push_back({options[entries[i].name].front()});
            }
            std::vector<const LevelDesigner*> slots;
            for (const LevelDesigner& d : designers) slots.push_back(&d);
            std::vector<std::vector<DesignResult>> offered;
            const std::vector<std::optional<DesignResult>> pick = chooseBlock(slots, own, 1.0, &offered);
            std::vector<DesignResult> designs;
            int pooled = 0;
            // A level the choice leaves without a design keeps its best own one no other
            // level of the block holds (else the first design offered to it none holds).
            auto held = [&](const DesignBoard& b, std::size_t by) {
                for (std::size_t m = 0; m < block.size(); ++m)
                    if (m != by &&
                        ((m < designs.size() && designs[m].board == b) || (pick[m] && pick[m]->board == b)))
                        return true;
                return false;
            };
            for (std::size_t k = 0; k < block.size(); ++k) {
                std::optional<DesignResult> mine = pick[k];
                for (const std::vector<DesignResult>* list : {&own[k], &offered[k]})
                    for (const DesignResult& r : *list)
                        if (!mine && !held(r.board, k)) mine = r;
                if (!mine) {
                    err << entries[block[k]].name
                        << ": every design offered is held by another level of its block\n";
                    mine = own[k].front();
                }
                designs.push_back(*mine);
                pooled += std::none_of(own[k].begin(), own[k].end(),
                                       [&](const DesignResult& r) { return r.board == designs[k].board; });
            }
            std::vector<std::vector<DesignResult>> picked;
            for (const DesignResult& d : designs) picked.push_back({d});
            const std::vector<int> first(block.size(), 0);
            const int before = risingPairs(firsts, first), after = risingPairs(picked, first);
            const int swaps = orderByScore(slots, designs);
            std::size_t choices = 0;
            for (const auto& o : offered) choices += o.size();
            for (std::size_t k = 0; k < block.size(); ++k) {
                const std::string& name = entries[block[k]].name;
                chosen[name] = designs[k];
                records[name] = recordOf(catalogue, name, designs[k].board);
            }
            err << "  " << entries[block.front()].name << "-" << entries[block.back()].name
                << ": rising pairs " << before << " of the best designs, " << after << " chosen of "
                << block.size() - 1 << " (" << choices << " offered, " << pooled << " from another level)";
            if (swaps) err << ", " << swaps << " swaps";
            err << '\n';
            block.clear();
        };
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            if (is(e, ScheduleRole::Block) && e.spike) continue;
            const bool inBlock = is(e, ScheduleRole::Block) || is(e, ScheduleRole::Finale);
            if (!inBlock || !chosen.count(e.name)) {
                order();
                continue;
            }
            block.push_back(i);
            if (is(e, ScheduleRole::Finale)) order();
        }
        order();
        return blocks;
    };
    std::vector<std::vector<std::size_t>> blocks = orderBlocks();
    // A pair of a block still falling is searched again on both sides, aiming past the
    // fall: the later level at a score just above the earlier one's, the earlier level at
    // one just below the later one's, each aim kept within 9 points of its level's target
    // (aimedEntry: the lengths that score implies, no kind but the required ones). The new
    // designs join the levels' options and the blocks are chosen again; twice at most.
    for (std::uint64_t round = 0; round < 2; ++round) {
        std::vector<std::size_t> again;
        std::vector<Search> searches;
        auto aimAt = [&](std::size_t i, double score, std::uint64_t salt) {
            const Entry& e = entries[i];
            Entry aim = e;
            aim.score = std::clamp(score, e.score - 9.0, e.score + 9.0);
            if (std::find(again.begin(), again.end(), i) == again.end()) again.push_back(i);
            searches.push_back({i, aimedEntry(aim, options[e.name], size, effort), salt, false, true});
        };
        for (const std::vector<std::size_t>& b : blocks)
            for (std::size_t k = 1; k < b.size(); ++k) {
                const Entry &early = entries[b[k - 1]], &late = entries[b[k]];
                const double before = chosen[early.name].measures.score,
                             after = chosen[late.name].measures.score;
                if (after >= before) continue;
                if (before + 1.0 <= late.score + 9.0) aimAt(b[k], before + 2.0, 20 + 2 * round);
                if (after - 1.0 >= early.score - 9.0) aimAt(b[k - 1], after - 2.0, 21 + 2 * round);
            }
        if (searches.empty()) break;
        std::sort(again.begin(), again.end());
        std::vector<std::optional<DesignReport>> more = searchSideBySide(searches, again);
        for (std::size_t i : again) {
            const Entry& e = entries[i];
            std::vector<DesignResult> fresh;
            const std::vector<DesignResult> kept = freshDesigns(e, *more[i], fresh);
            err << "  " << e.name << ": searched again for a rising block, " << more[i]->candidates
                << " candidates, " << kept.size() << " passing\n";
            std::vector<DesignResult>& mine = options[e.name];
            mine.insert(mine.end(), kept.begin(), kept.end());
        }
        blocks = orderBlocks();
    }
    // From here on a board is taken when a level holds it (the options not chosen are
    // free again).
    std::set<std::string> taken;
    for (const Entry& e : entries)
        if (records.count(e.name) && (is(e, ScheduleRole::Sample) || (!only.empty() && !only.count(e.name))))
            taken.insert(keyOf(e.name));
    for (const auto& [name, r] : chosen) taken.insert(canonicalKey(r.board));

    // Level 100 cannot be skipped with a bonus: it must not be the hardest of the set.
    // Every designed level carries the report's figures by now; the samples count at
    // their measured scores (their targets). When level 100 is the hardest, another of
    // its options under the hardest other level is taken (within its T band first, then
    // the nearest its target); while none within its band is found, it is designed again
    // with its target 8, 16, then 24 points below that level, on its own routes and then
    // on routes where no count can be set right again.
    const auto at100 =
        std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.name == "Level100"; });
    if (chosen.count("Level100") && at100 != entries.end()) {
        double hardest = 0;
        for (const Entry& e : entries)
            if (is(e, ScheduleRole::Sample) && levelNumber(e.name) <= 100)
                hardest = std::max(hardest, e.score);
        for (const auto& [name, r] : chosen)
            if (name != "Level100" && levelNumber(name) <= 100 && name.find("old") == std::string::npos)
                hardest = std::max(hardest, r.measures.score);
        if (chosen["Level100"].measures.score >= hardest) {
            taken.erase(canonicalKey(chosen["Level100"].board));
            // Within its T band before anything else, then the nearest its target.
            const LevelDesigner d = designerOf(*at100);
            std::optional<DesignResult> pick;
            auto inBand = [&] { return pick && d.tInBand(pick->measures.t); };
            auto consider = [&](const std::vector<DesignResult>& results) {
                for (const DesignResult& r : results) {
                    if (taken.count(canonicalKey(r.board)) || r.measures.score >= hardest) continue;
                    const bool band = d.tInBand(r.measures.t);
                    if (!pick || band > inBand() || (band == inBand() && r.distance < pick->distance))
                        pick = r;
                }
            };
            consider(options["Level100"]);
            // The lower targets on the level's own routes first, then on routes where no
            // count can be set right again.
            for (std::uint64_t salt = 4; !inBand() && salt <= 12; ++salt) {
                if (salt > 6 && salt < 10) continue;
                const bool fixedCounts = salt >= 10;
                Entry lower = *at100;
                lower.score =
                    std::min(lower.score, hardest - 8.0 * static_cast<double>(salt - (fixedCounts ? 9 : 3)));
                DesignReport again = designLevel(lower, salt, 1.0, fixedCounts);
                tried["Level100"] += again.candidates;
                std::vector<std::pair<std::string, const DesignBoard*>> boards;
                for (const DesignResult& r : again.results) boards.emplace_back("Level100", &r.board);
                analyseAll(boards);
                consider(admitted(*at100, again.results));
            }
            // Still none within its band: aimed at 8 and 16 points below that level (the
            // lengths those scores imply, no kind but the required ones), and once more at
            // 8 below on routes where no count can be set right again; side by side.
            if (!inBand()) {
                const auto level = static_cast<std::size_t>(at100 - entries.begin());
                std::vector<Search> searches;
                for (int k = 1; k <= 2; ++k) {
                    Entry lower = *at100;
                    lower.score = std::min(lower.score, hardest - 8.0 * k);
                    searches.push_back({level, aimedEntry(lower, options["Level100"], size, effort),
                                        16 + static_cast<std::uint64_t>(k), false, true});
                }
                searches.push_back({level, searches.front().aim, 19, true, true});
                const std::vector<std::optional<DesignReport>> found = runSearches(searches);
                std::vector<std::pair<std::string, const DesignBoard*>> boards;
                for (const std::optional<DesignReport>& f : found) {
                    tried["Level100"] += f->candidates;
                    for (const DesignResult& r : f->results) boards.emplace_back("Level100", &r.board);
                }
                analyseAll(boards);
                for (const std::optional<DesignReport>& f : found) consider(admitted(*at100, f->results));
                err << "  Level100: aimed below the hardest level (" << fixed(hardest, 1) << "), L "
                    << searches.front().aim.length.min << "-" << searches.front().aim.length.max << ", "
                    << (inBand() ? "a design within the T band found" : "none within the T band") << '\n';
            }
            if (pick) {
                chosen["Level100"] = *pick;
                records["Level100"] = recordOf(catalogue, "Level100", pick->board);
            } else {
                err << "Level100: every design is the hardest level of the set\n";
            }
            taken.insert(canonicalKey(chosen["Level100"].board));
        }
    }

    // The old variants, from their levels.
    std::vector<std::size_t> olds;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (is(entries[i], ScheduleRole::Old) && (only.empty() || only.count(entries[i].name)))
            olds.push_back(i);
    std::vector<std::optional<DesignReport>> oldReports(entries.size());
    runAll(olds, [&](std::size_t i) {
        const Entry& e = entries[i];
        if (!records.count(e.of)) return;
        const DesignBoard base = boardOf(catalogue, records[e.of]);
        // On the designer's own scale, as its variants are measured (the level's chosen
        // design carries the report's figures).
        const double baseScore = measureDesign(base).score;
        DesignBrief s = specOf(e, size, effort);
        s.seed = e.seed;
        s.candidates = static_cast<int>(1500 * effort);
        LevelDesigner designer(s, acceptFor(e.name));
        oldReports[i] = designer.vary(base, baseScore);
    });
    {
        std::vector<std::pair<std::string, const DesignBoard*>> boards;
        for (std::size_t i : olds)
            if (oldReports[i])
                for (const DesignResult& r : oldReports[i]->results)
                    boards.emplace_back(entries[i].name, &r.board);
        analyseAll(boards);
    }
    for (std::size_t i : olds) {
        const Entry& e = entries[i];
        if (!oldReports[i]) {
            err << e.name << ": its level " << e.of << " has no board\n";
            ++failed;
            continue;
        }
        tried[e.name] = oldReports[i]->candidates;
        // The first free variant that passes on the report's figures, else the first free one.
        std::vector<DesignResult> free;
        for (const DesignResult& r : oldReports[i]->results)
            if (!taken.count(canonicalKey(r.board))) free.push_back(r);
        const std::vector<DesignResult> kept = admitted(e, free);
        std::optional<DesignResult> pick;
        if (!kept.empty()) {
            pick = kept.front();
        } else if (!free.empty()) {
            err << e.name << ": no variant passes the report's checks; the first one is kept\n";
            pick = free.front();
            pick->measures = reportedMeasures(pick->measures, analyses.at(exactKey(pick->board)));
        }
        if (!pick) {
            err << e.name << ": no variant of " << e.of << " found\n";
            ++failed;
            continue;
        }
        taken.insert(canonicalKey(pick->board));
        chosen[e.name] = *pick;
        records[e.name] = recordOf(catalogue, e.name, pick->board);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // Tutorial texts: the records are their one source; a redesigned level keeps them.
    for (auto& [name, r] : records) {
        if (!r.tuto) continue;
        const lv::LevelRecord* old = current.find(name);
        if (old && old->tutotext) {
            r.tutotext = old->tutotext;
            r.tutotext1 = old->tutotext1;
        }
        if (!r.tutotext) {
            err << name << ": a tutorial level without its texts in " << outPath << '\n';
            ++failed;
        }
    }

    // The file, in the catalogue's level order.
    lv::LevelFile file;
    file.catalogue = catalogue;
    for (const std::string& name : lv::levelNames(catalogue))
        if (records.count(name)) file.levels.push_back(records[name]);
    const std::string text = lv::writeLevelFile(file);
    {
        std::vector<lv::LevelError> faults;
        lv::parseLevelFile(text, outPath, faults);
        for (const lv::LevelError& f : faults) err << f.str() << '\n';
        if (!faults.empty()) return 1;
    }
    if (std::string error; !writeFileSafely(outPath, text, error)) {
        err << error << '\n';
        return 1;
    }

    // Stored shortest solutions of every level in the file, and the report lines.
    SolutionFile solutions;
    solutions.catalogue = catalogue;
    out << "# level role kinds | L [band] | T [band] | strategies | interacts | score (target) | "
           "candidates\n";
    for (const lv::LevelRecord& r : file.levels) {
        const DesignBoard b = boardOf(catalogue, r);
        const auto entry =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == r.name; });
        DesignMeasures m;
        if (chosen.count(r.name)) {
            m = chosen[r.name].measures;
        } else {
            // Kept levels (the samples among them) may be far larger than designed ones.
            MeasureOptions big;
            big.maxStates = 4'000'000;
            big.maxLength = 250;
            big.strategies = false;
            m = measureDesign(b, big);
        }
        if (!m.solved) {
            err << r.name << ": no solution found\n";
            ++failed;
            continue;
        }
        solutions.solutions[r.name] = StoredSolution{m.length, m.solution};
        if (entry == entries.end()) continue;
        out << r.name << ' ' << roleName(entry->role) << ' ' << kindList(kindsOf(b)) << " | L " << m.length
            << " [" << entry->length.min << ',' << entry->length.max << "] | T " << fixed(m.t, 2) << " ["
            << fixed(entry->t.min, 2) << ',' << fixed(entry->t.max, 2) << "] | " << m.strategies
            << (m.strategiesCapped ? "+" : "") << " | " << (m.interacts ? "yes" : "no") << " | "
            << fixed(m.score, 1) << " (" << fixed(entry->score, 1) << ") | "
            << (tried.count(r.name) ? std::to_string(tried[r.name]) : "kept")
            << (chosen.count(r.name) && chosen[r.name].decoyCell >= 0
                    ? " | decoy at " + std::to_string(chosen[r.name].decoyCell)
                    : "")
            << '\n';
    }
    {
        std::error_code ignored;
        std::filesystem::create_directories(directoryOf(solutionsPath), ignored);
        if (std::string error; !writeFileSafely(solutionsPath, writeSolutions(solutions), error)) {
            err << error << '\n';
            return 1;
        }
    }
    out << "# " << catalogue << ": " << chosen.size() << " levels designed in " << fixed(seconds, 1)
        << " s on " << jobs << " threads; " << failed << " faults\n";
    return failed ? 1 : 0;
}

}  // namespace vulmek::tools
