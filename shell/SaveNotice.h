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

// The notice that tells the player, once, at the start after it happened, that
// the saved progress could not be read in full (a damaged file or browser value:
// what could be read is kept, and the source as it was is kept aside) or that it
// was restored from the copy of an earlier save. It stays for a few seconds.
class LoadNotice {
  public:
    enum class Kind { None, Restored, Unreadable };
    // Per kind, English, French, German, Spanish: the order of the language index.
    static const std::array<const char*, 4> kRestored;
    static const std::array<const char*, 4> kUnreadable;
    static constexpr double kSeconds = 8;

    void attach(eng::Element& holder);
    // Shows the notice of `kind` in `language` from `now` (seconds of game time).
    void show(Kind kind, int32_t language, double now);
    // Hides it once its time is up; follows a change of language meanwhile.
    void update(int32_t language, double now);

    const eng::Element* element() const { return notice_; }
    bool shown() const { return kind_ != Kind::None; }

  private:
    eng::Element* notice_ = nullptr;
    Kind kind_ = Kind::None;
    double until_ = 0;
};

}  // namespace vulmek
