// The level in progress, kept in the store move by move, so that a reload, a
// discarded browser tab, a crash or a quit brings the player straight back to
// it at the next start: the same level, the board exactly as it was, every
// move still there to undo. The swipes (and undos) of the level being played
// are recorded as they are made; at the next start the level is opened again
// and they are replayed at once, in frames the player never sees or hears.
// A record that cannot be brought back (another level file, a damaged record,
// a board that does not come out as it was) is dropped and the level starts
// afresh, without a word to the player; the progress keys are never touched.
//
// Store keys (integers):
//   resumeSet        set 1..4 of the level in progress; 0 or absent: none
//   resumeLevel      the level's place in its catalogue's list of levels
//   resumeCheck      a check number of the level's record (its board, numbers, colours, hints)
//   resumeMoves      how many entries follow (written with the entries once the board has been still 1.5 s)
//   resumeMove<i>    entry i (from 0): tile * 4 + direction (0 left, 1 right, 2 down, 3 up),
//                    the tile by its place in the board's tile list; -1: an undo
//   resumeBoard      a check number of the board as it stood after the first resumeBoardAt entries
//   resumeBoardAt    see resumeBoard
//
// It lives on the start-up holder's element (kept across screens); the play
// controller tells it of every swipe and of each frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardModel.h"
#include "engine/Behaviour.h"

namespace vulmek {

class PlayController;

class LevelResume : public eng::Behaviour {
  public:
    static constexpr std::string_view kInstanceName = "LevelResume";
    static LevelResume* of(eng::Engine& engine);
    // Longest record kept; a level played longer is kept no further (it starts afresh).
    static constexpr int32_t kMaxEntries = 4000;

    void awake() override;
    void update() override;

    // From the play controller: a swipe that made a move (the tile's place in
    // its list, the direction), and every frame of its screen.
    void swiped(PlayController& pc, int32_t tile, Direction d);
    void watch(PlayController& pc);

    // For the runner: resuming (the level is being opened or replayed), and
    // how many entries the last resume replayed (-1: none was tried, -2: it failed).
    bool resuming() const { return state_ != State::Idle && state_ != State::Playing; }
    int32_t replayed() const { return replayed_; }

  private:
    enum class State { Boot, Choosing, Opening, Replaying, Playing, Idle };
    void bootResume();
    void choose();
    void beginFresh(PlayController& pc);
    // Records this screen's moves from now on.
    void startRecording();
    void forget();
    void replay(PlayController& pc);
    void append(int32_t entry);
    void save(PlayController& pc);
    void writeEntries();
    // Runs unseen frames until the board is still; false when it never is.
    bool settle(PlayController& pc);
    int32_t levelCheck() const;
    static int32_t boardCheck(PlayController& pc);

    State state_ = State::Boot;
    int set_ = 0;
    int32_t level_ = -1;
    std::string screen_;            // the play screen being resumed or recorded
    int32_t entries_ = 0;           // entries in the record, those not yet written included
    std::vector<int32_t> pending_;  // entries not yet written (the board is not still yet)
    int32_t undosSeen_ = 0;         // undo presses of this screen already recorded
    int32_t stillFrames_ = 0;       // frames the board has been still
    int32_t checkedAt_ = -1;        // entries when the board check was last written
    int32_t replayed_ = -1;
    bool recording_ = false;
    uint64_t recordedLoad_ = 0;  // the screen load the record belongs to
    bool replayAsked_ = false;
};

}  // namespace vulmek
