#include "runtime/text/TextAhead.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "runtime/text/TextLayout.h"

namespace rt {
namespace {

// The threads that may run, and whether the process exits. Never destroyed: owners may go
// during exit, after every static.
struct Threads {
    std::mutex mutex;
    std::vector<std::jthread*> all;
    bool exiting = false;
};

Threads& threads() {
    static auto* t = new Threads;
    return *t;
}

void stopAndJoin(std::jthread& thread) {
    if (!thread.joinable()) return;
    thread.request_stop();
    thread.join();
}

void stopAllAtExit() {
    Threads& t = threads();
    const std::lock_guard lock(t.mutex);
    t.exiting = true;
    for (std::jthread* thread : t.all) stopAndJoin(*thread);
}

// Exit handlers run last registered first. The text libraries register theirs lazily, in
// their first layout (the shaper's language list, its font and Unicode functions), so once
// a first layout is made ours comes after theirs.
void guardExit() {
    static const bool guarded = [] {
        TextLayout::loadFonts();
        std::atexit(stopAllAtExit);
        return true;
    }();
    (void)guarded;
}

}  // namespace

TextAhead::~TextAhead() {
    Threads& t = threads();
    const std::lock_guard lock(t.mutex);
    stopAndJoin(thread_);
    std::erase(t.all, &thread_);
}

void TextAhead::start(Job job) {
    guardExit();
    Threads& t = threads();
    const std::lock_guard lock(t.mutex);
    stopAndJoin(thread_);
    if (t.exiting) return;
    thread_ = std::jthread([job = std::move(job)](const std::stop_token& stop) {
        const TextLayout::Ahead behind(stop);
        job(stop);
    });
    if (std::find(t.all.begin(), t.all.end(), &thread_) == t.all.end()) t.all.push_back(&thread_);
}

}  // namespace rt
