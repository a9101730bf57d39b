#include <gtest/gtest.h>

#include "runtime/app/Platform.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/storage/LengthPrefixedFile.h"
#include "runtime/text/OutsideText.h"
#include "runtime/util/DebugLog.h"
#include "shell/PolicyHtml.h"
#include "shell/PrivacyPolicy.h"
#include "tests/game/GameHarness.h"

namespace {
using shell::PrivacyPolicy;

// A policy page of at least n characters, with a link and a script.
std::string policy(std::size_t n, const std::string& word = "policy") {
    std::string html =
        "<html><head><script>alert(1)</script></head><body><h1>Title</h1>"
        "<p>See <a href=\"https://example.org/terms\">terms</a>.</p><p>";
    const std::string tail = "</p></body></html>";
    while (html.size() + tail.size() < n) html += word + " ";
    // The last word may run past the goal, so the page is cut to leave exact room for the tail:
    // policy(3000) is 3000 bytes long. n must be larger than head and tail together, or the cut
    // would eat into the head.
    html.resize(n - tail.size(), ' ');
    return html + tail;
}

// Answers are handed out by the test; each request waits in `pending`.
struct FakeWeb {
    std::vector<rt::HttpClient::Callback> pending;
    std::vector<std::string> urls;
    PrivacyPolicy::Fetch fetch() {
        // The function points back at this object, which therefore has to outlive whatever holds
        // the function.
        return [this](const std::string& url, rt::HttpClient::Callback cb) {
            urls.push_back(url);
            pending.push_back(std::move(cb));
        };
    }
    // A transfer error fails the answer whatever its status.
    void answer(long status, const std::string& body, const std::string& error = "") {
        ASSERT_FALSE(pending.empty());
        // Taken off the list before it is called, because the answer may lead to a new request
        // that is added to the same list.
        auto cb = std::move(pending.front());
        pending.erase(pending.begin());
        rt::HttpResponse r;
        r.ok = status >= 200 && status < 300 && error.empty();
        r.status = status;
        r.body = body;
        // Status 0 stands for no answer at all and always carries this error, whatever the caller
        // passed.
        r.error = status ? error : "could not connect";
        cb(r);
    }
};

// `web` is declared before `g` on purpose: members are built in order and destroyed in reverse, so
// the request list exists before the game sends its first request and is still there while the
// game is taken down.
struct PanelGame {
    FakeWeb web;
    GameHarness g;
    explicit PanelGame(const std::string& name, GameHarness::SettingsOverride s = {})
        : g(components(web), name, withUrl(std::move(s))) {}
    static game::Components components(FakeWeb& web) {
        auto c = game::defaultComponents();
        c.fetchPrivacyPage = web.fetch();
        return c;
    }
    // A panel made afresh, as at the next start.
    void remake(rt::Stage& stage) {
        // There is one panel at a time, reached through static calls, so the old one goes before
        // INS is asked for another. Afterwards `pending` holds the new panel's request.
        PrivacyPolicy::release();
        PrivacyPolicy::INS(g.app().platform(), stage, web.fetch());
    }
    static GameHarness::SettingsOverride withUrl(GameHarness::SettingsOverride s) {
        // The no-ads settings overwrite what a test passed, while emplace below leaves a policy
        // address alone if the test gave its own.
        for (auto& [k, v] : GameHarness::noAds()) s[k] = v;
        s.emplace("privacy.url", "http://policy.test/privacypolicy-apps.html");
        return s;
    }
    // Needs a panel to exist, as the result of existing() is used unchecked.
    PrivacyPolicy& panel() { return *PrivacyPolicy::existing(); }
    nlohmann::json state() { return panel().state(); }
    // Reads the file itself rather than asking the panel, so tests see what a next start would
    // find; empty when there is no cache.
    std::optional<std::string> cached() {
        return rt::LengthPrefixedFile::read(panel().cachePath());
    }
};

TEST(PrivacyPolicy, ShortAnswersShowTheOfflineMessageAndLongOnesAreCached) {
    PanelGame p("privacy-len");
    ASSERT_EQ(p.web.urls, std::vector<std::string>{"http://policy.test/privacypolicy-apps.html"})
        << "an explicit http address is honoured";
    EXPECT_EQ(p.state()["text"], PrivacyPolicy::TXT_PLEASE_CONNECT) << "no cache yet";
    EXPECT_FALSE(p.state()["visible"].get<bool>());
    // One character short of a policy: 3000, used below, is the least that counts. A successful
    // answer below that is treated like being offline.
    p.web.answer(200, policy(2999));
    EXPECT_FALSE(p.state()["policy"].get<bool>());
    EXPECT_FALSE(p.cached()) << "the offline message is never cached";

    // The short answer leaves the panel without a policy, so 240 ticks later it asks again; that
    // retry is the request answered next.
    p.g.run("tick 240");
    ASSERT_EQ(p.state()["callCount"], 1);
    p.web.answer(200, policy(3000));
    EXPECT_TRUE(p.state()["policy"].get<bool>());
    EXPECT_EQ(p.cached(), policy(3000));
    const std::string shown = p.state()["text"];
    EXPECT_EQ(shown.find("alert"), std::string::npos) << "scripts are dropped";
    // The link's tags go but its text stays, so the sentence closes up around it.
    EXPECT_NE(shown.find("See terms."), std::string::npos);
    // Time enough for eight more retries, had they not been called off.
    p.g.run("tick 2000");
    EXPECT_EQ(p.state()["callCount"], 1) << "no retries once a policy shows";
}

TEST(PrivacyPolicy, FailedAnswersAreLoggedKeepWhatShowsAndAreNeverCached) {
    PanelGame p("privacy-fail");
    p.web.answer(200, policy(4000, "first"));
    rt::DebugLog::clear();
    p.g.run("tick 1");
    p.panel().hide();
    // A second start reads the cache, then the service answers with an error page.
    p.panel().show(p.g.app().stage());
    struct Case {
        long status;
        const char* error;
        const char* log;
    } cases[] = {{500, "", "status 500"},
                 {404, "", "status 404"},
                 {0, "", "could not connect"},
                 {200, "answer larger than 4194304 bytes", "answer larger than 4194304 bytes"}};
    for (const Case& c : cases) {
        // Each case begins as a new start: the cached page shows at once and a fresh request waits
        // for the failing answer.
        p.remake(p.g.app().stage());
        EXPECT_NE(p.state()["text"].get<std::string>().find("first"), std::string::npos);
        rt::DebugLog::clear();
        // The body is long enough to pass for a policy, so it must be the status or the transfer
        // error that gets it refused. The last case has status 200 and fails by its error alone.
        p.web.answer(c.status, policy(5000, "broken"), c.error);
        EXPECT_NE(p.state()["text"].get<std::string>().find("first"), std::string::npos);
        EXPECT_EQ(p.cached(), policy(4000, "first"));
        const auto lines = rt::DebugLog::lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), std::string("[errorPrivacyLoad]: GET "
                                            "http://policy.test/privacypolicy-apps.html ") +
                                    c.log);
    }
}

// Each round fails the waiting request and lets 240 ticks pass: nothing is sent during the first
// 239, and the last one sends the retry. Rounds 1 to 5 see a retry each, rounds 6 and 7 none.
TEST(PrivacyPolicy, RetriesFiveTimesEvery240TicksWhileOffline) {
    PanelGame p("privacy-retry");
    for (int i = 1; i <= 7; ++i) {
        p.web.answer(0, "");
        p.g.run("tick 239");
        EXPECT_EQ(p.web.pending.size(), 0u) << i;
        p.g.run("tick 1");
        if (i <= 5) {
            EXPECT_EQ(p.state()["callCount"], i);
            EXPECT_EQ(p.web.pending.size(), 1u);
        } else {
            EXPECT_EQ(p.web.pending.size(), 0u) << "at most five retries";
            // An empty request to be answered in the next round, since answer() insists on finding
            // one.
            p.web.pending.emplace_back([](rt::HttpResponse) {});
        }
    }
}

TEST(PrivacyPolicy, OverlongPolicyShowsButKeepsTheOldCache) {
    PanelGame p("privacy-long");
    p.web.answer(200, policy(4000, "old"));
    p.remake(p.g.app().stage());
    // Too long for the cache but not for the panel. The older page stays in the file, so a later
    // start without a connection still has a policy to show.
    p.web.answer(200, policy(70000, "new"));
    EXPECT_NE(p.state()["text"].get<std::string>().find("new"), std::string::npos);
    EXPECT_EQ(p.cached(), policy(4000, "old"));
    // A page of megabytes is a policy all the same, shown as far as the loop can lay out.
    p.remake(p.g.app().stage());
    p.web.answer(200, policy(2u << 20, "huge"));
    EXPECT_TRUE(p.state()["policy"].get<bool>());
    // The limit counts characters and size() counts bytes; a character takes up to four bytes in
    // UTF-8. The lower bound below makes sure that the page was not cut to next to nothing.
    EXPECT_LE(p.state()["text"].get<std::string>().size(), PrivacyPolicy::MAX_SHOWN_CHARACTERS * 4);
    EXPECT_GT(p.state()["text"].get<std::string>().size(), 200000u);
}

// One letter under 30 000 combining marks took seconds to lay out, at every start once
// cached; the page is cached as it came and laid out with its marks bounded.
TEST(PrivacyPolicy, APageOfStackedMarksIsLaidOutBoundedAndCachedAsItCame) {
    PanelGame p("privacy-marks");
    std::string marks;
    for (int i = 0; i < 30'000; ++i) marks += "\u0301";
    const std::string page = "<p>a" + marks + "</p>" + policy(3000);
    // The marks take two bytes each, so the page comes to 63,008 bytes. It has to fit the cache,
    // or the second pass would have nothing to read.
    ASSERT_LE(page.size(), rt::LengthPrefixedFile::maxBytes);
    // The letter with as many marks as are allowed: this must appear in the shown text, and the
    // same with one mark more must not.
    std::string bounded = "a";
    for (std::size_t i = 0; i < rt::kMaxMarksPerBase; ++i) bounded += "\u0301";
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "answered" : "from the cache");
        if (start == 0)
            p.web.answer(200, page);
        else
            p.remake(p.g.app().stage());
        // Checked on both passes, because the cache holds the page with all its marks and the
        // bound has to be applied again after reading it.
        const std::string shown = p.state()["text"];
        EXPECT_TRUE(p.state()["policy"].get<bool>());
        EXPECT_EQ(shown.find(bounded + "\u0301"), std::string::npos);
        EXPECT_NE(shown.find(bounded), std::string::npos);
        EXPECT_EQ(p.cached(), page);
    }
}

TEST(PrivacyPolicy, DragStopsAtBothEndsAndTheCloseButtonHides) {
    PanelGame p("privacy-drag");
    p.web.answer(200, policy(12000));
    auto& stage = p.g.app().stage();
    p.panel().show(stage);
    p.panel().show(stage);  // a second show changes nothing
    EXPECT_TRUE(p.state()["visible"].get<bool>());
    // The resting places at the top of the text: -340 for the text, -260 for the thumb. The drags
    // below are measured against them.
    EXPECT_EQ(p.state()["textY"], -340);
    EXPECT_EQ(p.state()["thumbY"], -260);
    // Down past the top.
    p.g.run("down 640 400\nmove 640 600\ntick\nup 640 600");
    EXPECT_EQ(p.state()["textY"], -340);
    // Up past the end: the text stops at its lowest place, the thumb at the bottom.
    p.g.run("down 640 700\nmove 640 -30000\ntick\nup 640 -30000\ntick");
    EXPECT_LT(p.state()["textY"].get<double>(), -340);
    EXPECT_DOUBLE_EQ(p.state()["thumbY"].get<double>(), 295);
    // Halfway back: the thumb follows in between.
    const double low = p.state()["textY"];
    // The text moves up as one reads on, so `low` is less than -340 and this is a positive
    // distance, half the whole way. Dragging down by it brings the text back to the middle.
    const int half = static_cast<int>((-340 - low) / 2);
    p.g.run("down 640 300\nmove 640 " + std::to_string(300 + half) + "\ntick\nup 640 300");
    EXPECT_GT(p.state()["thumbY"].get<double>(), -260);
    EXPECT_LT(p.state()["thumbY"].get<double>(), 295);
    const double y = p.state()["textY"];
    // The pointer moves on after the click; if the press on the button had also begun a drag, the
    // text would follow it.
    p.g.run("click stage.privacyPolicy.btnClose\nmove 640 100\ntick");
    EXPECT_FALSE(p.state()["visible"].get<bool>());
    EXPECT_EQ(p.state()["textY"], y) << "the close starts no drag";
    p.panel().hide();  // off the stage already: nothing
}

TEST(PolicyHtml, LinksAreBoldAndColouredAndOnlyTextRemains) {
    const auto s = shell::htmlToStyledText(
        "<p>Read <a href='https://x.test/a'>this</a> <img src='http://x/y.png'>now</p>"
        "<style>p{}</style><ul><li>one</li><li>two</li></ul>",
        0x00C26F);
    // The image and the style block leave nothing behind. Breaks are U+2028 line separators, two
    // between the paragraph and the list and one between items, and each item gets a bullet.
    EXPECT_EQ(s.text, "Read this now\u2028\u2028\u2022 one\u2028\u2022 two");
    ASSERT_EQ(s.spans.size(), 1u);
    // The span's end is exclusive, so end minus start is the length of the link's text.
    EXPECT_EQ(s.text.substr(s.spans[0].start, s.spans[0].end - s.spans[0].start), "this");
    EXPECT_TRUE(s.spans[0].bold);
    EXPECT_EQ(s.spans[0].color, 0x00C26Fu);
    EXPECT_EQ(s.links, std::vector<std::string>{"https://x.test/a"});
}

}  // namespace

namespace {

// A policy that starts with one link, so the link sits at the text's top left.
std::string linkFirst(const std::string& href) {
    return "<p><a href=\"" + href + "\">Read the full terms here</a></p>" + policy(4000);
}

TEST(PrivacyPolicy, ATapOnAWebLinkOpensItADragOrAnotherSchemeDoesNot) {
    PanelGame p("privacy-links");
    auto& stage = p.g.app().stage();
    // A reference to a list that grows over the whole test, so each case compares with the size it
    // had just before its gesture.
    const auto& opened = p.g.app().platform().links.opened();
    struct Case {
        const char* href;
        const char* gesture;  // %X %Y: the link's place on the stage
        bool opens;
    } cases[] = {
        {"https://x.test/terms", "down %X %Y\nup %X %Y", true},
        {"http://x.test/terms", "down %X %Y\ntick\nup %X %Y", true},
        {"https://x.test/drag", "down %X %Y\nmove %X 600\ntick\nup %X 600", false},
        {"javascript:alert(1)", "down %X %Y\nup %X %Y", false},
        {"file:///etc/passwd", "down %X %Y\nup %X %Y", false},
    };
    // Uses up the request from the game's start. Answers go to the oldest request, so without this
    // the first case would answer the panel it has just replaced.
    p.web.answer(200, policy(3000));
    for (const Case& c : cases) {
        p.remake(stage);
        p.web.answer(200, linkFirst(c.href));
        p.panel().show(stage);
        auto txt = p.panel().getChildByName("txt");
        ASSERT_TRUE(txt);
        // A point inside the first line of the text, where the link is, turned into stage
        // coordinates for the gesture.
        const rt::Point at = txt->localToGlobal({20, 8});
        std::string script = c.gesture;
        // Replaces each placeholder wherever it occurs; the numbers put in contain no placeholder,
        // so the search comes to an end.
        for (auto [key, v] : {std::pair{"%X", at.x}, std::pair{"%Y", at.y}})
            for (auto i = script.find(key); i != std::string::npos; i = script.find(key))
                script.replace(i, 2, std::to_string(static_cast<int>(v)));
        const std::size_t before = opened.size();
        rt::DebugLog::clear();
        p.g.run(script);
        EXPECT_EQ(opened.size(), before + (c.opens ? 1 : 0)) << c.href;
        if (c.opens) {
            ASSERT_FALSE(opened.empty());
            EXPECT_EQ(opened.back(), c.href);
        }
        const auto lines = rt::DebugLog::lines();
        const bool refused = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("[errorPrivacyLink]", 0) == 0;
        });
        // A refusal is logged for the schemes that are not web links. The dragged https link opens
        // nothing either, but that is no refusal and must leave no such line. rfind with position
        // 0 tests for a prefix.
        EXPECT_EQ(refused, !c.opens && std::string(c.href).rfind("http", 0) != 0) << c.href;
        p.panel().hide();
    }
    // A tap on plain text opens nothing.
    p.panel().show(stage);
    const std::size_t before = opened.size();
    p.g.run("down 640 700\nup 640 700");
    EXPECT_EQ(opened.size(), before);
}

}  // namespace
namespace {

// The offline message stands at the text's top, with the thumb there, at a first start and
// after a policy was on show (at _txtYm it stood far above the window: an empty panel with
// the thumb at the bottom).
TEST(PrivacyPolicy, TheOfflineMessageStandsAtTheTopWithTheThumb) {
    PanelGame p("privacy-top");
    EXPECT_FALSE(p.state()["policy"].get<bool>());
    EXPECT_EQ(p.state()["textY"], -340);
    EXPECT_EQ(p.state()["thumbY"], -260);
    p.web.answer(200, policy(12000));
    p.remake(p.g.app().stage());  // the next start shows the cached policy
    ASSERT_TRUE(p.state()["policy"].get<bool>());
    // A short answer that succeeds takes the cached policy off show, unlike a failed one, which
    // leaves it there. The message is far shorter than the policy, so text and thumb have to go
    // back to the top.
    p.web.answer(200, policy(2999));
    EXPECT_EQ(p.state()["text"], PrivacyPolicy::TXT_PLEASE_CONNECT);
    EXPECT_EQ(p.state()["textY"], -340);
    EXPECT_EQ(p.state()["thumbY"], -260);
}

// The header holds the title: a page that opens with it starts below it, its links
// still where they show.
TEST(PrivacyPolicy, APageOpeningWithTheTitleShowsItOnceInTheHeader) {
    PanelGame p("privacy-title");
    auto& stage = p.g.app().stage();
    // The heading differs from the title in case and in the blanks around it, and must still be
    // taken for the same.
    const std::string page = "<h1> privacy POLICY </h1>" + linkFirst("https://x.test/terms");
    p.web.answer(200, page);
    // The heading is left out when the page is shown, not when it is stored.
    EXPECT_EQ(p.cached(), page);
    const std::string shown = p.state()["text"];
    EXPECT_EQ(shown.rfind("Read the full terms here\n", 0), 0u) << shown.substr(0, 60);
    p.panel().show(stage);
    // The same point as in the link test: with the heading gone, the link's place in the text has
    // moved to the start, and a tap there must still find it.
    const rt::Point at = p.panel().getChildByName("txt")->localToGlobal({20, 8});
    const std::string x = std::to_string(static_cast<int>(at.x));
    const std::string y = std::to_string(static_cast<int>(at.y));
    p.g.run("down " + x + " " + y + "\nup " + x + " " + y);
    EXPECT_EQ(p.g.app().platform().links.opened(),
              std::vector<std::string>{"https://x.test/terms"});
    // Elsewhere the heading stays.
    p.remake(stage);
    // A heading that merely begins with the title says more than the header does, so it is kept.
    p.web.answer(200, "<h1>Privacy Policy of our games</h1>" + policy(4000));
    EXPECT_EQ(p.state()["text"].get<std::string>().rfind("Privacy Policy of our games", 0), 0u);
}

}  // namespace
