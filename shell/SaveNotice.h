// The notice that tells the player the progress cannot be saved just now (a full
// disk, a read-only folder, a browser that refuses its storage). It belongs to the
// settings holder, so it stays on screen across screen changes while the store's
// writes fail, and goes away at the first write that succeeds. The store itself
// keeps the changes and retries; this only says so, in the player's language.
#pragma once

#include <array>
#include <cstdint>

namespace eng {
class Element;
}

namespace vulmek {

class SaveNotice {
  public:
    // English, French, German, Spanish: the order of the language index.
    static const std::array<const char*, 4> kTexts;

    // Makes the notice, hidden, as a child of the settings holder's element.
    void attach(eng::Element& holder);
    // Shows or hides it; the text is chosen by `language` when it is shown.
    void update(bool saveFailing, int32_t language);

    const eng::Element* element() const { return notice_; }
    bool shown() const;

  private:
    eng::Element* notice_ = nullptr;
    bool shown_ = false;
};

}  // namespace vulmek
