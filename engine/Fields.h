// Typed reads of one JSON object from a screen layout: an element's parts and
// a behaviour's fields. A read never throws: a value of the wrong type (or out
// of range) leaves the target as it was and is recorded as a fault that names
// the field; `reportUnread` records every key that no read asked for, so a
// misspelt field is named instead of silently ignored.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace eng {

class Fields {
  public:
    // `prefix` is put before every field name in a fault ("body." gives "body.shape").
    // A value that is not an object is read as one with no keys.
    Fields(const nlohmann::json& object, std::vector<std::string>& faults, std::string prefix = {});

    // Each read returns true when the key is present with a value of the right
    // type; when it is absent, false and no fault; when wrong, false and a fault.
    bool read(const char* key, bool& out);
    bool read(const char* key, int& out);    // a whole number within int range
    bool read(const char* key, float& out);  // a finite number within float range
    bool read(const char* key, std::string& out);
    bool read(const char* key, Vec3& out);   // [x, y] (z = 0) or [x, y, z]
    bool read(const char* key, Color& out);  // "RRGGBB", "RRGGBBAA", [r, g, b] or [r, g, b, a]
    // minN to maxN numbers into out[0 …]; out keeps its values past the count given.
    bool readFloats(const char* key, float* out, size_t minN, size_t maxN);
    // One of a few words ("shape": "disc"); another word is a fault that lists them.
    template <class E>
    bool readChoice(const char* key, E& out, std::initializer_list<std::pair<std::string_view, E>> words) {
        std::string word;
        if (!read(key, word)) return false;
        std::string list;
        for (auto& [w, v] : words) {
            if (w == word) {
                out = v;
                return true;
            }
            list += (list.empty() ? "" : ", ") + std::string(w);
        }
        fault(key, "is \"" + word + "\", not one of " + list);
        return false;
    }

    // The raw value of a key the caller reads itself (nullptr when absent).
    const nlohmann::json* take(const char* key);
    // A nested object, read with its own prefix ("body" -> "body.shape");
    // nothing when absent, a fault when it is not an object.
    std::optional<Fields> object(const char* key);

    // Records a fault about a field of this object ("radius" -> "body.radius ...").
    void fault(std::string_view key, const std::string& what);
    // One fault per key that no read or take asked for.
    void reportUnread();

    const std::string& prefix() const { return prefix_; }

  private:
    // True for a JSON number that fits a float and is finite.
    static bool isFloat(const nlohmann::json& v);
    const nlohmann::json* find(const char* key);
    std::string name(std::string_view key) const;

    const nlohmann::json* object_;
    std::vector<std::string>* faults_;
    std::string prefix_;
    std::set<std::string, std::less<>> asked_;
};

}  // namespace eng
