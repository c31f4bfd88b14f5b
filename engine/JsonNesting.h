// Bounds for reading JSON we did not write: how deep it nests, found before it is
// parsed, and a one-line picture of a value for messages that never recurses.
//
// nlohmann's DOM parse keeps its own stack, but printing or walking a value
// recurses, so a saved file or a layout of 100,000 '[' can end the program while
// it is being reported. Every reader of the game and the level tools refuses such
// a text first, naming the line, the column and the field where it goes too deep.
// Header only: the level-format library, which links nothing of the engine, uses it.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct JsonTooDeep {
    int line = 1, column = 1;  // of the bracket that goes one level too deep
    std::string field;         // the path to it: "ints.a[0][2]", "" at the top
    // "nests deeper than 32 levels at line 3, column 9 (in ints.a[0])"; without the
    // field for a message that names it apart.
    std::string message(int limit, bool withField = true) const {
        std::string s = "nests deeper than " + std::to_string(limit) + " levels at line " +
                        std::to_string(line) + ", column " + std::to_string(column);
        if (withField && !field.empty()) s += " (in " + field + ")";
        return s;
    }
};

// The first place where `text` nests more than `limit` arrays and objects deep,
// or nullopt. Reads the text as JSON would (strings and their escapes skipped)
// without checking its grammar: the parser that follows does that.
inline std::optional<JsonTooDeep> jsonNestsTooDeep(std::string_view text, int limit) {
    struct Scope {
        bool object;
        std::string key;
        int index;
    };
    std::vector<Scope> scopes;
    int line = 1;
    std::size_t lineStart = 0;
    std::string lastString;  // the last string read: a key when a ':' follows
    auto inValue = [&]() {
        if (!scopes.empty() && !scopes.back().object) ++scopes.back().index;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        } else if (c == '"') {
            const std::size_t start = i + 1;
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            // A key is only shown, so escapes are left as written and a long one is cut.
            lastString = std::string(text.substr(start, std::min<std::size_t>(i - start, 40)));
            std::size_t next = i + 1;
            while (next < text.size() &&
                   (text[next] == ' ' || text[next] == '\t' || text[next] == '\r' || text[next] == '\n'))
                ++next;
            if (next < text.size() && text[next] == ':' && !scopes.empty() && scopes.back().object)
                scopes.back().key = lastString;
            else
                inValue();
        } else if (c == '[' || c == '{') {
            inValue();
            if (static_cast<int>(scopes.size()) >= limit) {
                JsonTooDeep at;
                at.line = line;
                at.column = static_cast<int>(i - lineStart) + 1;
                for (const Scope& s : scopes) {
                    if (s.object && !s.key.empty())
                        at.field += (at.field.empty() ? "" : ".") + s.key;
                    else if (!s.object && s.index >= 0)
                        at.field += "[" + std::to_string(s.index) + "]";
                }
                // A long path keeps its head (the field of the file) and its tail.
                if (at.field.size() > 60) {
                    const std::size_t head = at.field.find_first_of("[.", 24);
                    const std::size_t tail = at.field.find_first_of("[.", at.field.size() - 24);
                    if (head < tail && tail != std::string::npos)
                        at.field = at.field.substr(0, head) + "..." +
                                   at.field.substr(at.field[tail] == '.' ? tail + 1 : tail);
                }
                return at;
            }
            scopes.push_back(Scope{c == '{', {}, -1});
        } else if (c == ']' || c == '}') {
            if (!scopes.empty()) scopes.pop_back();
        } else if (c != ',' && c != ':' && c != ' ' && c != '\t' && c != '\r') {
            // A number, true, false or null: one value, however many characters.
            inValue();
            while (i + 1 < text.size() &&
                   std::string_view(",]}\" \t\r\n").find(text[i + 1]) == std::string_view::npos)
                ++i;
        }
    }
    return std::nullopt;
}

// Finds where a text that json::parse refused goes wrong: the DOM parser's
// overflow fault (a number beyond double range) carries no position, the
// event parser's does (run json::sax_parse with this).
struct JsonFaultPlace : nlohmann::json::json_sax_t {
    std::size_t position = 0;
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) override {
        position = pos;
        message = ex.what();
        return false;
    }
};

// A value as a message shows it: a number, a string, true, false or null as JSON
// (cut to `max` characters), an array or an object by its kind and size alone.
template <class Json>
std::string jsonPreview(const Json& v, std::size_t max = 40) {
    if (v.is_array())
        return "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " entry" : " entries");
    if (v.is_object())
        return "an object of " + std::to_string(v.size()) + (v.size() == 1 ? " field" : " fields");
    std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (s.size() > max) s = s.substr(0, max - 3) + "...";
    return s;
}

}  // namespace eng
