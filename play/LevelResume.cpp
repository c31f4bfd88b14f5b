// The level in progress, recorded as it is played and replayed at the next start.
#include "play/LevelResume.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "board/GridMaker.h"
#include "board/LevelCatalogue.h"
#include "board/LevelFormat.h"
#include "engine/Engine.h"
#include "play/Cancel.h"
#include "play/PlayCommon.h"
#include "play/PlayController.h"

namespace vulmek {

namespace {

constexpr float kFrame = 1.f / 30.f;
// A board counts as still after this many frames with no move, undo or hint
// running: long enough for a merge's shrinking and a delayed number change.
constexpr int32_t kStillFrames = 14;
// The record is written once the board has been still this long (1.5 s): a
// player thinking over the next move. Writing the store after every move
// costs a disk write each (a desktop store syncs its file); a quit or a crash
// within that pause loses the moves since, and the level comes back as it
// was before them.
constexpr int32_t kSaveFrames = 45;
// One replayed move may take this many frames at most to come to rest.
constexpr int32_t kMaxFramesPerEntry = 900;
constexpr int32_t kUndo = -1;

int32_t directionCode(Direction d) {
    switch (d) {
        case Direction::Left:
            return 0;
        case Direction::Right:
            return 1;
        case Direction::Down:
            return 2;
        case Direction::Up:
            return 3;
    }
    return 0;
}

Direction directionOf(int32_t code) {
    constexpr Direction kAll[] = {Direction::Left, Direction::Right, Direction::Down, Direction::Up};
    return kAll[code & 3];
}

// FNV-1a over the values given, kept a positive 32-bit integer for the store.
struct Check {
    uint32_t h = 2166136261u;
    void add(uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xffu;
            h *= 16777619u;
        }
    }
    void add(const std::string& s) {
        add(static_cast<uint32_t>(s.size()));
        for (unsigned char c : s) {
            h ^= c;
            h *= 16777619u;
        }
    }
    void add(float f) { add(static_cast<uint32_t>(static_cast<int32_t>(std::lround(f * 100.f)))); }
    int32_t value() const { return static_cast<int32_t>(h & 0x7fffffffu); }
};

int setOfPlayScreen(std::string_view screen) {
    for (int s = 1; s <= 4; ++s)
        if (levels::playScreenName(levels::catalogueName(s)) == screen) return s;
    return 0;
}

std::string moveKey(int32_t i) {
    return "resumeMove" + std::to_string(i);
}

}  // namespace

LevelResume* LevelResume::of(eng::Engine& engine) {
    return engine.instance<LevelResume>();
}

void LevelResume::awake() {
    engine().setInstance(kInstanceName, this);
    // A page hidden in the middle of a pause: the moves made so far go into the store at once
    // (the check of the board stays the one of the last still board).
    engine().onSuspend([this] {
        if (recording_ && !pending_.empty()) writeEntries();
    });
}

void LevelResume::update() {
    if (state_ == State::Boot) {
        // The home screen of this start: the level in progress, if any, is opened from it.
        if (engine().screenName() == "Accueil" && !engine().loadPending()) bootResume();
        return;
    }
    if (state_ == State::Choosing) {
        choose();
        return;
    }
    if (state_ == State::Opening && !screen_.empty() && engine().screenName() == screen_) return;
    // Off the play screens the level in progress is over: the player left it.
    if (setOfPlayScreen(engine().screenName()) == 0 && state_ != State::Opening) {
        if (recording_) forget();
        recording_ = false;
        state_ = State::Idle;
    }
}

void LevelResume::bootResume() {
    auto& store = engine().store();
    state_ = State::Idle;
    const int set = store.getInt("resumeSet", 0);
    if (set < 1 || set > 4) return;
    const std::string catalogue(levels::catalogueName(set));
    const int32_t level = store.getInt("resumeLevel", -1);
    if (level < 0 || level >= static_cast<int32_t>(levels::levelNames(catalogue).size())) {
        forget();
        return;
    }
    set_ = set;
    level_ = level;
    screen_ = std::string(levels::playScreenName(catalogue));
    state_ = State::Choosing;
    if (!LevelCatalogue::ofSet(engine(), set)) {
        // As the set's level-selection screen would bring it; it is ready from the next frame.
        auto e = std::make_unique<eng::Element>(catalogue);
        e->tag = "levelbuild";
        e->addBehaviour(makeCatalogue(set));
        // Kept across the change to the play screen, which reads the level from it.
        engine().keepAcrossScreens(*engine().instantiate(std::move(e)));
    }
}

void LevelResume::choose() {
    state_ = State::Idle;
    const std::vector<std::string> names = levels::levelNames(levels::catalogueName(set_));
    const std::string& name = names[static_cast<size_t>(level_)];
    LevelCatalogue* cat = LevelCatalogue::ofSet(engine(), set_);
    if (!cat || !engine().sendMessage(cat->element(), name) || cat->chosenName != name ||
        levelCheck() != engine().store().getInt("resumeCheck", -1)) {
        // Another level file than the one it was played on: the level starts afresh when chosen.
        forget();
        return;
    }
    state_ = State::Opening;
    replayAsked_ = false;
    engine().loadScreen(screen_);
}

int32_t LevelResume::levelCheck() const {
    const LevelCatalogue* cat =
        set_ ? LevelCatalogue::ofSet(const_cast<eng::Engine&>(engine()), set_) : nullptr;
    if (!cat)
        cat = LevelCatalogue::ofSet(const_cast<eng::Engine&>(engine()),
                                    engine().store().getInt("resumeSet", 0));
    if (!cat) return -1;
    Check c;
    c.add(cat->catalogue());
    c.add(cat->chosenName);
    c.add(cat->titre);
    for (const auto* list : {&cat->LevelChosen, &cat->ValueChosen, &cat->ColorTextChosen, &cat->ClueChosen}) {
        c.add(static_cast<uint32_t>(list->size()));
        for (int32_t v : *list) c.add(static_cast<uint32_t>(v));
    }
    return c.value();
}

int32_t LevelResume::boardCheck(PlayController& pc) {
    Check c;
    for (const auto* list : {&pc.tiles(), &pc.circles()}) {
        c.add(static_cast<uint32_t>(list->size()));
        for (const eng::Element* e : *list) {
            c.add(static_cast<uint32_t>(e->activeInHierarchy()));
            c.add(e->localPosition.x);
            c.add(e->localPosition.y);
            c.add(e->localScale.x);
            c.add(labelOf(*e));
            const eng::Color col = bodyColour(*e);
            c.add(col.r);
            c.add(col.g);
            c.add(col.b);
            c.add(col.a);
        }
    }
    c.add(static_cast<uint32_t>(pc.numberCircle()));
    return c.value();
}

void LevelResume::forget() {
    auto& store = engine().store();
    const int32_t n = std::clamp(store.getInt("resumeMoves", 0), 0, kMaxEntries);
    for (const char* k :
         {"resumeSet", "resumeLevel", "resumeCheck", "resumeMoves", "resumeBoard", "resumeBoardAt"})
        store.deleteKey(k);
    for (int32_t i = 0; i < std::max(n, entries_); ++i) store.deleteKey(moveKey(i));
    entries_ = 0;
    pending_.clear();
    checkedAt_ = -1;
    recording_ = false;
}

void LevelResume::beginFresh(PlayController& pc) {
    LevelCatalogue* cat = LevelCatalogue::ofPlayScreen(engine(), engine().screenName());
    if (!cat || !cat->hasSelection()) return;
    const std::vector<std::string> names = levels::levelNames(cat->catalogue());
    const auto at = std::find(names.begin(), names.end(), cat->chosenName);
    if (at == names.end()) return;
    forget();
    set_ = cat->set();
    level_ = static_cast<int32_t>(at - names.begin());
    screen_ = engine().screenName();
    // Nothing is written before the first move has been made and the board is still.
    startRecording();
    (void)pc;
}

void LevelResume::startRecording() {
    Cancel* undo = engine().instance<Cancel>();
    undosSeen_ = undo ? undo->acceptedPresses() : 0;
    stillFrames_ = 0;
    recording_ = true;
    recordedLoad_ = engine().screenLoads();
    state_ = State::Playing;
}

void LevelResume::append(int32_t entry) {
    if (entries_ >= kMaxEntries) {
        forget();
        return;
    }
    pending_.push_back(entry);
    ++entries_;
}

void LevelResume::writeEntries() {
    auto& store = engine().store();
    store.setInt("resumeLevel", level_);
    store.setInt("resumeCheck", levelCheck());
    store.setInt("resumeSet", set_);
    int32_t i = entries_ - static_cast<int32_t>(pending_.size());
    for (int32_t e : pending_) store.setInt(moveKey(i++), e);
    pending_.clear();
    store.setInt("resumeMoves", entries_);
}

void LevelResume::save(PlayController& pc) {
    // Written once the board is still, all in one frame (one write of the store
    // per pause, not one per step of a move), with the check of the board they give.
    writeEntries();
    auto& store = engine().store();
    store.setInt("resumeBoard", boardCheck(pc));
    store.setInt("resumeBoardAt", entries_);
    checkedAt_ = entries_;
}

void LevelResume::swiped(PlayController& pc, int32_t tile, Direction d) {
    (void)pc;
    if (!recording_ || engine().unseen() || tile < 0) return;
    append(tile * 4 + directionCode(d));
}

void LevelResume::watch(PlayController& pc) {
    if (state_ == State::Replaying || engine().unseen()) return;
    if (state_ == State::Opening) {
        // The board's appearance and the moves, all in frames the player never sees.
        if (engine().screenName() != screen_ || replayAsked_) return;
        replayAsked_ = true;
        PlayController* at = &pc;
        engine().afterFrame([this, at] { replay(*at); });
        return;
    }
    const BoardBuilder* builder = currentBoardBuilder(engine());
    if (!builder || !builder->activeElements.empty()) return;
    if (recording_ && recordedLoad_ != engine().screenLoads()) recording_ = false;  // another screen since
    if (!recording_) {
        if (pc.numberCircle() > 0 && !pc.levelEnded()) beginFresh(pc);
        return;
    }
    // A won level is over: nothing to bring back.
    if (pc.numberCircle() <= 0 || pc.levelEnded()) {
        forget();
        state_ = State::Idle;
        return;
    }
    Cancel* undo = engine().instance<Cancel>();
    if (undo) {
        for (; undosSeen_ < undo->acceptedPresses(); ++undosSeen_) append(kUndo);
        if (!recording_) return;
    }
    const bool still = pc.moveSettled() && !(undo && undo->cancelActive()) && hintFlags(engine()).clueFinish;
    stillFrames_ = still ? stillFrames_ + 1 : 0;
    if (stillFrames_ >= kSaveFrames && checkedAt_ != entries_ && entries_ > 0) save(pc);
}

bool LevelResume::settle(PlayController& pc) {
    int32_t still = 0;
    for (int32_t f = 0; f < kMaxFramesPerEntry; ++f) {
        engine().unseenFrame(kFrame);
        if (PlayController::current(engine()) != &pc || engine().screenName() != screen_) return false;
        const Cancel* undo = engine().instance<Cancel>();
        const bool s = pc.moveSettled() && !(undo && undo->cancelActive()) && hintFlags(engine()).clueFinish;
        still = s ? still + 1 : 0;
        if (still >= kStillFrames) return true;
    }
    return false;
}

void LevelResume::replay(PlayController& pc) {
    if (PlayController::current(engine()) != &pc || engine().screenName() != screen_) {
        state_ = State::Idle;
        return;
    }
    state_ = State::Replaying;
    auto& store = engine().store();
    const int32_t n = store.getInt("resumeMoves", -1);
    const int32_t boardAt = store.getInt("resumeBoardAt", -1);
    const int32_t board = store.getInt("resumeBoard", -1);
    std::vector<int32_t> entries;
    bool ok = n >= 0 && n <= kMaxEntries;
    for (int32_t i = 0; ok && i < n; ++i) {
        const int32_t e = store.getInt(moveKey(i), INT_MIN);
        ok = e == kUndo || (e >= 0 && e / 4 < static_cast<int32_t>(pc.tiles().size()));
        entries.push_back(e);
    }
    for (int32_t f = 0; ok; ++f) {
        const BoardBuilder* builder = currentBoardBuilder(engine());
        if (builder && builder->activeElements.empty()) break;
        ok = f < kMaxFramesPerEntry;
        engine().unseenFrame(kFrame);
        ok = ok && PlayController::current(engine()) == &pc && engine().screenName() == screen_;
    }
    ok = ok && settle(pc);
    for (int32_t i = 0; ok && i < n; ++i) {
        if (i == boardAt && boardCheck(pc) != board) ok = false;
        if (!ok) break;
        const int32_t e = entries[static_cast<size_t>(i)];
        Cancel* undo = engine().instance<Cancel>();
        if (e == kUndo) {
            const int before = undo ? undo->acceptedPresses() : 0;
            if (undo) undo->cancelFonction();
            ok = undo && undo->acceptedPresses() > before;
        } else {
            const size_t before = undo ? undo->moveCount() : 0;
            pc.moveTile(pc.tiles()[static_cast<size_t>(e / 4)], directionOf(e % 4));
            ok = !undo || undo->moveCount() > before;
        }
        ok = ok && settle(pc) && pc.numberCircle() > 0;
    }
    if (ok && boardAt == n && boardCheck(pc) != board) ok = false;
    if (!ok) {
        // It does not come back as it was: the level starts afresh, as if chosen again.
        replayed_ = -2;
        engine().log("the level in progress could not be brought back; it starts afresh");
        forget();
        state_ = State::Idle;
        engine().loadScreen(engine().screenNumber());
        return;
    }
    replayed_ = n;
    entries_ = n;
    pending_.clear();
    checkedAt_ = boardAt;
    startRecording();
}

}  // namespace vulmek
