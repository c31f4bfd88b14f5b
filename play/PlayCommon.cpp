// Shared helpers of the play components.
#include "play/PlayCommon.h"

#include <cctype>
#include <limits>

#include "play/CaseScript.h"
#include "play/CircleScript.h"
#include "play/PositionScript.h"

namespace vulmek {

std::optional<int32_t> parseLabel(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A label of blanks only, or a bare "+" or "-", stops here, so it reads as no number instead
    // of as 0.
    if (s.empty()) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        // The bound is one past the int32 maximum so that "-2147483648" gets through until its
        // sign is applied; "2147483648" gets through as well and is turned away by the range test
        // below. Stopping at this point also keeps a long run of digits from overflowing v.
        if (v > static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string basicLabel(int32_t n) {
    return std::to_string(n);
}

std::string blackLabel(int32_t n) {
    // std::to_string already writes the minus, so only zero and above need a sign added.
    // parseLabel() takes the "+" back off.
    return n >= 0 ? "+" + std::to_string(n) : std::to_string(n);
}

int32_t saturate(int64_t n) {
    if (n > INT32_MAX) return INT32_MAX;
    if (n < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(n);
}

std::string numberLabel(const eng::Color& body, int32_t n) {
    return isBlackColour(body) ? blackLabel(n) : basicLabel(n);
}

namespace {
// labelOf() returns a reference, so the empty label must be an object that outlives the call.
const std::string kEmpty;
}

// An element without a text part reads the same as one whose text is empty, so callers can't tell
// the two apart here.
const std::string& labelOf(const eng::Element& e) {
    return e.text ? e.text->text : kEmpty;
}

void setLabel(eng::Element& e, const std::string& text) {
    if (e.text) e.text->text = text;
}

const eng::Text* textPart(const eng::Element* e) {
    if (!e) return nullptr;
    if (e->text) return &*e->text;
    // Only direct children are searched; a text deeper down is not found.
    for (auto& c : e->children())
        if (c->text) return &*c->text;
    return nullptr;
}

eng::Text* textPart(eng::Element* e) {
    // The element came in non-const, so casting const away gives the caller no access it did not
    // already have.
    return const_cast<eng::Text*>(textPart(static_cast<const eng::Element*>(e)));
}

eng::Color labelColour(const eng::Element& e) {
    return e.text ? e.text->color : eng::Color{0, 0, 0, 1};
}

void setLabelColour(eng::Element& e, const eng::Color& c) {
    if (e.text) e.text->color = c;
}

eng::Color bodyColour(const eng::Element& e) {
    return e.body ? e.body->color : eng::Color{1, 1, 1, 1};
}

void setBodyColour(eng::Element& e, const eng::Color& c) {
    if (e.body) e.body->color = c;
}

bool isBlackColour(const eng::Color& c) {
    return c == palette::colorBlack;
}
bool isWhiteColour(const eng::Color& c) {
    return c == palette::colorBlanc;
}

void vanish(eng::Element& e) {
    e.localScale = {0, 0, 0};
    setContact(e, false);
}

void setContact(eng::Element& e, bool on) {
    if (e.contact) e.contact->enabled = on;
}

CaseScript* tileOf(eng::Element* e) {
    return e ? e->get<CaseScript>() : nullptr;
}
CircleScript* circleOf(eng::Element* e) {
    return e ? e->get<CircleScript>() : nullptr;
}
PositionScript* cellOf(eng::Element* e) {
    return e ? e->get<PositionScript>() : nullptr;
}

eng::Element* at(const std::vector<eng::Element*>& list, int32_t n) {
    // Move targets are computed by adding a step to a position, so n may be negative or past the
    // end. Testing the sign first keeps the cast to size_t meaningful.
    return n >= 0 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : nullptr;
}

void gatherLists(eng::Engine& engine, std::vector<eng::Element*>& grilleArray,
                 std::vector<eng::Element*>& grille, std::vector<eng::Element*>& caseArray,
                 std::vector<eng::Element*>& cases, std::vector<eng::Element*>& circleArray,
                 std::vector<eng::Element*>& circles) {
    grilleArray = engine.findAllWithTag("grille", true);
    caseArray = engine.findAllWithTag("case", true);
    circleArray = engine.findAllWithTag("rond", true);
    // The lists belong to the caller and may hold elements from an earlier start, so they are
    // emptied before being filled again.
    grille.clear();
    cases.clear();
    circles.clear();
    ArrayToList(grilleArray, grille);
    ArrayToList(caseArray, cases);
    ArrayToList(circleArray, circles);
}

eng::ParticleEffect* firstChildParticles(eng::Element& e, std::initializer_list<std::string_view> skip) {
    for (auto& c : e.children()) {
        bool skipped = false;
        for (auto name : skip) skipped = skipped || c->name == name;
        if (!skipped && c->particles) return &*c->particles;
    }
    return nullptr;
}

HintFlags& hintFlags(eng::Engine& engine) {
    return engine.state<HintFlags>();
}

}  // namespace vulmek
