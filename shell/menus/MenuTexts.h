// The menu texts of every screen in the four languages (English, French,
// German, Spanish: the order of the language index), and where they go.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vulmek {

using Texts4 = std::array<const char*, 4>;

struct ScreenText {
    std::vector<int> screens;  // screen numbers that fill this tag
    const char* tag;
    Texts4 text;
};

// Every text that the screen start fills in, by tag and screen.
const std::vector<ScreenText>& screenTexts();

// Back label: every screen except 0, 1 and 15.
extern const Texts4 kBackTexts;
// Scoring rules of the score panel (its own wording in French and German).
extern const Texts4 kScorePanelRules;

// Shown by the web page once a reset of progress has closed the game: a tap starts it again.
extern const Texts4 kFarewell;

// Level-unlock bonus messages.
extern const Texts4 kBonusAllUsed;
extern const Texts4 kBonusNoLevelLeft;
extern const Texts4 kBonusOfferBefore;
extern const Texts4 kBonusOfferAfter;
extern const Texts4 kBonusYes;
extern const Texts4 kBonusNo;
// French text before the number on set 2, which carries a second space.
extern const char* const kBonusOfferBeforeFrenchSet2;

}  // namespace vulmek
