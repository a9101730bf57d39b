#pragma once
#include <functional>
#include <stop_token>
#include <thread>

namespace rt {

// A thread that lays out text ahead of the others, so that the font caches hold what they
// will ask for. Its layouts give way: each waits while another thread waits for a layout
// or is Busy (see TextLayout), until the thread is stopped.
// The text libraries free what layouts use in their exit handlers, so the thread is
// stopped and joined when this goes and, whatever owns this, as soon as the process
// begins to exit (exit() from anywhere, a return from main), before those handlers run. A job looks
// at its stop token between its pieces of work, and never starts or stops a TextAhead.
class TextAhead {
  public:
    using Job = std::function<void(const std::stop_token&)>;

    TextAhead() = default;
    ~TextAhead();
    TextAhead(const TextAhead&) = delete;
    TextAhead& operator=(const TextAhead&) = delete;

    // Runs job on the thread, once any job before it has stopped. Once the process exits,
    // no job starts.
    void start(Job job);

  private:
    std::jthread thread_;
};

}  // namespace rt
