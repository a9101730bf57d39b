/*
 * Plays a text script against the running game and checks what it shows. runFile strips each line
 * and hands it to run, which splits it into words and picks the command. Time passes only through
 * tick and wait, which run whole frames; pointer, key and app commands act at once, between
 * frames. Paths name a node through resolve, which serves both the pointer commands and the
 * property reads of get and expect. Failures travel as exceptions up to runFile, which prints the
 * script line and ends the run, so a check needs no return value.
 */
#include "app/ScenarioRunner.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "app/GameApp.h"
#include "app/NumberArgs.h"
#include "game/GameRoot.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingSound.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/storage/AtomicFile.h"
#include "runtime/util/DebugLog.h"
#include "runtime/util/JsonDepth.h"

namespace app {
namespace {

// Empty pieces are dropped only when splitting at spaces, so "tick   5" gives two words while the
// path "root..a" keeps an empty middle name, which then has to match a child. An empty string
// gives no pieces.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep))
        if (!cur.empty() || sep != ' ') out.push_back(cur);
    return out;
}

// Values within 1e-9 of a whole number print without a fraction, so 2.9999999999 gives "3"; others
// get six significant digits, so 1234.567 gives "1234.57". Scripts compare this text, so a change
// of format changes what they must expect.
std::string number(double v) {
    if (std::abs(v - std::round(v)) < 1e-9)
        return std::to_string(static_cast<long long>(std::round(v)));
    std::ostringstream o;
    o << std::setprecision(6) << v;
    return o.str();
}

// A node counts as shown only if it and its whole parent chain are visible, as a hidden parent
// hides its children whatever their own flag says.
bool shownOnScreen(const rt::DisplayObject* n) {
    for (; n; n = n->parent())
        if (!n->visible()) return false;
    return true;
}

// Topmost first: later children before earlier ones, a child's own children before it.
rt::DisplayObject* findTopmost(rt::DisplayObject* node, const std::string& name) {
    if (auto* c = dynamic_cast<rt::Container*>(node)) {
        const auto& kids = c->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* hit = findTopmost(it->get(), name)) return hit;
    }
    // The node is tested after its children, so a child of the same name wins. A hidden match
    // yields null and the search goes on to the siblings behind it.
    return node->name() == name && shownOnScreen(node) ? node : nullptr;
}

// Runs inside the constructor's initialiser list, so the throw comes before the headless_
// reference could be bound to a null pointer.
rt::HeadlessBackend& headlessOf(GameApp& app) {
    if (!app.headless()) throw std::runtime_error("scenarios run on the headless backend");
    return *app.headless();
}

// One day of frames at 30 per second; a longer run is a typing mistake.
constexpr long long kMaxFrames = 30LL * 60 * 60 * 24;
constexpr double kMaxCoordinate = 1e6;

}  // namespace

ScenarioRunner::ScenarioRunner(GameApp& app, std::ostream& out)
    : app_(app), headless_(headlessOf(app)), out_(out) {}

void ScenarioRunner::frames(int n) {
    for (int i = 0; i < n; ++i) app_.frame();
}

int ScenarioRunner::runFile(const std::filesystem::path& script) {
    // A folder, a FIFO or an unreadable file is a failed run, never an empty one.
    const rt::AtomicFile::ReadResult read = rt::AtomicFile::readRegular(script);
    // Covers a missing script too, which comes without an error text and gets its own message.
    if (read.status != rt::AtomicFile::ReadStatus::Ok) {
        std::cerr << "cannot read scenario " << script << ": "
                  << (read.error.empty() ? "no such file" : read.error) << "\n";
        return 1;
    }
    scriptDir_ = script.parent_path();
    std::istringstream in(read.bytes);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // The cut is made at the first '#' wherever it stands, so an expected value can't contain
        // one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // Trailing blanks and the carriage return of a CRLF file must go, because expect compares
        // the rest of the line exactly.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        try {
            // Errors are caught here per line, so the message can carry the line number, which
            // also counts blank and comment lines.
            run(line);
            // The app asked to end (the leave dialog's Yes, or Back unstopped): nothing after
            // it runs, as on a device.
            if (app_.appEvents().exitRequested()) return 0;
        } catch (const std::exception& e) {
            std::cerr << script.filename().string() << ":" << lineNo << ": " << line << "\n  "
                      << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}

// Creates the missing folders above the file, so a script can write into a new output folder. A
// bare name such as "a.png" has no parent and is left in the working directory.
std::filesystem::path ScenarioRunner::outPath(const std::string& file) const {
    std::filesystem::path p(file);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    return p;
}

// The line must hold at least one word, since args[0] is read unchecked; runFile skips blank lines
// before calling.
void ScenarioRunner::run(const std::string& line) {
    const auto args = split(line, ' ');
    const std::string& cmd = args[0];
    // args also holds the command word itself, hence n + 1. Surplus words are not rejected.
    auto need = [&](std::size_t n) {
        if (args.size() < n + 1)
            throw std::runtime_error(cmd + " needs " + std::to_string(n) + " argument(s)");
    };
    // Input lands between frames; a window handles it in the next one, so the frame log
    // counts it there.
    struct InputTime {
        // log must stay declared before from, whose initialiser reads it. The destructor adds the
        // time when run is left, by a return or by an exception, and does nothing when log is
        // null.
        FrameLog* log;
        FrameLog::Times from = log ? FrameLog::Times::now() : FrameLog::Times{};
        ~InputTime() {
            if (log) log->addInput(from, FrameLog::Times::now());
        }
    };
    static const std::set<std::string> kInput = {"down", "up",         "click",   "move",
                                                 "key",  "deactivate", "activate"};
    const InputTime input{kInput.count(cmd) ? app_.frameLog() : nullptr};
    if (cmd == "tick") {
        // The upper bound of 2592000 frames also keeps the cast to int within range.
        frames(args.size() > 1 ? static_cast<int>(wholeArg(args[1], "tick", 0, kMaxFrames)) : 1);
    } else if (cmd == "wait") {
        need(1);
        // The frames that cover that much loop time.
        const double ms = realArg(args[1], "wait", 0, kMaxFrames * 1000.0 / 30);
        // Rounds up to whole frames: at 30 frames per second, 1000 ms gives 30 frames and 1010 ms
        // gives 31. Taking off 1e-9 keeps a rounding error just above a whole number from adding a
        // frame.
        frames(static_cast<int>(std::ceil(ms * app_.loop().frameRate() / 1000.0 - 1e-9)));
    } else if (cmd == "down" || cmd == "up" || cmd == "click" || cmd == "move") {
        pointer(cmd, args);
    } else if (cmd == "key") {
        need(1);
        static const std::map<std::string, rt::Key> keys = {{"back", rt::Key::Back},
                                                            {"menu", rt::Key::Menu},
                                                            {"search", rt::Key::Search},
                                                            {"other", rt::Key::Other}};
        auto it = keys.find(args[1]);
        if (it == keys.end()) throw std::runtime_error("unknown key " + args[1]);
        app_.appEvents().keyPressed(it->second);
    } else if (cmd == "deactivate") {
        app_.appEvents().deactivated();
    } else if (cmd == "activate") {
        app_.appEvents().activated();
    } else if (cmd == "network") {
        app_.networkNotice().reported(app_.backend().now());
    } else if (cmd == "net") {
        waitForNetwork(args.size() > 1 ? std::stod(args[1]) : 10000);
    } else if (cmd == "screenshot") {
        need(1);
        if (!headless_.screenshot(app_.stage(), outPath(args[1])))
            throw std::runtime_error("cannot write " + args[1]);
    } else if (cmd == "dump") {
        need(1);
        dump(outPath(args[1]));
    } else if (cmd == "get") {
        need(2);
        out_ << args[1] << " " << args[2] << " = " << property(args[1], args[2]) << "\n";
    } else if (cmd == "expect") {
        // The words field and sound are tried before a path; they can't clash with one, as a path
        // starts with stage, root or **.
        need(3);
        if (args[1] == "field")
            return expectField(args[2], line.substr(line.find(args[2]) + args[2].size() + 1));
        if (args[1] == "sound") return expectSound(args[2], args[3]);
        // Takes the text after the property name and one space, so inner spaces survive. The
        // search starts behind the path because a short name can occur earlier: in "expect root x
        // 12" the first x is in "expect", but from position 11 it is found at 12 and the value
        // starts at 14.
        std::string expected = line.substr(line.find(args[2], line.find(args[1]) + args[1].size()) +
                                           args[2].size() + 1);
        const std::string actual = property(args[1], args[2]);
        if (actual != expected)
            throw std::runtime_error("expected " + args[1] + " " + args[2] + " = " + expected +
                                     ", got " + actual);
    } else {
        throw std::runtime_error("unknown command " + cmd);
    }
}

// Throws on a bad path. The pointer is not owning, so use it before another frame can change the
// tree.
rt::DisplayObject* ScenarioRunner::resolve(const std::string& path) const {
    const auto parts = split(path, '.');
    if (parts.empty()) throw std::runtime_error("empty path");
    rt::DisplayObject* node = nullptr;
    // Index of the first part still to walk. A stage or root start uses up one part, while ** uses
    // two: "**.play_btn.label" finds play_btn first and walks on from label. Only the ** search
    // asks for visibility; the steps below it find hidden nodes too.
    std::size_t i = 1;
    if (parts[0] == "stage") {
        node = &app_.stage();
    } else if (parts[0] == "root") {
        node = app_.root();
    } else if (parts[0] == "**") {
        if (parts.size() < 2) throw std::runtime_error("**. needs a name");
        node = findTopmost(&app_.stage(), parts[1]);
        if (!node)
            throw std::runtime_error("no visible node named '" + parts[1] + "' on the stage");
        i = 2;
    } else {
        throw std::runtime_error("a path starts with stage, root or **: " + path);
    }
    for (; i < parts.size(); ++i) {
        // A node that isn't a container has no children, so it ends in the same missing node error
        // as an unknown name.
        auto* c = dynamic_cast<rt::Container*>(node);
        auto next = c ? c->getChildByName(parts[i]) : nullptr;
        if (!next) throw std::runtime_error("missing node '" + parts[i] + "' in " + path);
        node = next.get();
    }
    return node;
}

std::string ScenarioRunner::property(const std::string& path, const std::string& prop) const {
    if (path == "stage" && prop == "frameRate") return std::to_string(app_.stage().frameRate());
    rt::DisplayObject* n = resolve(path);
    // These casts are null for other kinds of node. The getters below then fall back: frame 1 of
    // 1, no children, or the word null.
    auto* clip = dynamic_cast<rt::Clip*>(n);
    auto* tf = dynamic_cast<rt::TextField*>(n);
    auto* box = dynamic_cast<rt::Container*>(n);
    // Getters rather than values, so only the requested one is computed. They capture locals by
    // reference and must not outlive this call.
    const std::map<std::string, std::function<std::string()>> props = {
        {"x", [&] { return number(n->x()); }},
        {"y", [&] { return number(n->y()); }},
        {"scaleX", [&] { return number(n->scaleX()); }},
        {"scaleY", [&] { return number(n->scaleY()); }},
        {"rotation", [&] { return number(n->rotation()); }},
        {"alpha", [&] { return number(n->alpha()); }},
        {"visible", [&] { return std::string(n->visible() ? "true" : "false"); }},
        {"mouseEnabled", [&] { return std::string(n->mouseEnabled() ? "true" : "false"); }},
        {"mouseChildren",
         [&] { return std::string(box && box->mouseChildren() ? "true" : "false"); }},
        {"width", [&] { return number(n->width()); }},
        {"height", [&] { return number(n->height()); }},
        {"numChildren", [&] { return std::to_string(box ? box->numChildren() : 0); }},
        {"filters", [&] { return std::to_string(n->filters().size()); }},
        {"currentFrame", [&] { return std::to_string(clip ? clip->currentFrame() : 1); }},
        {"totalFrames", [&] { return std::to_string(clip ? clip->totalFrames() : 1); }},
        {"currentLabel",
         [&] {
             return clip && clip->currentLabel() ? *clip->currentLabel() : std::string("null");
         }},
        {"text", [&] { return tf ? tf->text() : std::string("null"); }},
        {"bounds",
         [&] {
             const rt::Rect b = n->stageBounds();
             return number(b.x) + " " + number(b.y) + " " + number(b.w) + " " + number(b.h);
         }},
    };
    auto it = props.find(prop);
    if (it == props.end()) throw std::runtime_error("unknown property " + prop);
    return it->second();
}

rt::Point ScenarioRunner::aimPoint(const rt::Stage& stage, const rt::DisplayObject& node) {
    const rt::Rect b = node.stageBounds();
    const rt::Point centre{b.x + b.w / 2, b.y + b.h / 2};
    // A hit on a descendant counts as a hit on the node, so the walk goes up from what was hit.
    // Another node in front makes it fail.
    auto reaches = [&](rt::Point p) {
        for (const rt::DisplayObject* n = stage.hitTarget(p); n; n = n->parent())
            if (n == &node) return true;
        return false;
    };
    if (reaches(centre)) return centre;
    // Hits follow visible pixels: take the reachable point of a grid nearest the centre.
    constexpr int kSteps = 24;
    // The grid has 25 by 25 points, edges included; a node 48 wide is probed every 2 units.
    // Distance is compared first, so the hit test is skipped for points that couldn't win.
    std::optional<rt::Point> best;
    double bestDistance = 0;
    for (int i = 0; i <= kSteps; ++i) {
        for (int j = 0; j <= kSteps; ++j) {
            const rt::Point p{b.x + b.w * i / kSteps, b.y + b.h * j / kSteps};
            const double d = std::hypot(p.x - centre.x, p.y - centre.y);
            if ((!best || d < bestDistance) && reaches(p)) best = p, bestDistance = d;
        }
    }
    // With no reachable point the centre is used, and the press goes to whatever lies there.
    return best.value_or(centre);
}

void ScenarioRunner::pointer(const std::string& verb, const std::vector<std::string>& args) {
    rt::Point p;
    if (args.size() >= 3) {
        p = {realArg(args[1], verb + " x", -kMaxCoordinate, kMaxCoordinate),
             realArg(args[2], verb + " y", -kMaxCoordinate, kMaxCoordinate)};
    } else if (args.size() == 2 && verb != "move") {
        // The aim is worked out anew for each command, so an up by path follows a node that moved
        // since its down.
        p = aimPoint(app_.stage(), *resolve(args[1]));
    } else {
        throw std::runtime_error(verb + " needs a path or X Y");
    }
    rt::Stage& s = app_.stage();
    // A click is move, down and up in one go, with no frame in between.
    if (verb == "down")
        s.pointerDown(p.x, p.y);
    else if (verb == "up")
        s.pointerUp(p.x, p.y);
    else if (verb == "move")
        s.pointerMove(p.x, p.y);
    else
        s.pointerMove(p.x, p.y), s.pointerDown(p.x, p.y), s.pointerUp(p.x, p.y);
}

void ScenarioRunner::dump(const std::filesystem::path& file) const {
    game::GameRoot* root = app_.root();
    nlohmann::json j;
    j["currentFrame"] = root->currentFrame();
    auto label = root->currentLabel();
    j["currentLabel"] = label ? nlohmann::json(*label) : nlohmann::json(nullptr);
    j["fields"] = root->fieldsJson();
    j["log"] = rt::DebugLog::lines();
    // The sounds key is written only when a recording sound exists.
    if (auto* rec = app_.recordingSound()) {
        auto list = nlohmann::json::array();
        for (const auto& p : rec->playbacks())
            list.push_back({{"sound", p->sound},
                            {"loops", p->loops},
                            {"volume", p->vol},
                            {"pan", p->pn},
                            {"playing", p->playing()}});
        j["sounds"] = list;
    }
    std::ofstream out(file);
    out << j.dump(2) << "\n";
    // A file that couldn't be opened leaves the stream failed, so this check after the write
    // reports that too.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void ScenarioRunner::waitForNetwork(double limitMs) {
    // Real time, no frames: only finished transfers and decodes hand over their results.
    rt::Loop& loop = app_.loop();
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(static_cast<long long>(limitMs * 1000));
    for (;;) {
        loop.runPosted();
        // A callback run just above may start another transfer or post more work, so both must be
        // empty. This comes before the deadline check: work already finished passes even with a
        // limit of 0.
        if (loop.pendingAsync() == 0 && !loop.hasPosted()) return;
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("net: " + std::to_string(loop.pendingAsync()) +
                                     " transfer(s) still in flight after " + number(limitMs) +
                                     " ms");
        loop.waitPosted(2);
    }
}

void ScenarioRunner::expectField(const std::string& name, const std::string& expected) const {
    const nlohmann::json fields = app_.root()->fieldsJson();
    if (!fields.contains(name)) throw std::runtime_error("no field " + name);
    // Measured on the raw text, so the parser is not given anything deeper than the limit.
    if (rt::jsonNesting(expected) > rt::kMaxJsonDepth)
        throw std::runtime_error("expected field " + name + ": nested deeper than " +
                                 std::to_string(rt::kMaxJsonDepth) + " levels");
    const nlohmann::json want = nlohmann::json::parse(expected);
    const auto& got = fields.at(name);
    // Two plain numbers may differ by less than 1e-9, so 0.1 + 0.2 matches 0.3. All else,
    // including numbers inside arrays or objects, must be equal. The expected text is JSON, so a
    // string needs its quotes.
    const bool same = (got.is_number() && want.is_number())
                          ? std::abs(got.get<double>() - want.get<double>()) < 1e-9
                          : got == want;
    if (!same)
        throw std::runtime_error("expected field " + name + " = " + want.dump() + ", got " +
                                 got.dump());
}

// Accepts playing, silent, count=N or volume=V. With several playbacks of the sound running,
// volume is that of the last one in the list.
void ScenarioRunner::expectSound(const std::string& name, const std::string& state) const {
    auto* rec = app_.recordingSound();
    if (!rec) throw std::runtime_error("no recording sound");
    int playing = 0;
    double volume = -1;
    for (const auto& p : rec->playbacks())
        if (p->sound == name && p->playing()) ++playing, volume = p->vol;
    std::string actual = playing ? "playing" : "silent";
    if (state.starts_with("volume=")) {
        // A silent sound fails for any volume, so the initial -1 is never compared.
        if (!playing || std::abs(volume - realArg(state.substr(7), "volume", 0, 1e6)) > 1e-9)
            throw std::runtime_error("expected " + name + " at " + state + ", got " +
                                     (playing ? number(volume) : "silent"));
        return;
    }
    // Compared as text: count=0 holds for a silent sound, while count=02 never matches.
    if (state.starts_with("count=")) actual = "count=" + std::to_string(playing);
    if (actual != state)
        throw std::runtime_error("expected sound " + name + " " + state + ", got " + actual);
}

}  // namespace app
