// vulmek-sim [--store PATH] [--lang CODE] [--seed N] [--levels DIR] [--size WxH] [SCRIPT|-]
#include <fstream>
#include <iostream>
#include <string>

#include "app/sim/Sim.h"
#include "engine/Store.h"

namespace {

// Turns the command line into SimOptions and an input stream, then runs the script through a Sim,
// whose result becomes the exit code. A bad argument leaves through usage(), which prints to
// stderr and gives 2, the code runScript also uses for a bad script. Every check comes before the
// Sim is built, so a refused command line never boots a screen.
int usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "vulmek-sim: " << problem << "\n";
    std::cerr << "usage: vulmek-sim [--store PATH] [--lang en|fr|de|es|...] [--seed N] [--levels DIR]"
                 " [--size WxH] [--quiet] [SCRIPT|-]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    vulmek::SimOptions opts;
    std::string script = "-";
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Advances i past the value it takes, so the loop does not read that word again as an
        // option or a script; false when the option is the last word.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            usage("");
            return 0;
        } else if (a == "--store") {
            if (!value(opts.storePath)) return usage("--store needs a path");
        } else if (a == "--lang") {
            if (!value(opts.language) || opts.language.empty()) return usage("--lang needs a language code");
        } else if (a == "--levels") {
            if (!value(opts.levelsDir)) return usage("--levels needs a folder");
        } else if (a == "--data") {
            if (!value(opts.dataRoot)) return usage("--data needs a folder");
        } else if (a == "--quiet") {
            opts.echoLog = false;
        } else if (a == "--seed") {
            if (!value(v)) return usage("--seed needs a number");
            try {
                size_t used = 0;
                // stoull takes "-1" as 2^64 - 1: a sign is refused before it wraps round.
                if (v.empty() || v[0] == '-' || v[0] == '+' || v[0] == ' ') throw std::invalid_argument(v);
                opts.seed = std::stoull(v, &used);
                // stoull stops at the first character that is no digit: "12x" gives used = 2
                // against a size of 3. This throw shares the catch with stoull's own, for no
                // digits or a number over 64 bits.
                if (used != v.size()) throw std::invalid_argument(v);
            } catch (const std::exception&) {
                return usage("--seed: \"" + v + "\" is not a whole number");
            }
        } else if (a == "--size") {
            if (!value(v)) return usage("--size needs WxH");
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // The last %c catches trailing text: "1080x2400" fills three fields, "1080x2400p" four
            // and "1080" one, so only exactly 3 passes.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
                w <= 0 || h <= 0 || w > 16384 || h > 16384)
                return usage("--size: \"" + v + "\" is not WIDTHxHEIGHT in pixels, e.g. 1080x2400");
            opts.size = {w, h};
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usage("unknown option \"" + a + "\"");
        } else {
            // script already holds "-" by default, so only the flag can tell that a script was
            // named; a lone "-" also counts as one.
            if (haveScript) return usage("only one script can be given");
            script = a;
            haveScript = true;
        }
    }

    if (!opts.storePath.empty()) {
        // Only a regular file (or a missing one) is read or replaced: never a folder or a device.
        if (const std::string why = eng::FileStoreBackend::unusablePath(opts.storePath); !why.empty())
            return usage("--store " + opts.storePath + " " + why + "; the settings need a file");
    }

    // Declared outside the if because in may point to it until runScript returns.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "vulmek-sim: cannot open the script " << script << "\n";
            return 2;
        }
        in = &file;
    }
    vulmek::Sim sim(opts, std::cout);
    sim.start();
    return sim.runScript(*in, script == "-" ? "<stdin>" : script);
}
