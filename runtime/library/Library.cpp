/*
 * Turns the symbol files in the assets folder into display nodes, and keeps a cache of parsed
 * drawings that a worker thread can fill early. Symbols, factories and frame scripts sit in
 * separate tables joined only by name, and they are looked up at the moment a clip is made, so
 * they have to be filled before create() is called. create() goes through instantiate() to bind(),
 * which hands the clip a callback to makeChild(), and that in turn instantiates nested clips.
 * drawingsMutex_ guards the drawings, the queue and the loading mark; the three tables are used
 * without a lock, so the worker must not touch them.
 */
#include "runtime/library/Library.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "runtime/display/Graphic.h"
#include "runtime/display/TextField.h"
#include "runtime/library/SymbolGraph.h"
#include "runtime/library/SymbolJson.h"
#include "runtime/render/Drawing.h"

namespace rt {

Library::Library(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}
Library::~Library() = default;

void Library::loadSymbols() {
    const auto dir = assetsDir_ / "symbols";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception, so it
    // ends in the message below.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Without it the app would show a black stage and carry on as if all were well.
    if (files.empty())
        throw std::runtime_error("no scene data in the assets folder " + assetsDir_.string() +
                                 " (expected " + dir.string() + "/*.json)");
    // Directory order is unspecified, and a later file replaces symbols of the same name: if
    // a.json and b.json both define one, b.json's is kept.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) loadSymbolsFrom(f);
}

// All or nothing: the symbols gather in a local map, and a parse or nesting error throws before
// the library has changed.
void Library::loadSymbolsFrom(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    if (!j.is_object()) throw std::runtime_error(file.string() + ": expected an object of symbols");
    std::map<std::string, Symbol> incoming;
    for (auto& [name, body] : j.items()) {
        if (name.starts_with("//")) continue;  // comments
        incoming[name] = parseSymbol(name, body);
    }
    std::vector<std::string> names;
    for (const auto& entry : incoming) names.push_back(entry.first);
    // Checked with what earlier files gave, before any of this file's symbols is kept.
    const SymbolLookup find = [&](const std::string& n) -> const Symbol* {
        // This file's version comes first, because it is the one that will replace an earlier
        // symbol of that name.
        if (auto it = incoming.find(n); it != incoming.end()) return &it->second;
        return symbol(n);
    };
    try {
        checkSymbolNesting(names, find, kMaxNesting);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    for (auto& entry : incoming) addSymbol(std::move(entry.second));
}

void Library::addSymbol(Symbol s) {
    std::string name = s.name;
    symbols_[name] = std::move(s);
}

const Symbol* Library::symbol(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : &it->second;
}

// A second factory for a name replaces the first. It must not return null, since bind()
// dereferences the result.
void Library::registerClass(const std::string& name, Factory f) {
    factories_[name] = std::move(f);
}

// Unlike factories, scripts add up: two for the same frame are both kept, in order of
// registration. Clips already bound do not get later ones.
void Library::registerFrameScript(const std::string& className, int frame, FrameScript s) {
    scripts_[className].emplace_back(frame, std::move(s));
}

const std::vector<std::pair<int, Library::FrameScript>>* Library::frameScripts(
    const std::string& className) const {
    auto it = scripts_.find(className);
    return it == scripts_.end() ? nullptr : &it->second;
}

// The set lists a name once even when it has both a factory and scripts, and sorts the result.
std::vector<std::string> Library::boundClassNames() const {
    std::set<std::string> names;
    for (const auto& entry : factories_) names.insert(entry.first);
    for (const auto& entry : scripts_) names.insert(entry.first);
    return {names.begin(), names.end()};
}

// A factory wins over a plain Clip, even where a symbol exists too. Frame scripts alone do not
// make a name known: the result is then null.
ClipPtr Library::instantiate(const std::string& name) {
    ClipPtr clip;
    if (auto f = factories_.find(name); f != factories_.end()) {
        clip = f->second();
    } else if (symbols_.count(name)) {
        clip = std::make_shared<Clip>();
    } else {
        return nullptr;
    }
    bind(*clip, name);
    return clip;
}

void Library::bind(Clip& clip, const std::string& className) {
    // The symbol is null for a class that has only a factory. The callback holds this library, so
    // the library must outlive any call of it.
    clip.bindSymbol(symbol(className), className,
                    [this](const Placement& p) { return makeChild(p); });
    if (const auto* scripts = frameScripts(className)) {
        // The clip owns its scripts, so the reference it captures cannot dangle.
        for (const auto& [frame, script] : *scripts)
            clip.addFrameScript(frame, [&clip, fn = script] { fn(clip); });
    }
}

// Only the outermost clip gets init() here; makeChild() takes nested ones from instantiate()
// without it.
ClipPtr Library::create(const std::string& name) {
    ClipPtr c = instantiate(name);
    if (c) c->init();
    return c;
}

// Builds the node and sets its name, visibility and mouse flags; the placement's transform is not
// applied here.
DisplayPtr Library::makeChild(const Placement& p) {
    DisplayPtr node;
    switch (p.kind) {
        case Placement::Kind::Clip:
            node = instantiate(p.ref);
            if (!node) throw std::runtime_error("unknown class '" + p.ref + "'");
            break;
        case Placement::Kind::Art: {
            auto art = drawing(p.ref);
            node = std::make_shared<Graphic>(art, art->bounds(), art);
            break;
        }
        case Placement::Kind::Rect:
            node = std::make_shared<Graphic>(p.rect.rect, p.rect.color, p.rect.alpha);
            break;
        case Placement::Kind::Text: {
            auto tf = std::make_shared<TextField>(p.text.width, p.text.height);
            tf->setFormat(p.text.format);
            tf->setText(p.text.text);
            tf->setSelectable(p.text.selectable);
            node = tf;
            break;
        }
    }
    node->setName(p.name);
    node->setVisible(p.visible);
    // Unset flags leave what the node's own constructor or factory chose.
    if (p.mouseEnabled) node->setMouseEnabled(*p.mouseEnabled);
    if (auto* c = dynamic_cast<Container*>(node.get()); c && p.mouseChildren)
        c->setMouseChildren(*p.mouseChildren);
    return node;
}

std::shared_ptr<const Drawing> Library::drawing(const std::string& id) {
    {
        std::unique_lock lock(drawingsMutex_);
        // Waits rather than parsing the same art twice. If the worker's load failed, the lookup
        // below misses and the load is tried again here, so the error reaches the caller.
        if (loadingAhead_ == id) aheadLoaded_.wait(lock, [&] { return loadingAhead_ != id; });
        auto it = drawings_.find(id);
        if (it != drawings_.end()) return it->second;
        std::erase(ahead_, id);  // loaded here instead
    }
    // Parsed unlocked, so that a load on the worker never holds up the loop's lookups;
    // whichever copy lands first is the one kept.
    std::shared_ptr<const Drawing> d = Drawing::load(artPath(id).string(), id);
    const std::lock_guard lock(drawingsMutex_);
    // When two loads of one id overlap, both callers get the copy that was stored first.
    return drawings_.try_emplace(id, std::move(d)).first->second;
}

void Library::loadAhead(std::vector<std::string> ids) {
    {
        const std::lock_guard lock(drawingsMutex_);
        // Replaces what was still queued; a drawing being parsed at this moment is still finished
        // and kept.
        ahead_.assign(ids.begin(), ids.end());
    }
    if (!aheadThread_.joinable())
        aheadThread_ = std::jthread([this](const std::stop_token& stop) { loadAheadLoop(stop); });
}

// Holds the lock except while parsing. A stop request is noticed between drawings, so a join waits
// for one parse at most.
void Library::loadAheadLoop(const std::stop_token& stop) {
    std::unique_lock lock(drawingsMutex_);
    while (!stop.stop_requested() && !ahead_.empty()) {
        const std::string id = std::move(ahead_.front());
        ahead_.pop_front();
        if (drawings_.count(id)) continue;
        // Marked under the same lock that took it off the queue, so drawing() cannot find the id
        // neither queued nor loading.
        loadingAhead_ = id;
        lock.unlock();
        std::shared_ptr<const Drawing> d;
        // An exception leaving the thread function would terminate the process.
        try {
            d = Drawing::load(artPath(id).string(), id);
        } catch (const std::exception&) {
            // Missing art fails where it is placed, not ahead of time.
        }
        lock.lock();
        // Stored before the mark is cleared, under one lock, so a waiter in drawing() wakes to
        // find it.
        if (d) drawings_.try_emplace(id, std::move(d));
        loadingAhead_.clear();
        aheadLoaded_.notify_all();
    }
}

// Art that some symbol places but className does not reach through nested clips. If it places "a"
// and a clip with "b", while another symbol places "b" and "c", the result is "c". An unknown
// className reaches nothing, so all placed art is returned.
std::vector<std::string> Library::drawingsOutside(const std::string& className) const {
    std::set<std::string> reached, visited;
    const std::function<void(const std::string&)> walk = [&](const std::string& name) {
        const Symbol* s = symbol(name);
        // Marked as visited before going deeper, so shared clips are walked once and a cycle ends.
        if (!s || !visited.insert(name).second) return;
        for (const Placement& p : s->placements) {
            if (p.kind == Placement::Kind::Art) reached.insert(p.ref);
            if (p.kind == Placement::Kind::Clip) walk(p.ref);
        }
    };
    walk(className);
    std::set<std::string> outside;
    for (const auto& [name, s] : symbols_)
        for (const Placement& p : s.placements)
            if (p.kind == Placement::Kind::Art && !reached.count(p.ref)) outside.insert(p.ref);
    return {outside.begin(), outside.end()};
}

std::filesystem::path Library::artPath(const std::string& id) const {
    return assetsDir_ / "art" / (id + ".svg");
}

std::filesystem::path Library::soundPath(const std::string& name) const {
    return assetsDir_ / "sounds" / (name + ".wav");
}

}  // namespace rt
