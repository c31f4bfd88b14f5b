// vulmek-sim: the real game with no window, driven by a script (see Sim.h).
#include <fstream>
#include <iostream>
#include <string>

#include "app/sim/Sim.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "tools/Options.h"

// Turns the command line into a SimOptions, checks the paths it names, then boots a Sim and lets
// the script decide the exit code. Parsing writes straight into opts through the references given
// to the options, so the checks after it see the final values. Each check returns early, before a
// Sim exists, so a bad path starts no game. The script comes from a file or standard input, and
// what the Sim prints goes to standard output.
int main(int argc, char** argv) {
    vulmek::SimOptions opts;
    std::string script = "-";
    bool quiet = false;
    auto app = vulmek::cli::makeApp(
        "vulmek-sim",
        "The game with no window, driven by a script of lines such as \"click Play\", \"wait 2\" "
        "and \"dump\": simulated time, the real input path. Exit 1 when an expect fails, 2 on a bad "
        "line.");
    vulmek::cli::addVersion(*app, "vulmek-sim");
    app->add_option("SCRIPT", script, "the script to run; - (the default) reads it from the input");
    app->add_option("--store", opts.storePath, "the settings file (default: a fresh one, removed at exit)")
        ->type_name("PATH");
    // A CLI11 check returns its error message, and an empty string means the value is accepted.
    app->add_option("--lang", opts.language,
                    "the device language: en (default), fr, de, es or any other code")
        ->type_name("CODE")
        ->check([](const std::string& code) { return code.empty() ? "needs a language code" : ""; });
    vulmek::cli::addNumber<uint64_t>(*app, "--seed", opts.seed, 0, UINT64_MAX,
                                     "the game's random draw (default 1)");
    app->add_option("--levels", opts.levelsDir, "read the level catalogues from DIR instead of leveldata/")
        ->type_name("DIR");
    app->add_option("--data", opts.dataRoot, "the game's data folder (screens/, leveldata/, assets/)")
        ->type_name("DIR");
    app->add_option_function<std::string>(
           "--size",
           [&opts](const std::string& v) {
               // The fourth conversion catches trailing text: "1080x2400" fills three fields and
               // passes, "1080x2400px" fills four and is refused, and "1080x" fills only two.
               int w = 0, h = 0;
               char x = 0, extra = 0;
               if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') ||
                   w <= 0 || h <= 0 || w > 16384 || h > 16384)
                   throw CLI::ValidationError("--size: \"" + v +
                                              "\" is not WIDTHxHEIGHT in pixels, e.g. 1080x2400");
               opts.size = {w, h};
           },
           "the device's display in pixels (default 1080x2400)")
        ->type_name("WxH");
    app->add_flag("--quiet", quiet, "leave out the game's log lines");
    std::string names;
    for (const std::string& n : vulmek::Sim::commandNames()) names += (names.empty() ? "" : " ") + n;
    app->footer("Script commands: " + names + ".");
    // A value here ends the run with that exit code; an empty result means carry on.
    if (auto code = vulmek::cli::parse(*app, argc, argv, std::cout, std::cerr)) return *code;
    opts.echoLog = !quiet;

    if (!opts.storePath.empty()) {
        // Only a regular file (or a missing one) is read or replaced: never a folder or a device.
        if (const std::string why = eng::FileStoreBackend::unusablePath(opts.storePath); !why.empty())
            return vulmek::cli::usageError(
                *app, "--store " + opts.storePath + " " + why + "; the settings need a file", std::cerr);
    }
    // Noted first because locateData gets opts.dataRoot as its output too. A bad folder given by
    // the user is a usage error; failing to find the default one exits with 1.
    const bool dataGiven = !opts.dataRoot.empty();
    if (std::string problem;
        !eng::ResourceDir::locateData(opts.dataRoot, argc > 0 ? argv[0] : nullptr, opts.dataRoot, problem)) {
        std::cerr << "vulmek-sim: " << problem << ".\n";
        return dataGiven ? vulmek::cli::kUsageError : 1;
    }

    // Declared outside the if so that the stream is still open when runScript reads through the
    // pointer.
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
