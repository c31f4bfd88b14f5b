// The menu texts, exactly as the game shows them.
#include "shell/menus/MenuTexts.h"

namespace vulmek {

namespace {
// Holds the menu wording as constant data in two groups: a table that ties each text to a tag and
// to screen numbers, and named constants that components pick for themselves.
// SceneLoader::fillTexts walks the table when a screen starts and writes the rows that list the
// current screen. The language index selects the entry directly and the arrays do not check it, so
// a caller has to keep it within 0 to 3, as SceneLoader and ScorePanelScript do.
const Texts4 kPart1{"PART 1", "PARTIe 1", "TeIL 1", "PARTe 1"};
// Screen 3 shows both part labels, each under its own tag. Screens 4, 5 and 7 take only part 1,
// and 9, 10 and 11 only part 2, so a screen added to either part needs its number in that row.
const Texts4 kPart2{"PART 2", "PARTIe 2", "TeIL 2", "PARTe 2"};
// The small e among capitals is in the data itself, here and in many other labels; no code changes
// the case.
const Texts4 kPresets{"PReSeTS", "OPTIONS", "OPTIONeN", "OPCIONeS"};
const Texts4 kLanguages{"LANGUAGeS", "LANGAGeS", "SPRACHeN", "IDIOMAS"};
}  // namespace

// No tag occurs twice in the table. If two rows shared a tag and a screen, the later one would
// overwrite the earlier, since rows are applied in order. The "levelmorepaneltext" row for screen
// 2 carries the question about resetting the game, not a bonus message, so the tag alone does not
// tell what a text says.
const std::vector<ScreenText>& screenTexts() {
    // Built on the first call and kept until the program ends, so the returned reference and the
    // pointers in its rows stay valid for callers.
    static const std::vector<ScreenText> table{
        {{1}, "playtranslate", {"PLAY", "JOUeR", "ABSPIeLeN", "JUeGO"}},
        {{1, 2}, "presettranslate", kPresets},
        {{1},
         "scoretext",
         {"Success a level without hints: +2 points \n Success a level with hints: +1 point \n Unlock a "
          "level: +0 point",
          "Reussir un niveau sans indices: +2 points \n Reussir un niveau avec indices: +1 point \n "
          "Deverrouiller un "
          "niveau: +0 point",
          "erfolg ein Level ohne Hinweise: +2 Punkte \n erfolg ein Level mit Hinweisen: +1 Punkt \n "
          "entsperren Sie ein "
          "Level: +0 Punkt",
          "exito un nivel sin consejos: +2 puntos \n exito un nivel con consejos: +1 punto \n Desbloquear un "
          "nivel: +0 "
          "punto"}},
        {{3}, "modetranslate", {"PARTS", "PARTIES", "TEILS", "PARTES"}},
        {{3, 4, 5, 7}, "partie1translate", kPart1},
        {{3, 9, 10, 11}, "partie2translate", kPart2},
        {{2, 15}, "languagetranslate", kLanguages},
        {{15},
         "languagetranslate1",
         {"CHOOSe A LANGUAGe:", "CHOISISSeZ UNe LANGUe:", "WAHLeN SIe eINe SPRACHe:", "eLIGe UN IDIOMA:"}},
        {{2},
         "levelmorepaneltext",
         {"Do you want to reset the game? It will erase your score and your progression. Try to get a better "
          "score!",
          "Voulez-vous reinitialiser le jeu? Cela effacera votre score et votre progression.essayez "
          "d'obtenir un "
          "meilleur score!",
          "Mochten Sie das Spiel zurücksetzen? es wird Ihre Punktzahl und Ihren Fortschritt loschen. "
          "Versuchen Sie, "
          "eine bessere Punktzahl zu erhalten!",
          "¿Quieres restablecer el juego? Borrara tu puntuacion y tu progresion. ¡Intenta obtener una mejor "
          "puntuacion!"}},
        {{2},
         "colorblindtranslate",
         {"COLORBLIND MODe", "MODe DALTONIeN", "FARBBLIND-MODUS", "MODO DALTONICO"}},
        {{2}, "yestranslate", {"YeS", "OUI", "JAWOHL", "SI"}},
        {{2}, "notranslate", {"NO", "NON", "NeIN", "NO"}},
        {{2}, "musictranslate", {"MUSIC", "MUSIQUe", "MUSIK", "MUSICA"}},
        {{2}, "soundtranslate", {"SOUNDS", "SONS", "GeRAUSCHe", "SONIDOS"}},
        // What the controls do, said beside them.
        {{2}, "resettranslate", {"ReSeT", "ReINITIALISeR", "ZURUCKSeTZeN", "ReINICIAR"}},
        {{1},
         "scorehint",
         {"Hold to see the rules", "Maintenez pour voir les regles", "Gedruckt halten fur die Regeln",
          "Manten pulsado para ver las reglas"}},
        {{4, 9}, "easytranslate", {"eASY", "FACILe", "LeICHT", "FACIL"}},
        {{4, 9}, "hardtranslate", {"HARD", "DIFFICILe", "SCHWeR", "DIFICIL"}},
        {{14}, "creditstranslate", {"CReDITS", "CReDITS", "MITWIRKeNDe", "CReDITOS"}},
        {{14},
         "creditstext",
         {"Version 0.1.0\n\nFonts\nLeague Spartan: SIL OFL 1.1\nDejaVu Sans: Bitstream Vera licence\n\n"
          "Libraries\nSDL2: zlib licence\nSDL2_mixer: zlib licence\nstb: public domain or MIT licence\n"
          "nlohmann/json: MIT licence",
          "Version 0.1.0\n\nPolices\nLeague Spartan: SIL OFL 1.1\nDejaVu Sans: licence Bitstream Vera\n\n"
          "Bibliotheques\nSDL2: licence zlib\nSDL2_mixer: licence zlib\nstb: domaine public ou licence MIT\n"
          "nlohmann/json: licence MIT",
          "Version 0.1.0\n\nSchriften\nLeague Spartan: SIL OFL 1.1\nDejaVu Sans: Bitstream-Vera-Lizenz\n\n"
          "Bibliotheken\nSDL2: zlib-Lizenz\nSDL2_mixer: zlib-Lizenz\nstb: gemeinfrei oder MIT-Lizenz\n"
          "nlohmann/json: MIT-Lizenz",
          "Version 0.1.0\n\nFuentes\nLeague Spartan: SIL OFL 1.1\nDejaVu Sans: licencia Bitstream Vera\n\n"
          "Bibliotecas\nSDL2: licencia zlib\nSDL2_mixer: licencia zlib\nstb: dominio publico o licencia MIT\n"
          "nlohmann/json: licencia MIT"}},
    };
    return table;
}

// A const at namespace scope is private to its file by default; the extern declarations in the
// included header let other files link to this and the constants below. As a table row this label
// would need each of its screen numbers listed; fillTexts tests for the three exceptions instead.
const Texts4 kBackTexts{"BACK", "ReTOUR", "ZURUCK", "eSPALDA"};
// SceneLoader::reset hands one of these to the platform just before it quits. The text is a
// literal, so the pointer stays valid after the screen's components are gone.
const Texts4 kFarewell{"Tap to play again", "Touchez pour rejouer", "Tippen Sie, um wieder zu spielen",
                       "Toca para jugar de nuevo"};

// Differs from the table's "scoretext" row in the French word "astuces" and in where the German
// line breaks fall. ScorePanelScript writes this wording at its start; on screen 1 SceneLoader
// starts later and puts the table's row over it. A change to the scoring rules therefore has to be
// made in both places.
const Texts4 kScorePanelRules{
    "Success a level without hints: +2 points \n Success a level with hints: +1 point \n Unlock a level: +0 "
    "point",
    "Reussir un niveau sans indices: +2 points \n Reussir un niveau avec astuces: +1 point \n Deverrouiller "
    "un niveau: "
    "+0 point",
    "erfolg ein Level ohne Hinweise: +2 \n Punkte erfolg ein Level mit Hinweisen: +1 Punkt \n entsperren Sie "
    "ein "
    "Level: +0 Punkt",
    "exito un nivel sin consejos: +2 puntos \n exito un nivel con consejos: +1 punto \n Desbloquear un "
    "nivel: +0 punto"};

// One of two refusals: this one is for bonuses that have run out, the next for levels that have
// run out.
const Texts4 kBonusAllUsed{
    "Sorry, you already used all yours level unlock bonus.",
    "Desole, vous avez deja utilise tous les bonus de deverrouillage de votre niveau.",
    "es tut uns leid, Sie haben bereits den gesamten Niveauentriegelungsbonus verwendet.",
    "Lo siento, ya usaste todo el bono de desbloqueo de nivel tuyo."};

const Texts4 kBonusNoLevelLeft{"Sorry, you have no more level to unlock.",
                               "Desole, vous n'avez plus de niveau a deverrouiller. ",
                               "es tut uns leid, Sie haben kein Niveau mehr zum entsperren. ",
                               "Lo siento, no tienes mas nivel para desbloquear."};

// First half of a sentence built around a number: with 3, the English ends "You can use this bonus
// 3 more times." Each half carries the space on its own side of the number, so the code that joins
// them need not add one.
const Texts4 kBonusOfferBefore{
    "This level is too difficult? Choose yes to unlock the next level, you will win 0 point. You can use "
    "this bonus ",
    "Ce niveau est trop difficile? Choisissez Oui pour deverrouiller le niveau suivant, vous gagnerez 0 "
    "point.Vous "
    "pouvez utiliser ce bonus ",
    "Dieses Niveau ist zu schwierig? Wählen Sie Ja, um die nächste ebene freizuschalten, Sie gewinnen 0 "
    "Punkt.Sie "
    "konnen diesen Bonus ",
    "este nivel es demasiado dificil? elija Si para desbloquear el siguiente nivel, ganaras 0 puntos.Puedes "
    "usar este "
    "bono "};

// The German half carries the verb, "verwenden", that completes "konnen diesen Bonus" in the first
// half, so the two have to be edited together.
const Texts4 kBonusOfferAfter{" more times.", " fois de plus.", " weitere Male verwenden.",
                              " mas veces mas."};
// The same words as the "yestranslate" row, which serves screen 2 only. The two copies are
// independent, and the same holds for kBonusNo and "notranslate".
const Texts4 kBonusYes{"YeS", "OUI", "JAWOHL", "SI"};
const Texts4 kBonusNo{"NO", "NON", "NeIN", "NO"};

// Equal to the French entry of kBonusOfferBefore apart from the extra space at the end, so a
// change to that sentence belongs here too.
const char* const kBonusOfferBeforeFrenchSet2 =
    "Ce niveau est trop difficile? Choisissez Oui pour deverrouiller le niveau suivant, vous gagnerez 0 "
    "point.Vous "
    "pouvez utiliser ce bonus  ";

}  // namespace vulmek
