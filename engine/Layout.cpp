// Reading screen layouts into element trees.
#include "engine/Layout.h"

#include <functional>

namespace eng {

using nlohmann::json;

std::string lineColumn(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

namespace {

struct Reader {
    const BehaviourRegistry& registry;
    std::string file;
    std::vector<LayoutError>& errors;

    void fail(const std::string& where, const std::string& msg) { errors.push_back({file, where, msg}); }

    bool vec(const json& j, const std::string& where, const char* key, float* out, size_t minN, size_t maxN) {
        if (!j.contains(key)) return false;
        const json& v = j[key];
        if (!v.is_array() || v.size() < minN || v.size() > maxN) {
            fail(where, std::string("\"") + key + "\" must be an array of " + std::to_string(minN) + " to " +
                            std::to_string(maxN) + " numbers");
            return false;
        }
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) {
                fail(where, std::string("\"") + key + "\"[" + std::to_string(i) + "] is not a number");
                return false;
            }
            out[i] = v[i].get<float>();
        }
        return true;
    }

    bool color(const json& v, const std::string& where, const char* key, Color& out) {
        if (v.is_string()) {
            if (Color::fromHex(v.get<std::string>(), out)) return true;
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 0; i < v.size(); ++i) ok = ok && v[i].is_number();
            if (ok) {
                for (size_t i = 0; i < v.size(); ++i) c[i] = v[i].get<float>();
                out = {c[0], c[1], c[2], c[3]};
                return true;
            }
        }
        fail(where, std::string("\"") + key + "\" must be a colour: \"RRGGBB\", \"RRGGBBAA\" or [r, g, b, a]");
        return false;
    }

    std::vector<HandlerRef> handlers(const json& v, const std::string& where) {
        std::vector<HandlerRef> out;
        auto one = [&](const json& h) {
            if (h.is_string())
                out.push_back({h.get<std::string>(), ""});
            else if (h.is_object() && h.contains("handler") && h["handler"].is_string())
                out.push_back({h["handler"].get<std::string>(), h.value("target", std::string())});
            else
                fail(where, "a handler must be a name or {\"handler\": name, \"target\": element}");
        };
        if (v.is_array())
            for (auto& h : v) one(h);
        else
            one(v);
        return out;
    }

    template <class T>
    T num(const json& j, const char* key, T def, const std::string& where) {
        if (!j.contains(key)) return def;
        if (!j[key].is_number()) {
            fail(where, std::string("\"") + key + "\" is not a number");
            return def;
        }
        return j[key].get<T>();
    }
    bool flag(const json& j, const char* key, bool def, const std::string& where) {
        if (!j.contains(key)) return def;
        if (!j[key].is_boolean()) {
            fail(where, std::string("\"") + key + "\" is not true or false");
            return def;
        }
        return j[key].get<bool>();
    }
    std::string str(const json& j, const char* key, const std::string& where) {
        if (!j.contains(key)) return {};
        if (!j[key].is_string()) {
            fail(where, std::string("\"") + key + "\" is not a string");
            return {};
        }
        return j[key].get<std::string>();
    }

    std::unique_ptr<Element> element(const json& j, const std::string& where) {
        if (!j.is_object()) {
            fail(where, "an element must be an object");
            return nullptr;
        }
        auto e = std::make_unique<Element>(str(j, "name", where));
        e->tag = str(j, "tag", where);
        float v[3];
        v[2] = 0;
        if (vec(j, where, "position", v, 2, 3)) e->localPosition = {v[0], v[1], v[2]};
        v[2] = 1;
        if (vec(j, where, "scale", v, 2, 3)) e->localScale = {v[0], v[1], v[2]};
        if (vec(j, where, "size", v, 2, 2)) e->size = {v[0], v[1]};
        v[0] = v[1] = v[2] = 0;
        if (j.contains("rotation")) {
            // Degrees; a single number turns about z, as a 2D layout means.
            if (j["rotation"].is_number())
                e->localRotation = {0, 0, j["rotation"].get<float>()};
            else if (vec(j, where, "rotation", v, 3, 3))
                e->localRotation = {v[0], v[1], v[2]};
        }
        e->drawOrder = num<int>(j, "order", 0, where);
        const bool active = flag(j, "active", true, where);

        if (j.contains("body")) {
            const json& b = j["body"];
            Body body;
            const std::string shape = b.value("shape", std::string("rounded"));
            if (shape == "rect")
                body.shape = Shape::Rect;
            else if (shape == "rounded")
                body.shape = Shape::RoundedRect;
            else if (shape == "disc")
                body.shape = Shape::Disc;
            else if (shape == "ring")
                body.shape = Shape::Ring;
            else if (shape == "outline")
                body.shape = Shape::RoundedOutline;
            else
                fail(where, "unknown body shape \"" + shape + "\" (rect, rounded, disc, ring, outline)");
            if (b.contains("color")) color(b["color"], where, "color", body.color);
            body.picture = str(b, "picture", where);
            body.cornerRadius = num<float>(b, "radius", body.cornerRadius, where);
            body.outlineWidth = num<float>(b, "outline", body.outlineWidth, where);
            body.visible = flag(b, "visible", true, where);
            e->body = body;
        }
        if (j.contains("text")) {
            const json& t = j["text"];
            Text text;
            text.text = str(t, "text", where);
            if (t.contains("color")) color(t["color"], where, "color", text.color);
            text.fontSize = num<float>(t, "fontSize", text.fontSize, where);
            text.bold = flag(t, "bold", false, where);
            text.bestFit = flag(t, "bestFit", false, where);
            text.bestFitMax = num<float>(t, "bestFitMax", text.fontSize, where);
            const std::string align = t.value("align", std::string("center"));
            text.align = align == "left" ? Align::Left : align == "right" ? Align::Right : Align::Center;
            text.visible = flag(t, "visible", true, where);
            text.signsAtDigitHeight = flag(t, "signsAtDigitHeight", false, where);
            e->text = text;
        }
        if (j.contains("contact")) {
            const json& c = j["contact"];
            ContactBox box;
            box.size = e->size;
            if (vec(c, where, "size", v, 2, 2)) box.size = {v[0], v[1]};
            if (vec(c, where, "offset", v, 2, 2)) box.offset = {v[0], v[1]};
            box.enabled = flag(c, "enabled", true, where);
            e->contact = box;
        }
        if (j.contains("button")) {
            const json& b = j["button"];
            Button button;
            if (b.contains("onClick")) button.onClick = handlers(b["onClick"], where);
            button.pressable = flag(b, "pressable", true, where);
            button.shortcut = str(b, "shortcut", where);
            e->button = button;
        }
        if (j.contains("toggle")) {
            const json& t = j["toggle"];
            Toggle toggle;
            toggle.isOn = flag(t, "isOn", false, where);
            if (t.contains("onChange")) toggle.onChange = handlers(t["onChange"], where);
            toggle.group = str(t, "group", where);
            e->toggle = toggle;
        }
        if (j.contains("slider")) {
            const json& s = j["slider"];
            Slider slider;
            slider.value = num<float>(s, "value", 0, where);
            slider.minValue = num<float>(s, "min", 0, where);
            slider.maxValue = num<float>(s, "max", 1, where);
            if (s.contains("onChange")) slider.onChange = handlers(s["onChange"], where);
            e->slider = slider;
        }
        if (j.contains("scroll")) {
            const json& s = j["scroll"];
            ScrollView sv;
            sv.enabled = flag(s, "enabled", true, where);
            sv.contentHeight = num<float>(s, "contentHeight", 0, where);
            e->scroll = sv;
        }
        if (j.contains("particles")) {
            const json& p = j["particles"];
            ParticleEffect fx;
            if (p.contains("color")) color(p["color"], where, "color", fx.startColor);
            fx.loop = flag(p, "loop", false, where);
            fx.burstCount = num<int>(p, "count", fx.burstCount, where);
            fx.speed = num<float>(p, "speed", fx.speed, where);
            fx.lifetime = num<float>(p, "lifetime", fx.lifetime, where);
            fx.size = num<float>(p, "size", fx.size, where);
            fx.gravity = num<float>(p, "gravity", fx.gravity, where);
            if (flag(p, "playOnStart", false, where)) fx.play();
            e->particles = fx;
        }
        if (j.contains("behaviours")) {
            if (!j["behaviours"].is_array()) {
                fail(where, "\"behaviours\" must be an array");
            } else {
                for (auto& b : j["behaviours"]) {
                    std::string cls = b.is_string() ? b.get<std::string>() : (b.is_object() ? b.value("class", "") : "");
                    auto beh = registry.create(cls);
                    if (!beh) {
                        fail(where, "unknown behaviour class \"" + cls + "\"");
                        continue;
                    }
                    if (b.is_object() && b.contains("fields")) beh->configure(b["fields"]);
                    e->addBehaviour(std::move(beh));
                }
            }
        }
        if (j.contains("children")) children(j["children"], where + "/children", *e);
        e->setActive(active);
        return e;
    }

    // Replaces "{i}" in every string; a string that is exactly "{i}" becomes the number.
    static json substitute(const json& j, int i) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s == "{i}") return i;
            for (size_t p; (p = s.find("{i}")) != std::string::npos;) s.replace(p, 3, std::to_string(i));
            return s;
        }
        if (j.is_array()) {
            json out = json::array();
            for (auto& x : j) out.push_back(substitute(x, i));
            return out;
        }
        if (j.is_object()) {
            json out = json::object();
            for (auto& [k, v] : j.items()) out[k] = substitute(v, i);
            return out;
        }
        return j;
    }

    void children(const json& list, const std::string& where, Element& parent) {
        if (!list.is_array()) {
            fail(where, "must be an array of elements");
            return;
        }
        for (size_t k = 0; k < list.size(); ++k) {
            const json& j = list[k];
            std::string at = where + "[" + std::to_string(k) + "]";
            if (j.is_object() && j.contains("name") && j["name"].is_string()) at += " (\"" + j["name"].get<std::string>() + "\")";
            if (j.is_object() && j.contains("repeat")) {
                const json& r = j["repeat"];
                const int count = num<int>(r, "count", 0, at);
                const int columns = std::max(1, num<int>(r, "columns", count, at));
                float step[2] = {0, 0};
                vec(r, at, "step", step, 2, 2);
                json base = j;
                base.erase("repeat");
                for (int i = 0; i < count; ++i) {
                    auto e = element(substitute(base, i), at);
                    if (!e) continue;
                    e->localPosition.x += static_cast<float>(i % columns) * step[0];
                    e->localPosition.y += static_cast<float>(i / columns) * step[1];
                    parent.addChild(std::move(e));
                }
                continue;
            }
            if (auto e = element(j, at)) parent.addChild(std::move(e));
        }
    }
};

}  // namespace

std::unique_ptr<Element> buildLayout(const json& doc, const BehaviourRegistry& registry, std::string_view fileName,
                                     std::vector<LayoutError>& errors) {
    Reader r{registry, std::string(fileName), errors};
    auto root = std::make_unique<Element>(doc.is_object() ? doc.value("screen", std::string()) : std::string());
    if (!doc.is_object() || !doc.contains("elements")) {
        r.fail("top level", "a layout is an object with \"elements\"");
        return root;
    }
    r.children(doc["elements"], "elements", *root);
    return root;
}

std::unique_ptr<Element> buildLayoutFromText(std::string_view text, const BehaviourRegistry& registry,
                                             std::string_view fileName, std::vector<LayoutError>& errors) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        errors.push_back({std::string(fileName), lineColumn(text, e.byte > 0 ? e.byte - 1 : 0),
                          std::string("not valid JSON: ") + e.what()});
        return nullptr;
    }
    return buildLayout(doc, registry, fileName, errors);
}

}  // namespace eng
