#pragma once
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {
class DisplayObject;
class HeadlessBackend;
class Stage;
}  // namespace rt

namespace app {

class GameApp;

// Runs a QA scenario: one command a line, '#' starts a comment. See README.
class ScenarioRunner {
  public:
    // The app must run on the headless backend; throws otherwise.
    ScenarioRunner(GameApp& app, std::ostream& out);
    // Returns the exit code: 0 when every command ran, 1 on the first failure.
    int runFile(const std::filesystem::path& script);
    // Runs one command line; throws std::runtime_error on failure.
    void run(const std::string& line);

    // Where a press on the node lands: its centre, or where the centre shows nothing of it
    // (hits follow visible pixels), its visible point nearest the centre.
    static rt::Point aimPoint(const rt::Stage& stage, const rt::DisplayObject& node);

  private:
    rt::DisplayObject* resolve(const std::string& path) const;
    std::string property(const std::string& path, const std::string& prop) const;
    void frames(int n);
    void pointer(const std::string& verb, const std::vector<std::string>& args);
    void dump(const std::filesystem::path& file) const;
    void waitForNetwork(double limitMs);
    void expectField(const std::string& name, const std::string& expected) const;
    void expectSound(const std::string& name, const std::string& state) const;
    std::filesystem::path outPath(const std::string& file) const;

    GameApp& app_;
    rt::HeadlessBackend& headless_;
    std::ostream& out_;
    std::filesystem::path scriptDir_;
};

}  // namespace app
