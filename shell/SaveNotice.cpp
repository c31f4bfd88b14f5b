// The cannot-save notice of the settings holder.
#include "shell/SaveNotice.h"

#include <memory>

#include "engine/Element.h"

namespace vulmek {

// Builds two text strips under a holder element and keeps them up to date: one stays for as long
// as saving fails, the other goes away after a set time. attach has to come first, since without a
// strip the updates return at once. The text tables share one order, English, French, German,
// Spanish, which must match the language numbers.
const std::array<const char*, 4> SaveNotice::kTexts = {
    "Progress cannot be saved right now. The game keeps trying.",
    "La progression ne peut pas être enregistrée pour l'instant. Le jeu réessaie.",
    "Der Fortschritt kann gerade nicht gespeichert werden. Das Spiel versucht es weiter.",
    "No se puede guardar el progreso ahora. El juego lo sigue intentando.",
};

namespace {

// A strip across the 720 x 1600 view at height `y`, above everything a screen draws.
std::unique_ptr<eng::Element> noticeStrip(const char* name, const char* tag, float y) {
    auto e = std::make_unique<eng::Element>(name);
    e->tag = tag;
    e->localPosition = {0, y, 0};
    e->size = {660, 52};
    e->drawOrder = 10000;
    eng::Body body;
    body.shape = eng::Shape::RoundedRect;
    eng::Color::fromHex("1E2230E6", body.color);
    body.cornerRadius = 0.3f;
    e->body = body;
    eng::Text text;
    eng::Color::fromHex("FAD15BFF", text.color);
    text.bestFit = true;
    text.bestFitMax = 20;
    text.fontSize = 20;
    e->text = text;
    // Starts hidden, because SaveNotice::update switches the strip only when the failing state
    // changes.
    e->setActive(false);
    return e;
}

const char* inLanguage(const std::array<const char*, 4>& texts, int32_t language) {
    // A language outside 0-3 leaves designed texts as they are; here that is English.
    return texts[language >= 0 && language < 4 ? language : 0];
}

}  // namespace

void SaveNotice::attach(eng::Element& holder) {
    // Along the top of the view.
    notice_ = holder.addChild(noticeStrip("SaveNotice", "savenotice", 768));
}

void SaveNotice::update(bool saveFailing, int32_t language) {
    if (!notice_) return;
    const char* text = inLanguage(kTexts, language);
    // The text is set before the strip is switched on, so it never appears empty or in an old
    // language. While saving works the text is left alone.
    if (saveFailing && notice_->text->text != text)
        notice_->text->text = text;  // the language changed meanwhile
    if (saveFailing == shown_) return;
    shown_ = saveFailing;
    notice_->setActive(shown_);
}

bool SaveNotice::shown() const {
    return shown_;
}

const std::array<const char*, 4> LoadNotice::kRestored = {
    "Your progress was restored from a saved copy.",
    "Votre progression a été restaurée à partir d'une copie.",
    "Dein Fortschritt wurde aus einer Kopie wiederhergestellt.",
    "Tu progreso se ha recuperado de una copia.",
};

const std::array<const char*, 4> LoadNotice::kUnreadable = {
    "Your saved progress could not be read in full. A copy of it was kept.",
    "Votre progression n'a pas pu être lue en entier. Une copie en a été gardée.",
    "Dein Fortschritt konnte nicht ganz gelesen werden. Eine Kopie wurde aufbewahrt.",
    "No se pudo leer todo tu progreso. Se ha guardado una copia.",
};

void LoadNotice::attach(eng::Element& holder) {
    // Just below the cannot-save strip, so both can show at once.
    notice_ = holder.addChild(noticeStrip("LoadNotice", "loadnotice", 704));
}

void LoadNotice::show(Kind kind, int32_t language, double now) {
    kind_ = kind;
    until_ = now + kSeconds;
    if (!notice_) return;
    notice_->setActive(kind != Kind::None);
    // Fills in the text at once, so the strip does not wait for the next update to show its words.
    update(language, now);
}

void LoadNotice::update(int32_t language, double now) {
    if (kind_ == Kind::None || !notice_) return;
    // The time must come from the same clock as in show. Clearing the kind makes later updates
    // return early, so the notice ends once.
    if (now >= until_) {
        kind_ = Kind::None;
        notice_->setActive(false);
        return;
    }
    // Any kind other than Restored gets the unreadable text, so a new kind needs its own case
    // here.
    const char* text = inLanguage(kind_ == Kind::Restored ? kRestored : kUnreadable, language);
    if (notice_->text->text != text) notice_->text->text = text;
}

}  // namespace vulmek
