#pragma once
#include <string>
#include <vector>

namespace rt {

// Opens store and web pages in the system; only web and store links that name something
// past the scheme, without control characters.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    bool open(const std::string& url);
    const std::vector<std::string>& opened() const { return opened_; }
    // A web or store address: the only ones the game opens.
    static bool allowed(const std::string& url);
    static bool isWeb(const std::string& url);

  protected:
    virtual bool launch(const std::string& url) = 0;

  private:
    std::vector<std::string> opened_;
};

// Records links without launching anything (headless runs, tests).
class RecordingLinkOpener : public LinkOpener {
  protected:
    bool launch(const std::string&) override { return true; }
};

}  // namespace rt
