// Level catalogues: reading the level file, filling the selected-level record,
// start-up on the set's level-selection screen and survival across screens.
#include "board/LevelCatalogue.h"

#include <algorithm>

#include "board/Settings.h"
#include "board/Sound.h"

namespace vulmek {

std::unique_ptr<LevelCatalogue> makeCatalogue(int set) {
    switch (set) {
        case 1:
            return std::make_unique<LevelBuild>();
        case 2:
            return std::make_unique<LevelBuildHard>();
        case 3:
            return std::make_unique<LevelBuild2nd>();
        case 4:
            return std::make_unique<LevelBuildHard2nd>();
        default:
            return nullptr;
    }
}

LevelCatalogue* LevelCatalogue::ofSet(eng::Engine& engine, int set) {
    const std::string_view name = levels::catalogueName(set);
    return name.empty() ? nullptr : engine.instance<LevelCatalogue>(name);
}

LevelCatalogue* LevelCatalogue::ofPlayScreen(eng::Engine& engine, std::string_view screenName) {
    for (int set = 1; set <= 4; ++set)
        if (levels::playScreenName(levels::catalogueName(set)) == screenName) return ofSet(engine, set);
    return nullptr;
}

namespace {

std::string levelPath(std::string_view catalogue) {
    return "leveldata/" + std::string(catalogue) + ".json";
}

// A broken or missing level file is also written to stderr once per run of the
// game, so a developer starting it from a terminal sees it even when the log is elsewhere.
void toStderrOnce(eng::Engine& engine, const std::string& key, const std::string& text) {
    engine.toStderrOnce(key, "vulmek: " + text);
}

// Reads one catalogue's file; logs every fault. Missing file = no levels.
levels::LevelFile readLevelFile(eng::Engine& engine, std::string_view catalogue, int& faults) {
    const std::string path = levelPath(catalogue);
    auto text = engine.platform().readResource(path);
    levels::LevelFile file;
    file.catalogue = std::string(catalogue);
    if (!text) {
        const std::string line =
            std::string(catalogue) + ": the level file " + path + " is missing; the catalogue holds no level";
        engine.log(line);
        toStderrOnce(engine, path + "#missing", line);
        ++faults;
        return file;
    }
    std::vector<levels::LevelError> errors;
    file = levels::parseLevelFile(*text, path, errors);
    if (!errors.empty() && file.catalogue != catalogue && file.catalogue.empty())
        file.catalogue = std::string(catalogue);
    if (file.catalogue != catalogue) {
        errors.push_back({path, "", "catalogue",
                          "the file holds the catalogue \"" + file.catalogue + "\", not \"" +
                              std::string(catalogue) + "\"; none of its levels is used"});
        file.levels.clear();
        file.catalogue = std::string(catalogue);
    }
    for (auto& e : errors) {
        const std::string line = "level file error: " + e.str();
        engine.log(line);
        toStderrOnce(engine, path + "#" + e.str(), line);
    }
    if (!errors.empty()) {
        const std::string line = std::string(catalogue) + ": " + std::to_string(errors.size()) +
                                 " fault(s) in " + path + "; " + std::to_string(file.levels.size()) +
                                 " level(s) kept, the faulty ones cannot be played";
        engine.log(line);
        toStderrOnce(engine, path + "#summary", line);
    }
    faults += static_cast<int>(errors.size());
    return file;
}

}  // namespace

int reportLevelFiles(eng::Engine& engine) {
    int faults = 0;
    for (auto name : levels::kCatalogueNames) readLevelFile(engine, name, faults);
    return faults;
}

LevelCatalogue::LevelCatalogue(std::string catalogue, int set, std::string ownScreen)
    : catalogue_(std::move(catalogue)), set_(set), ownScreen_(std::move(ownScreen)) {
    // Every filling operation of the set is a handler, so the level buttons and the
    // next-level message reach it by name; those the file lacks say so when called.
    for (auto& name : levels::levelNames(catalogue_)) handler(name, [this, name] { fill(name); });
}

void LevelCatalogue::loadFile() {
    int faults = 0;
    file_ = readLevelFile(engine(), catalogue_, faults);
}

bool LevelCatalogue::fill(std::string_view name) {
    const levels::LevelRecord* rec = file_.find(name);
    levels::LevelRecord undesigned;
    if (!rec) {
        // A level of the set that the file lacks (a missing or broken file): it is
        // filled like any other, with no stored contents (an empty board), its own
        // number, title and tutorial flag. Showing the previous level under the new
        // level's button would be plainly wrong.
        const std::optional<int> index = levels::expectedIndex(catalogue_, name);
        if (!index) {
            engine().log(catalogue_ + ": " + std::string(name) + " is no level of the catalogue; " +
                         (hasSelection() ? "the selected level stays " + chosenName
                                         : std::string("no level is selected")));
            return false;
        }
        engine().log(catalogue_ + ": " + std::string(name) + " is not in " + levelPath(catalogue_) +
                     "; its board is empty");
        undesigned.name = std::string(name);
        undesigned.index = *index;
        undesigned.titre = std::to_string(*index);
        undesigned.tuto = levels::isTutorialLevel(catalogue_, name);
        if (levels::allowsShortClueList(catalogue_, name))
            undesigned.ClueChosen.assign(levels::kShortClueListLength, 0);
        rec = &undesigned;
    }
    // Full-length arrays with every entry 0, then the stored contents.
    auto copy = [](const std::vector<int>& from, size_t length) {
        std::vector<int32_t> out(length, 0);
        for (size_t i = 0; i < from.size() && i < length; ++i) out[i] = from[i];
        return out;
    };
    const size_t cells = static_cast<size_t>(levels::boardCells(catalogue_));
    const bool shortClues = levels::allowsShortClueList(catalogue_, rec->name) &&
                            rec->ClueChosen.size() == static_cast<size_t>(levels::kShortClueListLength);
    LevelChosen = copy(rec->LevelChosen, cells);
    ValueChosen = copy(rec->ValueChosen, cells);
    ColorTextChosen = copy(rec->ColorTextChosen, cells);
    ClueChosen = copy(rec->ClueChosen, shortClues ? rec->ClueChosen.size() : cells);
    index = rec->index;
    tuto = rec->tuto;
    titre = rec->titre;
    chosenName = rec->name;
    if (!tuto) {
        tutotext.clear();
    } else {
        // The text of the language of this moment; a later language change does not
        // touch it, and a language index outside 0..3 keeps the previous texts.
        const int lang = currentLanguage(engine());
        if (lang >= 0 && lang <= 3) {
            const std::string* t = rec->tutotext ? rec->tutotext->get(lang) : nullptr;
            tutotext = t ? *t : std::string();
            if (rec->name == "Level1") {
                const std::string* t1 = rec->tutotext1 ? rec->tutotext1->get(lang) : nullptr;
                tutotext1 = t1 ? *t1 : std::string();
            }
        }
    }
    playSound(engine(), "click");
    return true;
}

void LevelCatalogue::awake() {
    loadFile();
    sceneName = engine().screenName();
    if (set_ == 1 && sceneName == "Difficulty") {
        // The part 1 catalogue has no business on the difficulty screen: it goes at once.
        // (It cannot free its own element while the screen wakes; switched off, untagged
        // and never registered, it is gone for every other part of the game, and the
        // screen change frees it. The catalogue carried over from an earlier screen stays.)
        enabled = false;
        element().tag.clear();
        element().setActive(false);
        return;
    }
    onOwnScreen_ = sceneName == ownScreen_;
    if (!onOwnScreen_ && set_ != 1) return;

    // Only the new screen's catalogue remains.
    objs = engine().findAllWithTag("levelbuild", true);
    if (objs.size() > 1) {
        auto& survivors = engine().survivorRoot();
        for (eng::Element* o : objs) {
            if (o == &element()) continue;
            bool carried = false;
            for (eng::Element* p = o; p; p = p->parent())
                if (p == &survivors) carried = true;
            if (carried && o->parent()) {
                auto gone = o->parent()->detach(o);
                gone.reset();
            }
        }
        objs = engine().findAllWithTag("levelbuild", true);
    }
    engine().keepAcrossScreens(element());

    const std::string n = std::to_string(set_);
    levelmorescore = engine().store().getInt("levelMore" + n, 0);
    referencelevelunlock = engine().store().getInt("Score" + n, 0);
    if (onOwnScreen_) ownScreenStartUp();
}

void LevelCatalogue::ownScreenStartUp() {
    auto& e = engine();
    levelmorebutton = e.findWithTag("levelmore", true);
    // The button's label: its own text, or the first text inside it.
    if (levelmorebutton)
        levelmorebutton->visit([&](eng::Element& c) {
            if (!levelmorebuttontext && c.text) levelmorebuttontext = &c;
        });
    levelmorepanel = e.findWithTag("levelmorepanel", true);
    // The panel's message label carries its own tag; without one, the panel's first plain label.
    levelmorepaneltext = e.findWithTag("levelmorepaneltext", true);
    if (levelmorepanel && !levelmorepaneltext) {
        levelmorepanel->visit([&](eng::Element& c) {
            if (!levelmorepaneltext && c.text && !c.button && c.tag.empty()) levelmorepaneltext = &c;
        });
    }
    levelmoreyes = e.findWithTag("morebutton1", true);
    levelmoreno = e.findWithTag("morebutton2", true);
    levelmoreok = e.findWithTag("morebutton3", true);
    yestranslate = e.findWithTag("yestranslate", true);
    notranslate = e.findWithTag("notranslate", true);
    if (levelmorebutton) levelmorebutton->localScale = {0, 0, 0};
    if (levelmorepanel) levelmorepanel->localScale = {0, 0, 0};
    if (levelmorebuttontext && levelmorebuttontext->text)
        levelmorebuttontext->text->text = std::to_string(levelmorescore);
    if (levelmorepanel) levelmorepanel->setActive(false);
}

void LevelCatalogue::update() {
    // The bonus objects belong to the screen the catalogue started on.
    if (engine().screenLoads() == loadsAtStart_) return;
    levelmorebutton = levelmorebuttontext = levelmorepanel = levelmorepaneltext = nullptr;
    levelmoreyes = levelmoreno = levelmoreok = yestranslate = notranslate = nullptr;
    objs.clear();
}

void LevelCatalogue::start() {
    loadsAtStart_ = engine().screenLoads();
    if (!enabled) return;
    engine().setInstance(catalogue_, this);
    if (onOwnScreen_ && levelmorebutton) startTask(growBonusButton());
}

eng::Task LevelCatalogue::growBonusButton() {
    co_await eng::wait(bonusButtonDelay());
    if (engine().screenLoads() != loadsAtStart_ || !levelmorebutton) co_return;
    eng::Element* b = levelmorebutton;
    const eng::Vec3 from = b->localScale;
    const eng::Vec3 to{1, 1, from.z};
    float p = 0;
    while (p < 1) {
        if (engine().screenLoads() != loadsAtStart_) co_return;
        p += engine().deltaTime() / 0.4f;
        b->localScale = from + (to - from) * std::min(p, 1.0f);
        co_await eng::nextFrame();
    }
}

}  // namespace vulmek
