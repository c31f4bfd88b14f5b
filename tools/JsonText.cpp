/*
 * Turns a parsed JSON value's type into words that carry their own article, ready to drop into a
 * message.
 */
#include "JsonText.h"

#include <nlohmann/json.hpp>

namespace vulmek::tools {

std::string jsonTypeName(const nlohmann::json& v) {
    using json = nlohmann::json;
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        // The library stores non-negative parsed integers as unsigned, so both kinds get one
        // wording.
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        // Reached by the library's binary and discarded types.
        default:
            return "something else";
    }
}

}  // namespace vulmek::tools
