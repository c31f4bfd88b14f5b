// The first screen's layout as shipped: it carries the effects player and the
// music player, and booting it starts the music once at the saved volume.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AvHarness.h"
#include "shell/audio/AudioSource.h"
#include "shell/audio/SoundScript.h"
#include "shell/audio/Soundtrack.h"

namespace {

// The settings holder is another class's business; here it only has to exist.
class PreloadStandIn : public eng::Behaviour {};

std::string shippedElements() {
    std::ifstream in(std::string(VULMEK_SOURCE_DIR) + "/screens/Preload.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("elements")) return {};
    return doc["elements"].dump();
}

}  // namespace

TEST(PreloadLayout, CarriesBothPlayersAndStartsTheMusic) {
    const std::string elements = shippedElements();
    ASSERT_FALSE(elements.empty()) << "screens/Preload.json is missing or not valid JSON";
    avtest::Harness h;
    h.registry.add<PreloadStandIn>("Preload");
    h.layouts["Preload"] = elements;
    h.boot();
    for (const auto& e : h.errors) ADD_FAILURE() << e.str();

    auto effects = h.engine->findAllWithTag("soundmanager");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(effects[0]->get<vulmek::SoundScript>(), nullptr);
    EXPECT_NE(effects[0]->get<vulmek::AudioSource>(), nullptr);
    auto music = h.engine->findAllWithTag("audiosource");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_NE(music[0]->get<vulmek::AudioSource>(), nullptr);
    EXPECT_NE(h.engine->findBehaviour<vulmek::Soundtrack>(), nullptr);

    EXPECT_EQ(h.audio.count("music"), 1);
    EXPECT_EQ(h.audio.music, "music");
    EXPECT_FLOAT_EQ(h.audio.musicVolume, 0.3f);
    // Both players now live with the survivors.
    EXPECT_EQ(effects[0]->parent(), &h.engine->survivorRoot());
    EXPECT_EQ(music[0]->parent(), &h.engine->survivorRoot());
}
