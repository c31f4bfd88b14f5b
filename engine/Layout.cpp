// Reading screen layouts into element trees.
#include "engine/Layout.h"

#include <algorithm>
#include <optional>

#include "engine/Fields.h"
#include "engine/JsonNesting.h"

namespace eng {

using nlohmann::json;

// Turns the text or the parsed JSON of a layout into a tree of Elements. Text is checked for
// nesting depth and parsed, then the document goes to buildLayout, whose Reader walks it
// recursively: children() sends each entry to element(), directly or through repeat(), and
// element() calls children() for the next level. The Fields readers share one list of faults, and
// flush() moves these to the caller's errors under the path of the element being read. A null
// result means the text was refused; otherwise there is a tree, perhaps a partial one, and the
// errors tell what was left out.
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

// The screens nest 12 deep; a layout 64 deep is far beyond any screen.
constexpr int kMaxLayoutDepth = 64;

// More copies than any screen needs: a typo such as 1e9 would otherwise build
// elements until memory runs out.
constexpr int kMaxRepeat = 10000;

// A field of a layout part and the member it fills.
template <class Part, class T>
struct Member {
    const char* key;
    T Part::*field;
};
// Deduces both types from the member pointer, so one readMembers call can mix colours, strings,
// floats and bools without spelling out template arguments.
template <class Part, class T>
Member<Part, T> member(const char* key, T Part::*field) {
    return {key, field};
}
// Reads each field into its member, in the order given.
template <class Part, class... T>
void readMembers(Fields& f, Part& p, Member<Part, T>... m) {
    (f.read(m.key, p.*m.field), ...);
}

// Lives for one buildLayout call and holds references to the registry and to the caller's error
// list, so both must outlive it.
struct Reader {
    const BehaviourRegistry& registry;
    std::string file;
    std::vector<LayoutError>& errors;
    std::vector<std::string> faults;  // collected by the Fields readers, moved to errors per element

    // The copies of a repeated element share their place: each fault is told once.
    void fail(const std::string& where, const std::string& msg) {
        // Only an identical place and message are dropped. A message that quotes a substituted
        // number, such as an unknown class "Tile3", is still told once per copy.
        for (auto& e : errors)
            if (e.where == where && e.message == msg) return;
        errors.push_back({file, where, msg});
    }
    void flush(const std::string& where) {
        for (auto& f : faults) fail(where, f);
        // Without the clear, the next element to flush would report these faults again under its
        // own path.
        faults.clear();
    }

    // Accepts one handler or an array of them. A bare name leaves the target empty; a bad entry is
    // reported and the others are kept.
    std::vector<HandlerRef> handlers(Fields& part, const char* key) {
        std::vector<HandlerRef> out;
        const json* v = part.take(key);
        if (!v) return out;
        auto one = [&](const json& h) {
            if (h.is_string()) {
                out.push_back({h.get<std::string>(), ""});
                return;
            }
            if (h.is_object()) {
                Fields f(h, faults, part.prefix() + key + ".");
                HandlerRef ref;
                // Without a handler name the entry falls through to the general fault below, and
                // its unread keys are not listed as well.
                if (f.read("handler", ref.handler)) {
                    f.read("target", ref.target);
                    f.reportUnread();
                    out.push_back(std::move(ref));
                    return;
                }
            }
            part.fault(key, "must name handlers: a name or {\"handler\": name, \"target\": element}");
        };
        if (v->is_array())
            for (auto& h : *v) one(h);
        else
            one(*v);
        return out;
    }

    // An element's part, when the layout gives it: `fill` reads its fields into a
    // part that starts as `p`, then every field it did not read is reported.
    template <class Part, class Fill>
    static void part(Fields& f, const char* key, std::optional<Part>& out, Part p, Fill fill) {
        auto pf = f.object(key);
        if (!pf) return;
        fill(*pf, p);
        pf->reportUnread();
        out = std::move(p);
    }

    void body(Fields& f, Element& e) {
        part(f, "body", e.body, Body{}, [](Fields& b, Body& body) {
            body.shape = Shape::RoundedRect;
            b.readChoice("shape", body.shape,
                         {{"rect", Shape::Rect},
                          {"rounded", Shape::RoundedRect},
                          {"disc", Shape::Disc},
                          {"ring", Shape::Ring},
                          {"outline", Shape::RoundedOutline}});
            // The word "outline" has two uses in a body: as the value of "shape" it picks
            // RoundedOutline, as a key it sets outlineWidth.
            readMembers(b, body, member("color", &Body::color), member("picture", &Body::picture),
                        member("radius", &Body::cornerRadius), member("outline", &Body::outlineWidth),
                        member("visible", &Body::visible));
        });
    }

    void text(Fields& f, Element& e) {
        part(f, "text", e.text, Text{}, [](Fields& t, Text& text) {
            readMembers(t, text, member("text", &Text::text), member("color", &Text::color),
                        member("fontSize", &Text::fontSize), member("bold", &Text::bold),
                        member("bestFit", &Text::bestFit));
            // Must follow the reading of fontSize. With "fontSize": 30 and no "bestFitMax" the
            // limit becomes 30, not the struct's default of 48.
            text.bestFitMax = text.fontSize;
            t.read("bestFitMax", text.bestFitMax);
            text.align = Align::Center;
            t.readChoice("align", text.align,
                         {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
            readMembers(t, text, member("visible", &Text::visible),
                        member("signsAtDigitHeight", &Text::signsAtDigitHeight));
        });
    }

    void controls(Fields& f, Element& e) {
        // Relies on element() having read "size" before it calls this: an 80 by 40 element whose
        // contact gives no size gets an 80 by 40 contact area.
        ContactBox laidOut;
        laidOut.size = e.size;  // the element's own size unless the contact gives one
        part(f, "contact", e.contact, laidOut, [](Fields& c, ContactBox& box) {
            // Not initialised, so its numbers may be used only after readFloats has returned true.
            float v[2];
            if (c.readFloats("size", v, 2, 2)) box.size = {v[0], v[1]};
            if (c.readFloats("offset", v, 2, 2)) box.offset = {v[0], v[1]};
            c.read("enabled", box.enabled);
        });
        part(f, "button", e.button, Button{}, [this](Fields& b, Button& button) {
            button.onClick = handlers(b, "onClick");
            readMembers(b, button, member("pressable", &Button::pressable),
                        member("shortcut", &Button::shortcut));
        });
        part(f, "toggle", e.toggle, Toggle{}, [this](Fields& t, Toggle& toggle) {
            t.read("isOn", toggle.isOn);
            toggle.onChange = handlers(t, "onChange");
            t.read("group", toggle.group);
        });
        part(f, "slider", e.slider, Slider{}, [this](Fields& s, Slider& slider) {
            readMembers(s, slider, member("value", &Slider::value), member("min", &Slider::minValue),
                        member("max", &Slider::maxValue));
            slider.onChange = handlers(s, "onChange");
        });
        part(f, "scroll", e.scroll, ScrollView{}, [](Fields& s, ScrollView& sv) {
            readMembers(s, sv, member("enabled", &ScrollView::enabled),
                        member("contentHeight", &ScrollView::contentHeight));
        });
    }

    void particles(Fields& f, Element& e) {
        part(f, "particles", e.particles, ParticleEffect{}, [](Fields& p, ParticleEffect& fx) {
            readMembers(p, fx, member("color", &ParticleEffect::startColor),
                        member("loop", &ParticleEffect::loop), member("count", &ParticleEffect::burstCount),
                        member("speed", &ParticleEffect::speed),
                        member("lifetime", &ParticleEffect::lifetime), member("size", &ParticleEffect::size),
                        member("gravity", &ParticleEffect::gravity));
            // Read after the other fields because play() uses loop and burstCount: with "count":
            // 10 and no loop it sets emitCarry to 10, while a call before the reads would take the
            // default of 24.
            bool playOnStart = false;
            p.read("playOnStart", playOnStart);
            if (playOnStart) fx.play();
        });
    }

    void behaviours(Fields& f, Element& e) {
        const json* list = f.take("behaviours");
        if (!list) return;
        if (!list->is_array()) {
            f.fault("behaviours", "must be an array");
            return;
        }
        for (size_t k = 0; k < list->size(); ++k) {
            const json& b = (*list)[k];
            const std::string at = "behaviours[" + std::to_string(k) + "].";
            std::string cls;
            const json* fields = nullptr;
            if (b.is_string()) {
                cls = b.get<std::string>();
            } else if (b.is_object()) {
                Fields bf(b, faults, at);
                if (!bf.read("class", cls)) bf.fault("class", "must name the behaviour class");
                // Taken before reportUnread so that it does not count as unread. The pointer leads
                // into the document, not into bf, and stays valid after this block.
                fields = bf.take("fields");
                bf.reportUnread();
            } else {
                faults.push_back("\"" + at.substr(0, at.size() - 1) +
                                 "\" must be a class name or {\"class\": name, \"fields\": {...}}");
                continue;
            }
            auto beh = registry.create(cls);
            if (!beh) {
                // An empty name comes from an entry whose class could not be read, which has its
                // own fault already.
                if (!cls.empty()) faults.push_back("unknown behaviour class \"" + cls + "\"");
                continue;
            }
            if (fields) {
                if (!fields->is_object()) {
                    faults.push_back("\"" + at + "fields\" must be an object");
                } else {
                    // Faults inside the fields are told under the class name instead of the index
                    // in the list.
                    Fields ff(*fields, faults, cls + ".");
                    beh->configure(ff);
                    ff.reportUnread();
                }
            }
            // Reached also when "fields" is missing or not an object; the behaviour is then added
            // without being configured.
            e.addBehaviour(std::move(beh));
        }
    }

    // Gives null only when j is not an object; other faults are collected and the element is still
    // built. The order matters: size comes before controls(), and the element's own faults are
    // flushed before its children are read.
    std::unique_ptr<Element> element(const json& j, const std::string& where) {
        if (!j.is_object()) {
            fail(where, "an element must be an object");
            return nullptr;
        }
        Fields f(j, faults);
        std::string name;
        f.read("name", name);
        auto e = std::make_unique<Element>(name);
        f.read("tag", e->tag);
        float v[3] = {0, 0, 0};
        if (f.readFloats("position", v, 2, 3)) e->localPosition = {v[0], v[1], v[2]};
        // A scale of two numbers leaves z as it is here, so [2, 2] means {2, 2, 1}. Without this
        // line z would be the one left over from the position.
        v[2] = 1;
        if (f.readFloats("scale", v, 2, 3)) e->localScale = {v[0], v[1], v[2]};
        if (f.readFloats("size", v, 2, 2)) e->size = {v[0], v[1]};
        // The take shows which form was given; the value is then read again by its key. A plain 90
        // gives {0, 0, 90}.
        if (const json* r = f.take("rotation")) {
            // Degrees; a single number turns about z, as a 2D layout means.
            float deg = 0;
            v[0] = v[1] = v[2] = 0;
            if (r->is_number()) {
                if (f.read("rotation", deg)) e->localRotation = {0, 0, deg};
            } else if (f.readFloats("rotation", v, 3, 3)) {
                e->localRotation = {v[0], v[1], v[2]};
            }
        }
        if (const json* m = f.take("touchMargin")) {
            // One number for all four sides, or [x, y].
            bool read = false;
            if (m->is_number()) {
                read = f.read("touchMargin", v[0]);
                v[1] = v[0];
            } else {
                read = f.readFloats("touchMargin", v, 2, 2);
            }
            // After a failed read v may still hold numbers of earlier fields, so the range is
            // checked only after a good one. A negative margin is reported and the element keeps
            // the margin it had.
            if (read) {
                if (v[0] >= 0 && v[1] >= 0)
                    e->touchMargin = {v[0], v[1]};
                else
                    f.fault("touchMargin", "must be 0 or more");
            }
        }
        f.read("order", e->drawOrder);
        bool active = true;
        f.read("active", active);
        body(f, *e);
        text(f, *e);
        controls(f, *e);
        particles(f, *e);
        behaviours(f, *e);
        const json* kids = f.take("children");
        f.reportUnread();
        // Has to come before the children: they share the fault list, and the first child to flush
        // would claim this element's faults.
        flush(where);
        if (kids) children(*kids, where + "/children", *e);
        e->setActive(active);
        return e;
    }

    // Replaces "{i}" in every string. Inside a behaviour's "fields" a string
    // that is exactly "{i}" becomes the number ("numberPosition": "{i}").
    static json substitute(const json& j, int i, bool inFields = false) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (inFields && s == "{i}") return i;
            // Ends because the digits put in never form another "{i}". With i = 3, "a{i}b{i}"
            // becomes "a3b3".
            for (size_t p; (p = s.find("{i}")) != std::string::npos;) s.replace(p, 3, std::to_string(i));
            return s;
        }
        if (j.is_array()) {
            json out = json::array();
            for (auto& x : j) out.push_back(substitute(x, i, inFields));
            return out;
        }
        if (j.is_object()) {
            json out = json::object();
            // Once below a "fields" key the flag stays set for all deeper levels, arrays included.
            for (auto& [k, v] : j.items()) out[k] = substitute(v, i, inFields || k == "fields");
            return out;
        }
        return j;
    }

    void repeat(const json& j, const std::string& at, Element& parent) {
        // Reads nothing but "repeat" through this Fields; the other keys are read and checked by
        // element() for each copy.
        auto rf = Fields(j, faults).object("repeat");
        if (!rf) {
            flush(at);
            return;
        }
        int count = 0, columns = 0, start = 0;
        float step[2] = {0, 0};
        rf->read("count", count);
        if (count < 0 || count > kMaxRepeat) {
            rf->fault("count", "must be 0 to " + std::to_string(kMaxRepeat));
            count = 0;
        }
        // The limit also keeps start + k well within an int: at most 10000 + 9999.
        if (rf->read("start", start) && (start < -kMaxRepeat || start > kMaxRepeat)) {
            rf->fault("start",
                      "must be " + std::to_string(-kMaxRepeat) + " to " + std::to_string(kMaxRepeat));
            start = 0;
        }
        if (!rf->read("columns", columns)) columns = count;
        // Keeps the divisor below at 1 or more. Without "columns" all copies stand in one row;
        // with 0 or less, each has its own row.
        columns = std::max(1, columns);
        rf->readFloats("step", step, 2, 2);
        rf->reportUnread();
        // A rejected count leaves no copies to flush these faults, and they would end up under the
        // next element's path.
        flush(at);
        json base = j;
        // element() does not read "repeat" and would report it as unread in each copy.
        base.erase("repeat");
        // The k-th copy is numbered start + k and placed k steps from the first.
        for (int k = 0; k < count; ++k) {
            // The substituted JSON is a temporary that lives until element() returns, so nothing
            // built from it may keep a pointer into it.
            auto e = element(substitute(base, start + k), at);
            if (!e) continue;
            // Added to the position the copy read for itself, row by row. With 3 columns and a
            // step of [100, -50], copy 4 is in column 1 of row 1 and moves by 100 and -50.
            e->localPosition.x += static_cast<float>(k % columns) * step[0];
            e->localPosition.y += static_cast<float>(k / columns) * step[1];
            parent.addChild(std::move(e));
        }
    }

    void children(const json& list, const std::string& where, Element& parent) {
        if (!list.is_array()) {
            fail(where, "must be an array of elements");
            return;
        }
        for (size_t k = 0; k < list.size(); ++k) {
            const json& j = list[k];
            std::string at = where + "[" + std::to_string(k) + "]";
            // The name is taken before this entry's own substitution, so its copies share a path
            // such as elements[3] ("case{i}"). The type and contains checks must come first, as
            // indexing a const object needs an existing key.
            if (j.is_object() && j.contains("name") && j["name"].is_string())
                at += " (\"" + j["name"].get<std::string>() + "\")";
            if (j.is_object() && j.contains("repeat"))
                repeat(j, at, parent);
            else if (auto e = element(j, at))
                parent.addChild(std::move(e));
        }
    }
};

}  // namespace

std::unique_ptr<Element> buildLayout(const json& doc, const BehaviourRegistry& registry,
                                     std::string_view fileName, std::vector<LayoutError>& errors) {
    Reader r{registry, std::string(fileName), errors, {}};
    if (!doc.is_object()) {
        r.fail("top level", "a layout is an object with \"screen\" and \"elements\"");
        // Never null, even for a document that is not an object: callers learn of faults from the
        // errors.
        return std::make_unique<Element>("");
    }
    Fields top(doc, r.faults);
    std::string screen;
    top.read("screen", screen);
    auto root = std::make_unique<Element>(screen);
    const json* elements = top.take("elements");
    top.reportUnread();
    if (!elements) top.fault("elements", "is missing: a layout is an object with \"elements\"");
    r.flush("top level");
    if (elements) r.children(*elements, "elements", *root);
    return root;
}

std::unique_ptr<Element> buildLayoutFromText(std::string_view text, const BehaviourRegistry& registry,
                                             std::string_view fileName, std::vector<LayoutError>& errors) {
    // Elements are built recursively: a file nested thousands deep is refused first.
    if (const auto deep = jsonNestsTooDeep(text, kMaxLayoutDepth)) {
        errors.push_back({std::string(fileName),
                          "line " + std::to_string(deep->line) + ", column " + std::to_string(deep->column) +
                              (deep->field.empty() ? "" : " (" + deep->field + ")"),
                          "nests deeper than " + std::to_string(kMaxLayoutDepth) + " levels"});
        return nullptr;
    }
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception&) {
        // The text is parsed a second time, with a handler that records the place and message of
        // the fault.
        JsonFaultPlace where;
        json::sax_parse(text, &where);
        errors.push_back({std::string(fileName),
                          lineColumn(text, where.position > 0 ? where.position - 1 : 0),
                          "not valid JSON: " + where.message});
        return nullptr;
    }
    return buildLayout(doc, registry, fileName, errors);
}

}  // namespace eng
