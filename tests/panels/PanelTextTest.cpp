// The texts of the in-level panels and of hints in each language, through the
// real game on both boards: the translated labels, the move-impossible message,
// the reload and back questions, the four questions of the hint panel and the
// help and hint button labels as they change, and the font sizes the
// languages set.
#include <gtest/gtest.h>

#include <string>

#include "PanelsSupport.h"

namespace {

using panels::GameRun;

// The texts expected in one language, one row for each run of the test. Rows are filled by
// position and all fields have the same type, so two swapped entries still compile and only show
// as a failed comparison; a new field needs its text at the same place in every row.
struct LanguageTexts {
    const char* code;
    const char* reload;
    const char* help;
    const char* yes;
    const char* no;
    const char* hints;
    const char* message;
    const char* reloadQuestion;
    const char* backQuestion;
    // The four hint questions cross two conditions. "fresh" is asked while no circle has been
    // erased, "reload" once one has; "Paid" is asked when the level's cluesItem entry in the store
    // is 1, "Unpaid" when it is 0.
    const char* freshUnpaid;
    const char* freshPaid;
    const char* reloadUnpaid;
    const char* reloadPaid;
};

// Lets GoogleTest print a parameter as its language code, such as "fr", when a test fails. It has
// to stay in the namespace of the type to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& o, const LanguageTexts& t) {
    return o << t.code;
}

// Compared character for character, including case, accents, spacing and punctuation, so a row
// must change together with the text the game shows.
const LanguageTexts kLanguages[] = {
    LanguageTexts{
        "en", "ReLOAD", "HeLP", "YeS", "NO", "HINTS", "Move impossible, see the Help section",
        "Do you want to reload the level?", "Do you want to go back to the level selection menu?",
        "Do you want to use the hint function to see the first circle(s) to destroy appears in black? It "
        "will cost you 1 point.",
        "Do you want to use the hint function? Black circles will show you the first circles to destroy.",
        "To get hints you need to reload the level. Do you want to use the hint function to see the first "
        "circle(s) to destroy appears in black? It will reload the level and cost you 1 point.",
        "To get hints you need to reload the level. Do you want to use the hint function? Black circle(s) "
        "will show you the first circles to destroy."},
    LanguageTexts{"fr", "ReCHARGeR", "AIDe", "OUI", "NON", "INDICeS", "Impossible, voir la section 'aide'",
                  "Voulez-vous recharger le niveau?", "Voulez-vous revenir au menu de selection de niveau?",
                  "Voulez-vous utiliser la fonction d'indice pour voir les premiers cercles a detruire "
                  "apparaitrent en noir? Cela vous coûtera 1 point.",
                  "Voulez-vous utiliser la fonction d'indice? Les cercles noirs vous montreront les premiers "
                  "cercles a detruire.",
                  "Pour obtenir des astuces, vous devez relancer le niveau. Voulez-vous utiliser la fonction "
                  "d'indice pour voir les premiers cercles a detruire apparaitrent en noir? Le niveau se "
                  "rechargera et vous coûtera 1 point.",
                  "Pour obtenir des astuces, vous devez relancer le niveau. Voulez- vous utiliser la "
                  "fonction d'indice? Des cercles noir(s) vous montrerons les premiers cercles a detruire."},
    LanguageTexts{"de", "NeU LADeN", "HILFe", "JAWOHL", "NeIN", "INDIZeS", "unmoglich, siehe Hilfebereich'",
                  "Mochten Sie das Niveau neu laden?", "Mochten Sie zum MenU Level Selection zuruckkehren?",
                  "Mochten Sie die Hinweisfunktion verwenden, um den ersten Kreis zu sehen, der Zerstorungen "
                  "in Schwarz erscheint? es kostet Sie 1 Punkt.",
                  "Mochten Sie die Hinweisfunktion verwenden? Schwarze Kreise zeigen Ihnen die ersten "
                  "Kreise, um zu zerstoren.",
                  "Um Hinweise zu erhalten, mussen Sie das Niveau neu laden.Mochten Sie die Hinweisfunktion "
                  "verwenden, um den ersten Kreis zu sehen, der Zerstorungen in Schwarz erscheint? es wird "
                  "das Niveau neu laden und Sie 1 Punkt kosten.",
                  "Um Hinweise zu erhalten, mussen Sie das Niveau neu laden. Mochten Sie die Hinweisfunktion "
                  "verwenden? Black Circle(s) zeigen Ihnen die ersten Kreise, um zu zerstoren"},
    LanguageTexts{"es", "ReCARGAR", "AYUDA", "SI", "NO", "PISTAS", "imposible, ver la seccin de 'Ayuda'",
                  "¿Quieres volver a cargar el nivel?", "¿Quieres volver al menu de seleccion de nivel?",
                  "¿Quieres usar la función de sugerencia para ver el primer circulo(s) para destruir "
                  "aparece en negro? Te costara 1 punto.",
                  "¿Quieres usar la función de sugerencia? Los circulos negros te mostraran los primeros "
                  "circulos para destruir.",
                  "Para obtener sugerencias, necesita volver a cargar el nivel. ¿Quieres usar la función de "
                  "sugerencia para ver el primer circulo (s) para destruir aparece en negro? Se volvera a "
                  "cargar el nivel y le costara 1 punto.",
                  "Para obtener sugerencias, necesita volver a cargar el nivel. ¿Quieres usar la función de "
                  "sugerencia? Circulo negro(s) te mostrara los primeros circulos para destruir."},
};

// One of the two boards the texts are checked on. The directory and the set belong together: the
// set is the first argument of "play", and the level played is 40 on both. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct Board {
    const char* name;
    const char* levels;
    int set;
    int clueKey;  // "cluesItem" + this for level 40
};

// With these values the large board runs "play 2 40" and uses the store key "cluesItem140", the
// small one "play 1 40" and "cluesItem40".
const Board kBoards[] = {{"small", "tests/panels/levels/hints6", 1, 40},
                         {"large", "tests/panels/levels/hints7", 2, 140}};

// Each test gets one board and one language, and starts a game of its own.
class PanelTexts : public ::testing::TestWithParam<std::tuple<Board, LanguageTexts>> {};

// A single run goes through all the panels, so the order of the steps counts: the fresh questions
// must be read before the swipe erases a circle, and each panel is closed before the next one is
// asked for.
TEST_P(PanelTexts, EveryLabelAndQuestionInTheLanguage) {
    const Board& b = std::get<0>(GetParam());
    const LanguageTexts& t = std::get<1>(GetParam());
    GameRun g(b.levels, t.code);
    ASSERT_TRUE(g.run("play " + std::to_string(b.set) + " 40"));
    // Both lambdas take a new dump at each call, so they show the state after the last command.
    auto panels = [&] { return g.dump()["panels"]; };
    auto question = [&] { return panels()["question"].get<std::string>(); };
    const std::string key = "cluesItem" + std::to_string(b.clueKey);

    // A copy taken as the level opens, which later commands do not change. The hint and help
    // buttons, whose labels do change, are read again through panels() further down.
    const auto labels = panels()["labels"];
    EXPECT_EQ(labels["reload"], t.reload);
    for (const char* f : {"help", "help1", "helpButton"}) EXPECT_EQ(labels[f], t.help) << f;
    for (const char* f : {"yes", "yes1"}) EXPECT_EQ(labels[f], t.yes) << f;
    for (const char* f : {"no", "no1"}) EXPECT_EQ(labels[f], t.no) << f;
    EXPECT_EQ(g.dump()["message"]["text"], t.message);

    // German yes labels are smaller and capped; the reload label shrinks outside English.
    const auto sizes = panels()["fontSizes"];
    // Both sizes are read before any panel is opened. The German limit of 11 and the reload size
    // of 12 are exact; the other cases only have to be larger.
    const float yes = sizes["yes"]["fontSize"].get<float>(),
                reload = sizes["reload"]["fontSize"].get<float>();
    EXPECT_EQ(sizes["yes1"]["fontSize"].get<float>(), yes);
    if (std::string(t.code) == "de") {
        EXPECT_FLOAT_EQ(yes, 11);
        EXPECT_FLOAT_EQ(sizes["yes"]["bestFitMax"].get<float>(), 11);
        EXPECT_FLOAT_EQ(sizes["yes1"]["bestFitMax"].get<float>(), 11);
    } else {
        EXPECT_GT(yes, 11);
    }
    if (std::string(t.code) == "en")
        EXPECT_GT(reload, 12);
    else
        EXPECT_FLOAT_EQ(reload, 12);

    // the hint panel: no circle erased yet, unpaid then paid
    g.run("call GetClue");
    // The store has not been written yet in this run, so the level counts as unpaid.
    EXPECT_EQ(question(), t.freshUnpaid);
    g.run("call clueNo");
    EXPECT_EQ(panels()["labels"]["hintButton"], t.hints);
    // Marks the level's hint as paid. The next GetClue must already show the paid question,
    // without the level being played again.
    g.run("store set " + key + " int 1");
    g.run("call GetClue");
    EXPECT_EQ(question(), t.freshPaid);
    g.run("call clueNo");

    // a circle erased: the questions ask for a reload, also when asked right after the
    // erase (on the 7 x 9 board before its shake has ended)
    g.run("store set " + key + " int 0");
    // Counted just before the swipe, so that the check below asks for exactly one circle fewer,
    // however many the level has.
    const int circles = g.dump()["numberCircle"].get<int>();
    g.run("swipe 0 right");
    g.run("frames 4");
    // Stops the test here if the swipe erased nothing, since the questions that follow only apply
    // after an erase.
    ASSERT_EQ(g.dump()["numberCircle"].get<int>(), circles - 1);
    g.run("call GetClue");
    EXPECT_EQ(question(), t.reloadUnpaid);
    g.run("call clueNo");
    g.run("wait 1.5");
    // By now the game itself reports that a reload is needed. The same question is asked again to
    // show that the answer is the same just after the erase and once the board has settled.
    ASSERT_EQ(g.dump()["reload"], true);
    g.run("call GetClue");
    EXPECT_EQ(question(), t.reloadUnpaid);
    g.run("call clueNo");
    g.run("store set " + key + " int 1");
    g.run("call GetClue");
    EXPECT_EQ(question(), t.reloadPaid);
    // pressing the hint button again closes hint mode and gives the label back
    g.run("call GetClue");
    // GetClue works as a switch: the call before the last opened the question, and this last one
    // closed it, without going through clueNo.
    EXPECT_EQ(panels()["labels"]["hintButton"], t.hints);
    g.run("call clueNo");

    // the confirmation panel's two questions
    g.run("call reloadbuttonfonction");
    // The same call follows both buttons, so the question depends on which button function ran
    // before it: reloadbuttonfonction here, backbuttonfonction below.
    g.run("call reloadpanelfonction");
    EXPECT_EQ(question(), t.reloadQuestion);
    g.run("call noreloadpanel");
    g.run("wait 0.3");
    g.run("call backbuttonfonction");
    g.run("call reloadpanelfonction");
    EXPECT_EQ(question(), t.backQuestion);
    g.run("call noreloadpanel");
    g.run("wait 0.3");

    // the help button reads "OK" while its panel is open
    g.run("call exclamation");
    // The same call opens and closes the help panel. The wait before the second call lets game
    // time pass between the two presses.
    EXPECT_EQ(panels()["labels"]["helpButton"], "OK");
    g.run("wait 2.1");
    g.run("call exclamation");
    EXPECT_EQ(panels()["labels"]["helpButton"], t.help);
}

// Two boards by four languages make eight tests.
INSTANTIATE_TEST_SUITE_P(Languages, PanelTexts,
                         ::testing::Combine(::testing::ValuesIn(kBoards), ::testing::ValuesIn(kLanguages)),
                         [](const auto& i) {
                             // Gives names such as small_en and large_de. GoogleTest needs them to
                             // be unique, so no two boards may share a name and no two languages a
                             // code.
                             return std::string(std::get<0>(i.param).name) + "_" + std::get<1>(i.param).code;
                         });

}  // namespace
