// Small helpers the play components share: reading and writing number labels
// in the game's two formats, vanishing, element lookups, colour tests, and the
// hint controller's gates as the input and message code read them.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardModel.h"
#include "board/ElementState.h"
#include "engine/Element.h"
#include "engine/Engine.h"

namespace vulmek {

class CaseScript;
class CircleScript;
class PositionScript;
class PlayController;

// ---- labels

// A label read as a whole decimal number the way the game reads it: optional
// surrounding spaces, an optional "+" or "-", then digits only. Nothing for
// anything else ("", "=", "x2", "#", "-", out of range).
std::optional<int32_t> parseLabel(std::string_view text);
// A basic tile's number: plain decimal ("4", "0", "-2").
std::string basicLabel(int32_t n);
// A black tile's number: always signed ("+4", "+0", "-2").
std::string blackLabel(int32_t n);
// The label of a tile of the given body colour: the black format on black bodies.
std::string numberLabel(const eng::Color& body, int32_t n);
// A result of the number rules held at the 32-bit limits instead of wrapping round
// (a wrapped sum or product would flip the sign of a tile's number).
int32_t saturate(int64_t n);

const std::string& labelOf(const eng::Element& e);
void setLabel(eng::Element& e, const std::string& text);
// The text part of a label element: its own, else its first child's (nullptr: none).
eng::Text* textPart(eng::Element* e);
const eng::Text* textPart(const eng::Element* e);
eng::Color labelColour(const eng::Element& e);
void setLabelColour(eng::Element& e, const eng::Color& c);
eng::Color bodyColour(const eng::Element& e);
void setBodyColour(eng::Element& e, const eng::Color& c);

bool isBlackColour(const eng::Color& c);
bool isWhiteColour(const eng::Color& c);

// ---- presence

// Used up by a merge: scale 0 and contact area off, never destroyed (undo brings it back).
void vanish(eng::Element& e);
void setContact(eng::Element& e, bool on);

// ---- lookups

CaseScript* tileOf(eng::Element* e);
CircleScript* circleOf(eng::Element* e);
PositionScript* cellOf(eng::Element* e);
// The n-th entry of a list, or nullptr outside it.
eng::Element* at(const std::vector<eng::Element*>& list, int32_t n);

// Gathers the three element lists (by tag, ordered by numberPosition).
void gatherLists(eng::Engine& engine, std::vector<eng::Element*>& grilleArray,
                 std::vector<eng::Element*>& grille, std::vector<eng::Element*>& caseArray,
                 std::vector<eng::Element*>& cases, std::vector<eng::Element*>& circleArray,
                 std::vector<eng::Element*>& circles);

// The first direct child with a particle effect (skipping the named ones), or nullptr.
eng::ParticleEffect* firstChildParticles(eng::Element& e, std::initializer_list<std::string_view> skip = {});

// ---- the hint controller's gates

// One set per engine: the hint controller (ClueScript) sets them, the input,
// the panels and undo read them. Until a hint controller runs, hint mode is off
// and no hint display is running; the runner's hintmode sets them too, to show
// how input behaves in hint mode.
struct HintFlags {
    bool clueOn = false;     // hint mode is on
    bool clueFinish = true;  // no hint display is running
    int32_t clueIndex = -1;  // "cluesItem" index of this level, -1 = not known (derived from the level)
};
HintFlags& hintFlags(eng::Engine& engine);

}  // namespace vulmek
