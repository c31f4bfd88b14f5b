// Typed reads of layout objects.
#include "engine/Fields.h"

#include <cmath>
#include <limits>

namespace eng {

using nlohmann::json;

namespace {
// Looks up values in one JSON object by key, checks their type and range, and copies them into the
// caller's variables. Lookups go through find, which notes the key as asked for before it
// searches; reportUnread compares that set with the object's keys, so it has to run after the last
// read. Targets are assigned once the whole value has passed its checks, and failures become text
// in the caller's fault list. The shared empty object is static because readers keep a pointer to
// it.
const json& emptyObject() {
    static const json empty = json::object();
    return empty;
}
}  // namespace

// Keeps the addresses of the object and the fault list, not copies, so both must outlive this
// reader and any nested one made from it.
Fields::Fields(const json& object, std::vector<std::string>& faults, std::string prefix)
    : object_(object.is_object() ? &object : &emptyObject()), faults_(&faults), prefix_(std::move(prefix)) {}

const json* Fields::find(const char* key) {
    // Noted before the search, so a key that is absent or holds the wrong type still counts as
    // asked for.
    asked_.emplace(key);
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

std::string Fields::name(std::string_view key) const {
    return "\"" + prefix_ + std::string(key) + "\"";
}

void Fields::fault(std::string_view key, const std::string& what) {
    faults_->push_back(name(key) + " " + what);
}

// The range is tested as a double, before any conversion to float: 1e39 is finite as a double but
// too large for a float.
bool Fields::isFloat(const json& v) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

bool Fields::read(const char* key, bool& out) {
    const json* v = find(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        fault(key, "is not true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool Fields::read(const char* key, int& out) {
    const json* v = find(key);
    if (!v) return false;
    // Unsigned values are compared as unsigned, since 18446744073709551615 read as long long would
    // be -1 and pass the range test.
    if (v->is_number_integer()) {
        // Signed and unsigned JSON integers both compare safely as long long / unsigned.
        if (v->is_number_unsigned() ? v->get<unsigned long long>() <=
                                          static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                    : (v->get<long long>() >= std::numeric_limits<int>::min() &&
                                       v->get<long long>() <= std::numeric_limits<int>::max())) {
            out = static_cast<int>(v->get<long long>());
            return true;
        }
    } else if (v->is_number_float()) {
        const double d = v->get<double>();
        // Accepts 3.0 and 1e3 but not 2.5. The bounds come before the cast, because casting an
        // out-of-range double to int is undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            out = static_cast<int>(d);
            return true;
        }
    }
    fault(key, v->is_number() ? "is not a whole number within int range" : "is not a number");
    return false;
}

bool Fields::read(const char* key, float& out) {
    const json* v = find(key);
    if (!v) return false;
    if (!isFloat(*v)) {
        fault(key, v->is_number() ? "is out of range" : "is not a number");
        return false;
    }
    out = v->get<float>();
    return true;
}

bool Fields::read(const char* key, std::string& out) {
    const json* v = find(key);
    if (!v) return false;
    if (!v->is_string()) {
        fault(key, "is not a string");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

bool Fields::readFloats(const char* key, float* out, size_t minN, size_t maxN) {
    const json* v = find(key);
    if (!v) return false;
    bool ok = v->is_array() && v->size() >= minN && v->size() <= maxN;
    // The whole array is checked before the first write, so [1, "x"] leaves out untouched. The
    // caller must provide room for maxN floats.
    for (size_t i = 0; ok && i < v->size(); ++i) ok = isFloat((*v)[i]);
    if (!ok) {
        fault(key, minN == maxN ? "must be an array of " + std::to_string(minN) + " numbers"
                                : "must be an array of " + std::to_string(minN) + " to " +
                                      std::to_string(maxN) + " numbers");
        return false;
    }
    for (size_t i = 0; i < v->size(); ++i) out[i] = (*v)[i].get<float>();
    return true;
}

bool Fields::read(const char* key, Vec3& out) {
    float v[3] = {0, 0, 0};
    if (!readFloats(key, v, 2, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool Fields::read(const char* key, Color& out) {
    const json* v = find(key);
    if (!v) return false;
    if (v->is_string()) {
        Color c;
        if (Color::fromHex(v->get<std::string>(), c)) {
            out = c;
            return true;
        }
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        // Alpha starts at 1, so [r, g, b] gives an opaque colour.
        float c[4] = {0, 0, 0, 1};
        bool ok = true;
        for (size_t i = 0; ok && i < v->size(); ++i) ok = isFloat((*v)[i]);
        if (ok) {
            for (size_t i = 0; i < v->size(); ++i) c[i] = (*v)[i].get<float>();
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
    }
    // Reached by a refused hex string, an array of the wrong length or content, and any other
    // type.
    fault(key, "must be a colour: \"RRGGBB\", \"RRGGBBAA\" or [r, g, b, a]");
    return false;
}

const json* Fields::take(const char* key) {
    return find(key);
}

// The nested reader adds to the same fault list but has its own set of asked keys, so it needs its
// own reportUnread call.
std::optional<Fields> Fields::object(const char* key) {
    const json* v = find(key);
    if (!v) return std::nullopt;
    if (!v->is_object()) {
        fault(key, "must be an object");
        return std::nullopt;
    }
    return Fields(*v, *faults_, prefix_ + key + ".");
}

void Fields::reportUnread() {
    for (auto& [key, value] : object_->items())
        if (!asked_.contains(key)) fault(key, "is not a known field here");
}

}  // namespace eng
