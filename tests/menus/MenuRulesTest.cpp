// The menus' rules as tables, played through the real game in the headless
// runner: every navigation handler (destination, static flash, click), the
// back map by button and by key, the font sizes each language sets, the
// bonus arithmetic, the bonus panel's messages, and the grow-in timings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Sim.h"

namespace {

// The simulator keeps a reference to the stream, so out must stay declared before sim: members are
// built in this order and destroyed in reverse. The language goes in through the options before
// start, which is why tests that vary it build a new Runner.
struct Runner {
    std::ostringstream out;
    vulmek::Sim sim;
    explicit Runner(const char* language = "en") : sim(options(language), out) { sim.start(); }
    static vulmek::SimOptions options(const char* language) {
        vulmek::SimOptions o;
        o.dataRoot = VULMEK_SOURCE_DIR;
        o.language = language;
        o.echoLog = false;
        return o;
    }
    // Runs one script line; the empty string when it passed, else the runner's error.
    std::string run(const std::string& l) {
        std::string error;
        int code = 0;
        // The script line goes in front of the error, so a failure gives a non-empty string even
        // when the runner supplies no text.
        return sim.runLine(l, error, code) ? std::string() : l + ": " + error;
    }
    // A running total over the life of the Runner. Tests read it before and after an action and
    // compare the difference.
    int clicks() { return sim.dump()["menuClicks"].get<int>(); }
};

// Stops the test at the first script line that fails, since the lines after it count on the screen
// and state it should have reached. ASSERT_EQ returns without a value, so the macro fits only in
// functions returning void, such as test bodies.
#define RUN(r, line) ASSERT_EQ((r).run(line), "")

// ---------------------------------------------------------------- navigation

struct Nav {
    const char* handler;
    int destination;
    // Expected state of filter.static straight after the call, and again one frame later.
    bool staticFlash;
    bool click;
};

TEST(MenuRules, EveryNavigationHandlerFlashesStaticRequestsItsScreenAndClicks) {
    const Nav table[] = {
        {"GoToAccueil", 1, true, true},
        {"GoToOptions", 2, true, true},
        {"GoToMode", 3, true, true},
        {"GoToDifficulty", 4, true, true},
        {"GoToEasy", 5, true, true},
        {"GoToEasyGrid", 6, true, true},
        {"GoToNotEasy", 7, true, true},
        {"GoToNotEasyGrid", 8, true, true},
        {"GoTo2ndPart", 9, true, true},
        {"GoToEasy2nd", 10, true, true},
        {"GoToNotEasy2nd", 11, true, true},
        {"GoToEasyGrid2nd", 12, true, true},
        {"GoToNotEasyGrid2nd", 13, true, true},
        {"gotocredits", 14, true, true},
        {"GoToColorBlindMode", 15, true, true},
        {"GotoDemoLevel", 5, true, true},
        {"BacktoDemo", 1, true, true},
        {"GoTofakescene", 16, false, false},
    };
    // One Runner serves the whole table, so a row must not depend on where the previous one ended;
    // each starts by opening a screen of its own.
    Runner r;
    for (const Nav& n : table) {
        SCOPED_TRACE(n.handler);
        // From a screen that is neither the destination nor the home screen.
        RUN(r, n.destination == 3 ? "screen 2" : "screen 3");
        // Read after the starting screen is open, so that nothing counted on the way there is
        // taken for the handler's click.
        const int before = r.clicks();
        RUN(r, std::string("call ") + n.handler);
        // No frame has run since the call: the handler only leaves a request, and the screen
        // changes later.
        RUN(r, "expect loadPending true");
        RUN(r, std::string("expect filter.static ") + (n.staticFlash ? "true" : "false"));
        EXPECT_EQ(r.clicks(), before + (n.click ? 1 : 0));
        // Tells plain navigation from Reload, which sets this flag.
        RUN(r, "expect reloadOn false");
        // the request takes effect after the frame; the static shows until the new screen starts
        RUN(r, "frames 1");
        // One frame is enough for the number to change, but the static is still showing. It takes
        // the second frame, in which the new screen starts, to clear it; merging the two steps
        // would lose that difference.
        RUN(r, "expect number " + std::to_string(n.destination));
        RUN(r, std::string("expect filter.static ") + (n.staticFlash ? "true" : "false"));
        RUN(r, "frames 1");
        RUN(r, "expect number " + std::to_string(n.destination));
        RUN(r, "expect filter.static false");  // the new screen turns it off as it starts
    }
}

TEST(MenuRules, ReloadAsksForTheSameScreenAsAReloadWithTheClickButNoStatic) {
    Runner r;
    for (int screen : {6, 8, 12, 13}) {
        SCOPED_TRACE(screen);
        RUN(r, "screen " + std::to_string(screen));
        // Gives the screen time to settle before the clicks are read and Reload is called.
        RUN(r, "wait 1");
        const int before = r.clicks();
        RUN(r, "call Reload");
        RUN(r, "expect loadPending true");
        RUN(r, "expect filter.static false");
        RUN(r, "expect reloadOn true");
        EXPECT_EQ(r.clicks(), before + 1);
        // The number cannot show a reload, as it is the same before and after. The pending load
        // and the reloadOn flag checked above are what tell that one was asked for.
        RUN(r, "expect number " + std::to_string(screen));
        RUN(r, "wait 1");
        RUN(r, "expect reloadOn false");  // the board builder took the request
    }
}

// ---------------------------------------------------------------- back map

struct Back {
    int from;
    int to;  // -1: nothing happens
};

// The map forms chains that end at the home screen: 12 leads to 10, then 9, then 3, then 1. Each
// row tests a single step, once by the button and once by the key, reopening the starting screen
// in between.
TEST(MenuRules, BackButtonAndBackKeyFollowTheBackMap) {
    const Back table[] = {{1, -1}, {2, 1},  {3, 1},  {4, 3},   {5, 4},   {6, 5},   {7, 4},   {8, 7},
                          {9, 3},  {10, 9}, {11, 9}, {12, 10}, {13, 11}, {14, -1}, {15, -1}, {16, -1}};
    Runner r;
    for (const Back& b : table) {
        SCOPED_TRACE(b.from);
        // The play screens matter only for the key: leaving 6 for 5 shows no static, while going
        // from 5 to 4 does. The button shows it in both cases.
        const bool play = b.from == 6 || b.from == 8 || b.from == 12 || b.from == 13;
        const std::string from = std::to_string(b.from);
        // Where nothing happens the expected screen is the starting one, so the same number checks
        // below serve both kinds of row.
        const std::string to = std::to_string(b.to < 0 ? b.from : b.to);

        // the back button: static and click for every destination
        RUN(r, "screen " + from);
        RUN(r, "wait 0.5");
        int before = r.clicks();
        if (b.from != 16) {  // the fake screen has no loader
            RUN(r, "call back");
            RUN(r, std::string("expect loadPending ") + (b.to < 0 ? "false" : "true"));
            RUN(r, std::string("expect filter.static ") + (b.to < 0 ? "false" : "true"));
            EXPECT_EQ(r.clicks(), before + (b.to < 0 ? 0 : 1));
            if (b.to >= 0) {
                // Asked only when there is a destination; for the -1 rows the pending flag being
                // false is the whole check.
                RUN(r, "expect sceneLoader.sceneindexnext " + to);
            }
            RUN(r, "frames 1");
            RUN(r, "expect number " + to);
        }

        // the back key: no click; static except when leaving a play screen
        RUN(r, "screen " + from);
        RUN(r, "wait 0.5");
        before = r.clicks();
        RUN(r, "key back");  // the key is seen in the next frame; the load follows it
        // Unlike the button above, no "frames" line comes first: the key line itself already
        // brings the change of screen.
        RUN(r, "expect number " + to);
        RUN(r, std::string("expect filter.static ") + (b.to >= 0 && !play ? "true" : "false"));
        EXPECT_EQ(r.clicks(), before);
        // Two more frames show that one press goes one step only: from 5 it must stay on 4 and not
        // run on to 3.
        RUN(r, "frames 2");
        RUN(r, "expect number " + to);
    }
}

TEST(MenuRules, HintModeKeepsEveryPlayScreenOpen) {
    Runner r;
    for (int screen : {8, 12, 13}) {
        SCOPED_TRACE(screen);
        const std::string s = std::to_string(screen);
        RUN(r, "screen " + s);
        RUN(r, "wait 1");
        RUN(r, "hintmode on");
        const int before = r.clicks();
        // The three ways follow one another on the same screen without reopening it, since none of
        // them may leave it or start a reload. The click total is compared once, after all three.
        for (const char* way : {"key back", "call back", "call Reload"}) {
            RUN(r, way);
            RUN(r, "frames 2");
            RUN(r, "expect number " + s);
        }
        RUN(r, "expect filter.static false");
        RUN(r, "expect reloadOn false");
        EXPECT_EQ(r.clicks(), before);
        RUN(r, "hintmode off");
        // The same call that was ignored a moment ago now works, which shows that hint mode was
        // what held the screen open. The destinations are those of the back map: 8 to 7, 12 to 10,
        // 13 to 11.
        RUN(r, "call back");
        RUN(r, "frames 2");
        RUN(r, "expect number " + std::to_string(screen == 8 ? 7 : screen == 12 ? 10 : 11));
    }
}

// ---------------------------------------------------------------- font sizes

struct Font {
    const char* language;
    int screen;
    const char* tag;
    float fontSize;
    std::optional<float> bestFitMax;  // set with the size, or left as designed
    std::optional<bool> bestFit;
};

TEST(MenuRules, FontSizesSetByLanguage) {
    const Font table[] = {
        // German rules text on the home screen: size 6 only
        {"de", 1, "scoretext", 6, std::nullopt, false},
        {"en", 1, "scoretext", 7, 7, true},
        {"fr", 1, "scoretext", 7, 7, true},
        // the options' yes label: 11 and best fit up to 11 in German
        {"de", 2, "yestranslate", 11, 11, true},
        {"en", 2, "yestranslate", 10, 10, true},
        {"es", 2, "yestranslate", 10, 10, true},
        // the back label: 13 and best fit up to 13 outside English, on every screen that has one
        {"fr", 2, "backtranslate", 13, 13, true},
        {"de", 3, "backtranslate", 13, 13, true},
        {"es", 4, "backtranslate", 13, 13, true},
        {"de", 5, "backtranslate", 13, 13, true},
        {"fr", 7, "backtranslate", 13, 13, true},
        {"es", 9, "backtranslate", 13, 13, true},
        {"de", 10, "backtranslate", 13, 13, true},
        {"fr", 11, "backtranslate", 13, 13, true},
        {"es", 14, "backtranslate", 13, 13, true},
        {"en", 2, "backtranslate", 9, 9, true},
        {"en", 11, "backtranslate", 9, 9, true},
        {"en", 14, "backtranslate", 9, 9, true},
    };
    for (const Font& f : table) {
        SCOPED_TRACE(std::string(f.language) + " screen " + std::to_string(f.screen) + " " + f.tag);
        // The language is fixed when the simulator starts, so each row needs its own Runner.
        Runner r(f.language);
        RUN(r, "screen " + std::to_string(f.screen));
        const std::string path = std::string("labels.tag=") + f.tag;
        // std::to_string on a float writes six decimals, so a size of 6 reaches the runner as
        // 6.000000.
        RUN(r, "expect " + path + ".fontSize " + std::to_string(f.fontSize));
        // An empty optional means the row makes no claim, and the value is then not checked at
        // all.
        if (f.bestFitMax) {
            RUN(r, "expect " + path + ".bestFitMax " + std::to_string(*f.bestFitMax));
        }
        if (f.bestFit) {
            RUN(r, "expect " + path + ".bestFit " + (*f.bestFit ? "true" : "false"));
        }
    }
}

// ---------------------------------------------------------------- bonus

struct Spend {
    int set;
    int mark;     // "Score" + set before
    int bonuses;  // "levelMore" + set before
    int markAfter;
    int bonusesAfter;
    const char* skippedKey;  // "" = nothing is written
};

TEST(MenuRules, SpendingABonusSkipsTheHighestOpenLevelAndReloads) {
    // The skipped level's position is the mark less one, but at least 0, and the key joins set and
    // position as text: set 2 at mark 10 gives 2 and 9, so levelMoreArray29; set 3 at mark 99
    // gives levelMoreArray398. The new mark is that position plus 2, so marks 0 and 1 both lead to
    // 2.
    const Spend table[] = {
        {1, 0, 8, 2, 7, "levelMoreArray10"},    // a fresh set: level 1 skipped, 1 and 2 open
        {2, 1, 8, 2, 7, "levelMoreArray20"},    // the mark 1 is level 1 too
        {2, 10, 3, 11, 2, "levelMoreArray29"},  // level 10 skipped
        {3, 99, 1, 100, 0, "levelMoreArray398"},
        {4, 5, 0, 5, 0, ""},      // none left: nothing happens
        {4, 5, -2, 5, -2, ""},    // a negative stock is as good as none
        {1, 100, 4, 100, 4, ""},  // every level open: the bonus is kept
    };
    // Indexed by the set's number, 1 to 4, giving the screen with its level grid. Entry 0 is only
    // a filler.
    const int screens[] = {0, 5, 7, 10, 11};
    for (const Spend& s : table) {
        SCOPED_TRACE("set " + std::to_string(s.set) + " mark " + std::to_string(s.mark));
        // A fresh simulator for each row keeps the marks and skipped levels stored by one row out
        // of the next.
        Runner r;
        const std::string n = std::to_string(s.set), screen = std::to_string(screens[s.set]);
        // Both values must be stored before the screen opens, because the screen reads them as it
        // starts.
        RUN(r, "store set Score" + n + " int " + std::to_string(s.mark));
        RUN(r, "store set levelMore" + n + " int " + std::to_string(s.bonuses));
        RUN(r, "screen " + screen);
        RUN(r, "wait 1");
        RUN(r, "expect bonus.label \"" + std::to_string(s.bonuses) + "\"");
        const int before = r.clicks();
        // Calls the yes handler directly, without opening the panel first.
        RUN(r, "call yeslevelMore");
        // True when the key's first character is not the terminator, so "" marks the rows where
        // the call must change nothing.
        const bool spent = *s.skippedKey != 0;
        RUN(r, "expect store:Score" + n + " " + std::to_string(s.markAfter));
        RUN(r, "expect store:levelMore" + n + " " + std::to_string(s.bonusesAfter));
        if (spent) {
            RUN(r, std::string("expect store:") + s.skippedKey + " 1");
            // Checked before any frame has run: the label shows the new stock at once and does not
            // wait for the reload.
            RUN(r, "expect bonus.label \"" + std::to_string(s.bonusesAfter) + "\"");
            EXPECT_EQ(r.clicks(), before + 1);
            RUN(r, "expect filter.static false");
            // the same screen again, which reads the new state
            RUN(r, "wait 1");
            RUN(r, "expect number " + screen);
            RUN(r, "expect bonus.levelmorescore " + std::to_string(s.bonusesAfter));
            RUN(r, "expect bonus.referencelevelunlock " + std::to_string(s.markAfter));
            // Levels are listed from position 0. At mark 10 the skipped level is position 9 and
            // the newly opened one is markAfter - 1 = 10; at mark 0 the lower bound keeps the
            // position from becoming -1.
            const int p = std::max(s.mark - 1, 0);  // the skipped level's position
            RUN(r, "expect levels." + std::to_string(p) + ".textColor F2A93BFF");
            RUN(r, "expect levels." + std::to_string(p) + ".imageColor F2A93BFF");
            RUN(r, "expect levels." + std::to_string(s.markAfter - 1) + ".pressable true");
            RUN(r, "expect levels." + std::to_string(s.markAfter - 1) + ".textColor FFFFFFFF");
            // With the mark at 100 the last level, position 99, is open and there is no position
            // 100 to ask about.
            if (s.markAfter < 100) {
                RUN(r, "expect levels." + std::to_string(s.markAfter) + ".pressable false");
            }
        } else {
            EXPECT_EQ(r.clicks(), before);
            RUN(r, "frames 2");
            // A negative stock is not raised to 0: the row with -2 expects the screen to keep -2.
            RUN(r, "expect bonus.levelmorescore " + std::to_string(s.bonuses));
        }
    }
}

struct Offer {
    int set;
    const char* language;
    int mark;
    int bonuses;
    const char* message;
    bool yesNo;  // yes and no shown, OK hidden; else only OK
    // Null in the rows that offer only OK; they are read only when yesNo is true.
    const char* yes;
    const char* no;
};

TEST(MenuRules, BonusPanelMessages) {
    // Neighbouring string pieces join into one message, so the line breaks inside a text mean
    // nothing while its spaces do. The French and German "nothing left" texts end in a space, the
    // English and Spanish ones do not. The German row uses mark 120 to show that a mark past 100
    // counts as everything open.
    const Offer table[] = {
        {1, "en", 0, 5,
         "This level is too difficult? Choose yes to unlock the next level, you will win 0 point. You can "
         "use "
         "this bonus 5 more times.",
         true, "YeS", "NO"},
        {1, "fr", 0, 8,
         "Ce niveau est trop difficile? Choisissez Oui pour deverrouiller le niveau suivant, vous gagnerez 0 "
         "point.Vous pouvez utiliser ce bonus 8 fois de plus.",
         true, "OUI", "NON"},
        // set 2 writes two spaces before the number in French, and only there
        {2, "fr", 3, 2,
         "Ce niveau est trop difficile? Choisissez Oui pour deverrouiller le niveau suivant, vous gagnerez 0 "
         "point.Vous pouvez utiliser ce bonus  2 fois de plus.",
         true, "OUI", "NON"},
        {2, "en", 3, 2,
         "This level is too difficult? Choose yes to unlock the next level, you will win 0 point. You can "
         "use "
         "this bonus 2 more times.",
         true, "YeS", "NO"},
        {3, "fr", 3, 1,
         "Ce niveau est trop difficile? Choisissez Oui pour deverrouiller le niveau suivant, vous gagnerez 0 "
         "point.Vous pouvez utiliser ce bonus 1 fois de plus.",
         true, "OUI", "NON"},
        {4, "de", 0, 8,
         "Dieses Niveau ist zu schwierig? Wählen Sie Ja, um die nächste ebene freizuschalten, Sie gewinnen 0 "
         "Punkt.Sie konnen diesen Bonus 8 weitere Male verwenden.",
         true, "JAWOHL", "NeIN"},
        {3, "es", 99, 4,
         "este nivel es demasiado dificil? elija Si para desbloquear el siguiente nivel, ganaras 0 "
         "puntos.Puedes "
         "usar este bono 4 mas veces mas.",
         true, "SI", "NO"},
        // none left
        {1, "en", 4, 0, "Sorry, you already used all yours level unlock bonus.", false, nullptr, nullptr},
        {2, "fr", 4, 0, "Desole, vous avez deja utilise tous les bonus de deverrouillage de votre niveau.",
         false, nullptr, nullptr},
        {3, "de", 4, 0, "es tut uns leid, Sie haben bereits den gesamten Niveauentriegelungsbonus verwendet.",
         false, nullptr, nullptr},
        {4, "es", 4, 0, "Lo siento, ya usaste todo el bono de desbloqueo de nivel tuyo.", false, nullptr,
         nullptr},
        // nothing left to open
        {1, "en", 100, 3, "Sorry, you have no more level to unlock.", false, nullptr, nullptr},
        {2, "fr", 100, 3, "Desole, vous n'avez plus de niveau a deverrouiller. ", false, nullptr, nullptr},
        {3, "de", 120, 3, "es tut uns leid, Sie haben kein Niveau mehr zum entsperren. ", false, nullptr,
         nullptr},
        {4, "es", 100, 3, "Lo siento, no tienes mas nivel para desbloquear.", false, nullptr, nullptr},
    };
    const int screens[] = {0, 5, 7, 10, 11};
    for (const Offer& o : table) {
        SCOPED_TRACE("set " + std::to_string(o.set) + " " + o.language + " mark " + std::to_string(o.mark));
        Runner r(o.language);
        const std::string n = std::to_string(o.set);
        RUN(r, "store set Score" + n + " int " + std::to_string(o.mark));
        RUN(r, "store set levelMore" + n + " int " + std::to_string(o.bonuses));
        RUN(r, "screen " + std::to_string(screens[o.set]));
        RUN(r, "wait 1");
        RUN(r, "call levelMore");
        // Longer than the 0.4 s the panel takes to grow, so the scale below has reached its full
        // size.
        RUN(r, "wait 0.5");
        RUN(r, "expect bonus.panel.active true");
        RUN(r, "expect bonus.panel.scale [1,1]");
        RUN(r, std::string("label levelmorepaneltext \"") + o.message + "\"");
        RUN(r, std::string("expect bonus.yes ") + (o.yesNo ? "true" : "false"));
        RUN(r, std::string("expect bonus.no ") + (o.yesNo ? "true" : "false"));
        RUN(r, std::string("expect bonus.ok ") + (o.yesNo ? "false" : "true"));
        // Besides choosing the checks, this keeps the null yes and no texts from being added to a
        // string.
        if (o.yesNo) {
            RUN(r, std::string("label yestranslate \"") + o.yes + "\"");
            RUN(r, std::string("label notranslate \"") + o.no + "\"");
            // The same sizes the options screen gives its yes label: 11 in German, 10 otherwise.
            const bool german = std::string(o.language) == "de";
            RUN(r, std::string("expect labels.tag=yestranslate.fontSize ") + (german ? "11" : "10"));
            RUN(r, std::string("expect labels.tag=yestranslate.bestFitMax ") + (german ? "11" : "10"));
        }
        // nothing is written by showing the panel
        RUN(r, "expect store:Score" + n + " " + std::to_string(o.mark));
        RUN(r, "expect store:levelMore" + n + " " + std::to_string(o.bonuses));
    }
}

struct Timing {
    int screen;
    float buttonWait;   // before the bonus button grows
    float panelShrink;  // nolevelMore
};

TEST(MenuRules, GrowAndShrinkTimings) {
    const Timing table[] = {{5, 0.2f, 0.4f}, {7, 0.6f, 0.4f}, {10, 0.2f, 0.2f}, {11, 0.2f, 0.2f}};
    // The simulator's step as the timings below assume it, used to leave a margin of whole frames
    // around each moment.
    const float frame = 1.0f / 30.0f;
    for (const Timing& t : table) {
        SCOPED_TRACE(t.screen);
        Runner r;
        // Opens a few levels of the screen's own set, so that position 0 is open and position 99
        // is not; comparing the two shows that locked buttons grow alike.
        RUN(r, "store set Score" +
                   std::to_string(t.screen == 5    ? 1
                                  : t.screen == 7  ? 2
                                  : t.screen == 10 ? 3
                                                   : 4) +
                   " int 4");
        RUN(r, "screen " + std::to_string(t.screen));
        // The three helpers take a new dump at each call, so they give the state at that moment. A
        // value kept from before a wait would be stale, which is what first relies on.
        auto level = [&](int i) {
            return r.sim.dump()["levels"][static_cast<size_t>(i)]["scale"].get<float>();
        };
        auto button = [&] { return r.sim.dump()["bonus"]["button"][0].get<float>(); };
        auto panel = [&] { return r.sim.dump()["bonus"]["panel"]; };
        // level buttons grow from 0 over 0.4 s, open or not; the first step is in the start frame
        const float first = level(0);
        EXPECT_GT(first, 0.0f);
        // At most two frames of growth: 2/30 s out of 0.4 s is about 0.17, with a little room for
        // rounding.
        EXPECT_LE(first, 2 * frame / 0.4f + 1e-3f);
        EXPECT_FLOAT_EQ(level(99), first);
        EXPECT_FLOAT_EQ(button(), 0.0f);
        // the bonus button waits, then grows over 0.4 s
        RUN(r, "wait " + std::to_string(t.buttonWait - 2 * frame));
        // Still 0 two frames before the wait is over: on screen 7 that is after 0.6 - 0.067, about
        // 0.53 s.
        EXPECT_FLOAT_EQ(button(), 0.0f);
        RUN(r, "wait 0.2");
        // The wait ended at most 0.2 s ago and at least about 0.13 s ago, so the button stands
        // between a third and a half of its size, well within these bounds.
        EXPECT_GT(button(), 0.2f);
        EXPECT_LT(button(), 0.8f);
        RUN(r, "wait 0.3");
        // Another 0.3 s brings the growth past 0.4 s, and the scale must stop at exactly 1.
        EXPECT_FLOAT_EQ(button(), 1.0f);
        EXPECT_FLOAT_EQ(level(0), 1.0f);
        EXPECT_FLOAT_EQ(level(99), 1.0f);
        // the panel grows in 0.4 s and shrinks in the set's time, then goes inactive
        RUN(r, "call levelMore");
        RUN(r, "wait 0.3");
        // 0.3 s into a growth of 0.4 s; the next wait takes it to 0.5 s, past the end.
        EXPECT_LT(panel()["scale"][0].get<float>(), 1.0f);
        RUN(r, "wait 0.2");
        EXPECT_FLOAT_EQ(panel()["scale"][0].get<float>(), 1.0f);
        RUN(r, "call nolevelMore");
        // Stops three frames, 0.1 s, short of the end: 0.3 s for screens 5 and 7, 0.1 s for 10 and
        // 11. The panel must still be active and visible there, so shrinking too fast fails.
        RUN(r, "wait " + std::to_string(t.panelShrink - 3 * frame));
        EXPECT_TRUE(panel()["active"].get<bool>());
        EXPECT_GT(panel()["scale"][0].get<float>(), 0.0f);
        RUN(r, "wait 0.2");
        // The last 0.2 s passes the end by 0.1 s. The panel has to reach scale 0 and also be
        // switched off, not merely be too small to see.
        EXPECT_FALSE(panel()["active"].get<bool>());
        EXPECT_FLOAT_EQ(panel()["scale"][0].get<float>(), 0.0f);
    }
}

}  // namespace
