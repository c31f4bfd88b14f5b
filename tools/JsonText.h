// Words for JSON values in the messages of the level tools' file readers.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace vulmek::tools {

// What a value is, as a fault message says it: "an integer", "a number", "a string", ...
std::string jsonTypeName(const nlohmann::json& value);

}  // namespace vulmek::tools
