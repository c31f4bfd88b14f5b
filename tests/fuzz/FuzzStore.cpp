// Fuzz target: the saved-settings reader. Any text is read without throwing;
// what it keeps is written and read back to exactly the same values (floats bit
// for bit) with no key left out, so a saved file never sets itself aside.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Store.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "store round trip: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool sameBits(const eng::StoreValue& a, const eng::StoreValue& b) {
    if (a.index() != b.index()) return false;
    if (const auto* i = std::get_if<int32_t>(&a)) return *i == std::get<int32_t>(b);
    const float x = std::get<float>(a), y = std::get<float>(b);
    return std::memcmp(&x, &y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::StoreMap values;
    std::string error;
    std::vector<std::string> dropped;
    if (!eng::FileStoreBackend::parse(text, values, error, &dropped)) {
        if (error.empty()) fail("refused without a reason", std::string(text));
        if (!values.empty()) fail("a refused file kept values", error);
        return 0;
    }
    for (const auto& [key, v] : values)
        if (const auto* f = std::get_if<float>(&v); f && !std::isfinite(*f))
            fail("kept a float it cannot save", key);
    const std::string written = eng::FileStoreBackend::serialise(values);
    eng::StoreMap back;
    std::vector<std::string> droppedAgain;
    if (!eng::FileStoreBackend::parse(written, back, error, &droppedAgain))
        fail("the written file is refused", error);
    if (!droppedAgain.empty()) fail("the written file loses a key", droppedAgain.front());
    if (back.size() != values.size()) fail("the written file has another number of keys", written);
    for (const auto& [key, v] : values) {
        auto it = back.find(key);
        if (it == back.end() || !sameBits(it->second, v)) fail("a value changed on the way", key);
    }
    return 0;
}
