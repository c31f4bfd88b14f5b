// The design schedules: the shipped files read without fault, and every kind of
// mistake in a schedule is reported with its file, level and field, never thrown.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "LevelTestSupport.h"
#include "Progression.h"
#include "Schedule.h"

namespace vulmek::tools {
namespace {

using json = nlohmann::json;
using levels::test::readLevelData;

// Takes the text from str(), the form a reader of a report sees, and keeps the order in which the
// parser reported. The table test below matches these strings by their start, so a change in
// wording, file name or field name shows up there.
std::vector<std::string> messages(const std::vector<ScheduleError>& errors) {
    std::vector<std::string> out;
    for (const ScheduleError& e : errors) out.push_back(e.str());
    return out;
}

// Puts one message on each line for failure output; a list without errors gives an empty string.
std::string joined(const std::vector<ScheduleError>& errors) {
    std::string s;
    for (const std::string& m : messages(errors)) s += m + "\n";
    return s;
}

// The catalogue name serves three times: to find the file under schedule/, to name the file in
// messages, and to compare with the catalogue field inside the file. A schedule copied from
// another set without changing that field fails here.
TEST(ShippedSchedules, EveryLevelOfEverySetIsScheduledWithoutFault) {
    for (std::string_view catalogue : levels::kCatalogueNames) {
        SCOPED_TRACE(std::string(catalogue));
        std::vector<ScheduleError> errors;
        const Schedule s = parseSchedule(readLevelData("schedule/" + std::string(catalogue) + ".json"),
                                         std::string(catalogue) + ".json", errors);
        EXPECT_TRUE(errors.empty()) << joined(errors);
        EXPECT_EQ(s.catalogue, catalogue);
        // An entry with a fault is left out of the result, so the count is a second check that
        // every level name of the catalogue got its own entry.
        EXPECT_EQ(s.levels.size(), levels::levelNames(catalogue).size());
    }
}

// What a designer meets at the start of each new kind: the tutorial and the levels
// that follow it ask for the new kind, so it is taught before it is mixed with others.
TEST(ShippedSchedules, EveryNewKindIsRequiredWhereItArrives) {
    for (std::string_view catalogue : levels::kCatalogueNames) {
        std::vector<ScheduleError> errors;
        // The errors are collected but not looked at here, since the test above already demands
        // that there are none. The file name "x" would only appear in messages.
        const Schedule s =
            parseSchedule(readLevelData("schedule/" + std::string(catalogue) + ".json"), "x", errors);
        for (const solver::ElementKind k : kindsOfSet(catalogue)) {
            // firstAppearance gives an optional, and it is dereferenced without a test. This
            // relies on kindsOfSet naming only kinds that have an arrival level in the same
            // catalogue; a disagreement between the two would be undefined behaviour, not a test
            // failure.
            const int first = *firstAppearance(catalogue, k);
            const ScheduledLevel* at = s.find("Level" + std::to_string(first));
            // Stops the test before the pointer is used: find gives null for a level that is
            // absent, also when its entry was dropped because of a fault.
            ASSERT_NE(at, nullptr);
            EXPECT_NE(std::find(at->require.begin(), at->require.end(), k), at->require.end())
                << catalogue << " Level" << first << " " << kindName(k);
            // Counts the levels after the arrival that require the kind again. The comparison is
            // strict, so the arrival level itself does not count, and a name without a number
            // reads as 0 and never passes. Old variants must be excluded by role, because
            // "Level92old" has the number 92 just like "Level92" and would count the same place
            // twice.
            int later = 0;
            for (const ScheduledLevel& l : s.levels)
                if (progressionNumber(l.name).value_or(0) > first && l.role != ScheduleRole::Old &&
                    std::find(l.require.begin(), l.require.end(), k) != l.require.end())
                    ++later;
            EXPECT_GE(later, 3) << catalogue << ": " << kindName(k) << " comes back too seldom";
        }
    }
}

// A small valid schedule of LevelBuild (the shipped one) to break one field at a time.
json validLevelBuild() {
    // Reads and parses the file anew on each call, so an edit made for one case cannot leak into
    // the next.
    return json::parse(readLevelData("schedule/LevelBuild.json"));
}

// Returns a reference into doc, so writing through it changes the document itself. The reference
// is good only until the levels array grows or shrinks; callers use it at once and look the entry
// up again for the next edit.
json& entry(json& doc, const std::string& name) {
    for (json& l : doc["levels"])
        if (l["name"] == name) return l;
    // A missing name is a failure that does not stop the test, because the fatal assertions of
    // GoogleTest cannot be used in a function that returns a value. The static null below gives
    // the caller's edit something valid to write to, so the case goes on and fails with this
    // message instead of crashing.
    ADD_FAILURE() << "no entry " << name;
    static json none;
    return none;
}

// One row of the fault table: edit damages a fresh valid document, and message is what the parser
// must then say.
struct Case {
    const char* what;
    std::function<void(json&)> edit;
    const char* message;  // the start of the expected message after the file name
};

TEST(ScheduleValidation, EachFaultIsNamedByFileLevelAndField) {
    // Messages are compared by their start only. Some rows use this to stop just before a value
    // taken from the shipped file, as "seed shared" ends at "seed " and the trough case at "is ",
    // so those numbers can be retuned without touching the table. Rows that spell out numbers from
    // the file, such as 40 against 48 for Level61 and Level60, must follow when those scores
    // change.
    const std::vector<Case> cases = {
        {"unknown key", [](json& d) { entry(d, "Level12")["colour"] = 1; },
         "level \"Level12\": field \"colour\": unknown key"},
        {"unknown top-level key", [](json& d) { d["version"] = 2; }, "field \"version\": unknown key"},
        {"band of the wrong type", [](json& d) { entry(d, "Level12")["tiles"] = "2"; },
         "level \"Level12\": field \"tiles\": expected a band of two integers [min, max], found \"2\""},
        {"band reversed",
         [](json& d) {
             // A braced list of two numbers becomes the JSON array [9,4]. Both are whole numbers,
             // so the type check passes and the order check is the one that answers.
             entry(d, "Level12")["length"] = {9, 4};
         },
         "level \"Level12\": field \"length\": band [9,4]: min is above max"},
        {"T outside 0..1",
         [](json& d) {
             // The band is in order and its lower end is within range; only the upper end, 1.5,
             // breaks the limit.
             entry(d, "Level12")["t"] = {0.5, 1.5};
         },
         "level \"Level12\": field \"t\": band [0.5,1.5] is outside 0..1"},
        {"score of the wrong type", [](json& d) { entry(d, "Level12")["score"] = "high"; },
         "level \"Level12\": field \"score\": expected a number, found a string"},
        {"score off the scale", [](json& d) { entry(d, "Level12")["score"] = 140; },
         "level \"Level12\": field \"score\": target 140 is outside 0..100"},
        {"unknown kind",
         [](json& d) {
             // "calcul" stays in the list as a known kind, so the message has to pick out the one
             // bad name.
             entry(d, "Level12")["allow"] = {"calcul", "sqrt"};
         },
         "level \"Level12\": field \"allow\": unknown kind \"sqrt\""},
        {"kind before its level",
         [](json& d) {
             // "plus" is a known kind that the set does use, but it arrives at level 66 and this
             // is level 12. The same number is checked directly in the Progression test below.
             entry(d, "Level12")["allow"] = {"calcul", "plus"};
         },
         "level \"Level12\": field \"allow\": \"plus\" is not allowed before level 66 of LevelBuild"},
        {"kind the set never has", [](json& d) { entry(d, "Level90")["allow"].push_back("colour"); },
         "level \"Level90\": field \"allow\": \"colour\" is not used by LevelBuild"},
        {"required but not allowed",
         [](json& d) {
             // A single string in braces still becomes an array of one entry, not a plain string,
             // so the field keeps its right type.
             entry(d, "Level12")["require"] = {"calcul"};
             // json::array() is needed for an empty list: empty braces would give null, and the
             // case would then test a wrong type instead of a missing kind.
             entry(d, "Level12")["allow"] = json::array();
         },
         "level \"Level12\": field \"require\": \"calcul\" is required but not in allow"},
        {"new kind not required where it arrives",
         [](json& d) { entry(d, "Level36")["require"] = json::array(); },
         "level \"Level36\": field \"require\": \"equal\" first appears at Level36 of LevelBuild and must be "
         "required"},
        {"unknown role", [](json& d) { entry(d, "Level12")["role"] = "boss"; },
         "level \"Level12\": field \"role\": unknown role \"boss\""},
        {"sample regenerated", [](json& d) { entry(d, "Level2")["role"] = "practice"; },
         "level \"Level2\": field \"role\": this level is a hand-made sample kept exactly"},
        {"tutorial role elsewhere", [](json& d) { entry(d, "Level12")["role"] = "tutorial"; },
         "level \"Level12\": field \"role\": not a tutorial level of LevelBuild"},
        {"tutorial level without its role", [](json& d) { entry(d, "Level36")["role"] = "block"; },
         "level \"Level36\": field \"role\": a tutorial level of LevelBuild: its role must be \"tutorial\""},
        {"practice level too long",
         [](json& d) {
             // The band is well ordered, so only the size rule for practice levels can object: 12
             // is above the 10 moves they may have.
             entry(d, "Level12")["length"] = {3, 12};
         },
         "level \"Level12\": field \"length\": a practice level stays small: its band ends at 12, above 10 "
         "moves"},
        {"decoy on a finale", [](json& d) { entry(d, "Level100")["decoy"] = true; },
         "level \"Level100\": field \"decoy\": a decoy is allowed on block levels only"},
        {"flag of the wrong type", [](json& d) { entry(d, "Level12")["spike"] = 1; },
         "level \"Level12\": field \"spike\": expected true or false, found an integer"},
        {"seed shared", [](json& d) { entry(d, "Level12")["seed"] = entry(d, "Level13")["seed"]; },
         "level \"Level13\": field \"seed\": seed "},
        {"negative seed", [](json& d) { entry(d, "Level12")["seed"] = -3; },
         "level \"Level12\": field \"seed\": expected a non-negative integer, found -3"},
        {"level scheduled twice", [](json& d) { d["levels"].push_back(entry(d, "Level12")); },
         "level \"Level12\": field \"name\": scheduled twice"},
        {"level missing",
         [](json& d) {
             auto& ls = d["levels"];
             // Erasing moves the following entries down by one, so the entry right behind Level50
             // is skipped. That does no harm, as just one entry has to go, and size() is read
             // again on each round, which keeps the index in range.
             for (std::size_t i = 0; i < ls.size(); ++i)
                 if (ls[i]["name"] == "Level50") ls.erase(i);
         },
         "level \"Level50\": not scheduled"},
        {"no such level", [](json& d) { entry(d, "Level12")["name"] = "Level92old"; },
         "level \"Level92old\": field \"name\": no such level in LevelBuild"},
        {"too many spikes",
         [](json& d) {
             // The shipped spikes are cleared first, so the total is exactly the nine set in the
             // next line, levels 40 to 48, one above the limit of 8. Erasing a key that an entry
             // does not have does nothing.
             for (json& l : d["levels"]) l.erase("spike");
             for (int n = 40; n < 49; ++n) entry(d, "Level" + std::to_string(n))["spike"] = true;
         },
         "field \"spike\": 9 spikes; a set has 8 level-unlock bonuses"},
        {"spike in a trough", [](json& d) { entry(d, "Level94")["score"] = entry(d, "Level95")["score"]; },
         "level \"Level94\": field \"score\": a spike's target must be above its neighbours', but Level95's "
         "is "},
        {"block falling", [](json& d) { entry(d, "Level61")["score"] = 40; },
         "level \"Level61\": field \"score\": a block rises to its finale, but this target is below "
         "Level60's (40 against 48)"},
        {"entry not an object", [](json& d) { d["levels"].push_back(3); },
         "level \"entry 100\": expected an object, found an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = validLevelBuild();
        c.edit(doc);
        std::vector<ScheduleError> errors;
        // The document goes through dump() so that the parser gets text, as it does from a file.
        // Only the reported errors matter here, so the returned schedule is dropped.
        EXPECT_NO_THROW(parseSchedule(doc.dump(), "LevelBuild.json", errors));
        // One edit can cause more than one report: renaming Level12 also leaves Level12 without an
        // entry. The case therefore passes when any of the messages fits, and the others are not
        // judged.
        bool found = false;
        // rfind with position 0 can match only at the very start, which makes it a test for a
        // prefix.
        for (const std::string& m : messages(errors))
            found |= m.rfind(std::string("LevelBuild.json: ") + c.message, 0) == 0;
        EXPECT_TRUE(found) << "expected: " << c.message << "\nfound:\n" << joined(errors);
    }
}

TEST(ScheduleValidation, OldVariantsNameTheirLevel) {
    json doc = json::parse(readLevelData("schedule/LevelBuild2nd.json"));
    // The level named is a real one, so the fault is purely that it does not match the variant's
    // own name.
    entry(doc, "Level92old")["of"] = "Level91";
    std::vector<ScheduleError> errors;
    const Schedule s = parseSchedule(doc.dump(), "LevelBuild2nd.json", errors);
    // Exactly one error also shows that dropping the faulty entry does not bring a second report
    // that Level92old is not scheduled.
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(
        errors[0].str(),
        "LevelBuild2nd.json: level \"Level92old\": field \"of\": an old variant names its level: expected "
        "\"Level92\", found \"Level91\"");
    // The faulty entry is left out, the others kept.
    EXPECT_EQ(s.find("Level92old"), nullptr);
    // Another old variant without a fault must survive, so one bad entry does not cost the rest of
    // the schedule.
    EXPECT_NE(s.find("Level101old"), nullptr);
}

// Numbers beyond a double and text nested past the limit: named, with the place, never thrown.
TEST(ScheduleValidation, OutOfRangeAndDeepTextIsNamed) {
    // Lines and columns count from 1 and point to the first character of the number: 67 characters
    // stand before 555E5555555555555, which gives column 68. In the last text the document, the
    // levels array and the entry take three levels, so the first bracket of "allow" is level 4 at
    // column 50. Level 33, the first beyond 32, is then at column 79, long before the 100000
    // brackets end.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {R"({"catalogue": "LevelBuild", "levels": [{"name": "Level1", "score": 555E5555555555555}]})",
         "s.json: JSON value out of range at line 1, column 68: number overflow parsing '555E5555555555555'"},
        {"{\"catalogue\": \"LevelBuild\",\n\"levels\": [-1e999]}",
         "s.json: JSON value out of range at line 2, column 12: number overflow parsing '-1e999'"},
        {"{\"catalogue\": \"LevelBuild\", \"levels\": [{\"allow\": " + std::string(100000, '[') + "}]}",
         "s.json: field \"levels[0].allow[0][0][0]...[0][0][0][0][0][0][0][0]\": JSON nests deeper than 32 "
         "levels at "
         "line 1, column 79"},
    };
    for (const auto& c : cases) {
        std::vector<ScheduleError> errors;
        EXPECT_NO_THROW(parseSchedule(c.text, "s.json", errors));
        // Reading stops at such a fault, so there is one report and no further complaints about
        // missing fields or levels.
        ASSERT_EQ(errors.size(), 1u) << c.message;
        EXPECT_EQ(errors[0].str(), c.message);
    }
}

// Covers text that is empty or cut off, a document that is not an object, a missing "levels", an
// unknown catalogue, and both fields with the wrong type. The wording is left open; what counts is
// that something is reported and that it carries the file name.
TEST(ScheduleValidation, BrokenTextIsReportedNotThrown) {
    for (const char* text :
         {"", "{", "[1,2]", "{\"catalogue\": \"LevelBuild\"}", "{\"catalogue\": \"Nope\", \"levels\": []}",
          "{\"catalogue\": 3, \"levels\": []}", "{\"catalogue\": \"LevelBuild\", \"levels\": {}}"}) {
        SCOPED_TRACE(text);
        std::vector<ScheduleError> errors;
        EXPECT_NO_THROW(parseSchedule(text, "s.json", errors));
        // Must be fatal, since errors[0] is read next.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, "s.json");
    }
}

TEST(ScheduleValidation, ReadsEveryField) {
    json doc = validLevelBuild();
    json& l = entry(doc, "Level45");
    // Replaces the whole entry, so nothing of the shipped Level45 remains. The values still have
    // to satisfy every rule together: "equal" has arrived by level 45, the seed must not be used
    // by another level, and the score must suit a spike. "decoy" is left out, as it is allowed on
    // block levels only.
    l = {{"name", "Level45"},
         {"role", "finale"},
         {"require", {"equal", "calcul"}},
         {"allow", {"calcul", "equal"}},
         {"tiles", {2, 3}},
         {"circles", {2, 5}},
         {"length", {12, 18}},
         {"t", {0.0, 0.25}},
         {"score", 91.5},
         {"seed", 99045},
         {"spike", true}};
    std::vector<ScheduleError> errors;
    const Schedule s = parseSchedule(doc.dump(), "LevelBuild.json", errors);
    ASSERT_TRUE(errors.empty()) << joined(errors);
    const ScheduledLevel* e = s.find("Level45");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->role, ScheduleRole::Finale);
    // "equal" stands before "calcul" here and the other way round in "allow", so this also pins
    // that the order of the file is kept.
    EXPECT_EQ(e->require, (std::vector{solver::ElementKind::Equal, solver::ElementKind::Calcul}));
    EXPECT_EQ(e->tiles, (IntBand{2, 3}));
    EXPECT_EQ(e->circles, (IntBand{2, 5}));
    EXPECT_EQ(e->length, (IntBand{12, 18}));
    EXPECT_EQ(e->t, (RealBand{0.0, 0.25}));
    EXPECT_DOUBLE_EQ(e->score, 91.5);
    EXPECT_EQ(e->seed, 99045u);
    EXPECT_TRUE(e->spike);
    // The field was not in the entry, so this is the default.
    EXPECT_FALSE(e->decoy);
}

TEST(Progression, ArrivalsAndTheKindsOnABoard) {
    // Comparing an optional with a plain number is true only when it holds that number, so an
    // empty result fails here too.
    EXPECT_EQ(firstAppearance("LevelBuild", solver::ElementKind::Plus), 66);
    EXPECT_EQ(firstAppearance("LevelBuild", solver::ElementKind::ColourTile), std::nullopt);
    EXPECT_EQ(firstAppearance("LevelBuildHard2nd", solver::ElementKind::Universal), 76);
    // Two kinds may arrive at the same level, so the answer is a list.
    EXPECT_EQ(kindsIntroducedAt("LevelBuildHard", 8),
              (std::vector{solver::ElementKind::Different, solver::ElementKind::Minus}));
    // The number is read through the "old" ending, which places a variant beside its level. A
    // leading zero or a name without digits gives no number at all.
    EXPECT_EQ(progressionNumber("Level92old"), 92);
    EXPECT_EQ(progressionNumber("Level104"), 104);
    EXPECT_EQ(progressionNumber("Level07"), std::nullopt);
    EXPECT_EQ(progressionNumber("Levelx"), std::nullopt);

    // The same arrays read differently on the two boards.
    levels::LevelRecord small = levels::test::blankLevel("LevelBuild2nd", "Level20");
    // The value 7 with colour text 2 is written to both boards, and the catalogue name passed to
    // kindsOnBoard decides how it is read.
    small.LevelChosen[3] = 7, small.ColorTextChosen[3] = 2;  // colour-calcul on 6 x 6
    small.LevelChosen[4] = 1, small.ValueChosen[4] = 105;    // colour tile
    small.LevelChosen[5] = 21;                               // nothing on 6 x 6
    // The colour tile is in cell 4 and the colour-calcul in cell 3, yet the colour tile is
    // expected first: the list does not follow the order of the cells.
    EXPECT_EQ(kindsOnBoard("LevelBuild2nd", small),
              (std::vector{solver::ElementKind::ColourTile, solver::ElementKind::ColourCalcul}));
    levels::LevelRecord big = levels::test::blankLevel("LevelBuildHard2nd", "Level80");
    big.LevelChosen[3] = 7, big.ColorTextChosen[3] = 2;  // equal-calcul on 7 x 9
    big.LevelChosen[4] = 6, big.ValueChosen[4] = 106;    // white colour tile
    // The value that counts for nothing on the small board is the Universal kind on this one.
    big.LevelChosen[5] = 21;
    EXPECT_EQ(kindsOnBoard("LevelBuildHard2nd", big),
              (std::vector{solver::ElementKind::EqualCalcul, solver::ElementKind::WhiteColour,
                           solver::ElementKind::Universal}));
}

}  // namespace
}  // namespace vulmek::tools
