// Test runner of the audio and presentation tests. With
//   vulmek_audio_tests --render-wav DIR
// it writes every synthesised sound to DIR/<name>.wav instead of testing, so
// they can be listened to and measured (for example with `sox f.wav -n stat`).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/audio/Synth.h"

namespace {

int renderWav(const std::string& dir) {
    for (const auto& s : eng::synth::renderAll()) {
        const std::string path = dir + "/" + s.name + ".wav";
        const std::string bytes = eng::synth::toWav(s);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            if (f) std::fclose(f);
            return 1;
        }
        std::fclose(f);
        std::printf("%s  %.3f s\n", path.c_str(), s.seconds());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--render-wav") == 0) return renderWav(i + 1 < argc ? argv[i + 1] : ".");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
