// The cannot-save notice of the settings holder.
#include "shell/SaveNotice.h"

#include <memory>

#include "engine/Element.h"

namespace vulmek {

const std::array<const char*, 4> SaveNotice::kTexts = {
    "Progress cannot be saved right now. The game keeps trying.",
    "La progression ne peut pas être enregistrée pour l'instant. Le jeu réessaie.",
    "Der Fortschritt kann gerade nicht gespeichert werden. Das Spiel versucht es weiter.",
    "No se puede guardar el progreso ahora. El juego lo sigue intentando.",
};

void SaveNotice::attach(eng::Element& holder) {
    auto e = std::make_unique<eng::Element>("SaveNotice");
    e->tag = "savenotice";
    // A strip along the top of the 720 x 1600 view, above everything a screen draws.
    e->localPosition = {0, 768, 0};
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
    e->setActive(false);
    notice_ = holder.addChild(std::move(e));
}

void SaveNotice::update(bool saveFailing, int32_t language) {
    if (!notice_) return;
    // A language outside 0-3 leaves designed texts as they are; here that is English.
    const char* text = kTexts[language >= 0 && language < 4 ? language : 0];
    if (saveFailing && notice_->text->text != text)
        notice_->text->text = text;  // the language changed meanwhile
    if (saveFailing == shown_) return;
    shown_ = saveFailing;
    notice_->setActive(shown_);
}

bool SaveNotice::shown() const {
    return shown_;
}

}  // namespace vulmek
