// Entry point of vulmek-levels: solve, verify, show, stats and generate level files.
#include <iostream>
#include <string>
#include <vector>

#include "LevelsTool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    vulmek::tools::LevelsTool tool(std::cout, std::cerr);
    return tool.run(args);
}
