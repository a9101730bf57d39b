#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/Symbol.h"

namespace rt {

class Drawing;

// The editor content (symbols as data, SVG art) and the classes bound to it:
// C++ classes by name, and frame scripts by class name.
class Library {
  public:
    using Factory = std::function<ClipPtr()>;
    using FrameScript = std::function<void(Clip&)>;

    // How deep symbols may nest inside one another.
    static constexpr int kMaxNesting = 64;

    explicit Library(std::filesystem::path assetsDir);
    ~Library();

    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    // Reads every symbols/*.json of the assets folder; throws on malformed content and on
    // symbols that contain themselves or nest deeper than kMaxNesting.
    void loadSymbols();
    void loadSymbolsFrom(const std::filesystem::path& file);
    void addSymbol(Symbol s);
    const Symbol* symbol(const std::string& name) const;

    void registerClass(const std::string& name, Factory f);
    void registerFrameScript(const std::string& className, int frame, FrameScript s);
    const std::vector<std::pair<int, FrameScript>>* frameScripts(
        const std::string& className) const;
    // Every class name that code is bound to (a C++ class or frame scripts), sorted.
    std::vector<std::string> boundClassNames() const;
    // A new, not yet initialised instance of a class, or null when no such class exists.
    ClipPtr instantiate(const std::string& name);
    // Gives a clip made elsewhere the symbol, children and frame scripts of a class.
    void bind(Clip& clip, const std::string& className);
    // instantiate + init for code that creates clips at run time (its frame 1 runs now).
    ClipPtr create(const std::string& name);
    // The child a placement describes, before its own init.
    DisplayPtr makeChild(const Placement& p);

    // Loaded once and kept; safe from any thread (drawings are loaded ahead on a worker).
    std::shared_ptr<const Drawing> drawing(const std::string& id);
    // Loads these drawings on a thread of the library's own, in order, while the caller goes
    // on. A drawing asked for meanwhile is loaded by the asker, unless the thread has begun
    // it: then the asker waits for it. Replaces what was still waiting.
    void loadAhead(std::vector<std::string> ids);
    // Every drawing some symbol places that the class's own timelines never show, nested
    // classes included: what code makes at run time (dialogs, overlays, pickers).
    std::vector<std::string> drawingsOutside(const std::string& className) const;
    std::filesystem::path soundPath(const std::string& name) const;
    // The folder of the text documents that ship with the assets (translations).
    std::filesystem::path documentsDir() const { return assetsDir_ / "documents"; }

  private:
    std::filesystem::path assetsDir_;
    std::map<std::string, Symbol> symbols_;
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::vector<std::pair<int, FrameScript>>> scripts_;
    void loadAheadLoop(const std::stop_token& stop);
    std::filesystem::path artPath(const std::string& id) const;

    std::mutex drawingsMutex_;  // guards drawings_, ahead_, loadingAhead_
    std::map<std::string, std::shared_ptr<const Drawing>> drawings_;
    std::deque<std::string> ahead_;
    std::string loadingAhead_;  // the drawing the thread is loading, if any
    std::condition_variable_any aheadLoaded_;
    std::jthread aheadThread_;  // last: it goes first, while what it uses is still there
};

}  // namespace rt
