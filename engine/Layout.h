// Screen layouts as data: a JSON file under screens/ describes the element
// tree of one screen: names, tags, transforms, parts, behaviours (by
// registered class name, with their fields) and button bindings (by handler
// name). An element may carry "repeat" to lay out a grid of copies numbered
// from "start" (0 when not given); "{i}" in its strings becomes the copy's
// number, and a behaviour field that is exactly "{i}" becomes the number itself.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Element.h"

namespace eng {

struct LayoutError {
    std::string file;
    std::string where;  // path of the element, e.g. "elements[3]/children[0] (\"case{i}\")"
    std::string message;
    std::string str() const { return file + ": " + where + ": " + message; }
};

// Builds the tree under a root named after the screen. Faults are collected
// (the faulty part is skipped) so a broken layout is reported in full.
std::unique_ptr<Element> buildLayout(const nlohmann::json& doc, const BehaviourRegistry& registry,
                                     std::string_view fileName, std::vector<LayoutError>& errors);
// Parses the text first; a syntax error is reported with its line and column.
std::unique_ptr<Element> buildLayoutFromText(std::string_view text, const BehaviourRegistry& registry,
                                             std::string_view fileName, std::vector<LayoutError>& errors);

// "line L, column C" for a byte offset in a text.
std::string lineColumn(std::string_view text, size_t byteOffset);

}  // namespace eng
