/*
 * Defines the two events that Orbivanta::onStatus makes from native status notices: one with an
 * optional package name, one with an error text.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/events/Event.h"

namespace promo::extension::events {

// The native side saw an app package being removed.
class PackageManagerEvent : public rt::Event {
  public:
    // Serves as event type, as the status code onStatus compares with, and as the argument of the
    // native addEventListener call, so changing it breaks the match with the native side.
    static constexpr const char* PACKAGE_REMOVED = "packagemanager:packageremoved";

    explicit PackageManagerEvent(const std::string& type,
                                 std::optional<std::string> package = std::nullopt,
                                 bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles), packageName(std::move(package)), cancelable_(cancelable) {}

    // Builds a new event from the type, name and flags, so no dispatch state is carried over by
    // this code.
    std::unique_ptr<PackageManagerEvent> clone() const {
        return std::make_unique<PackageManagerEvent>(type(), packageName, bubbles(), cancelable_);
    }
    bool cancelable() const { return cancelable_; }

    // Empty when the notice had no text under "packageName"; check before reading.
    std::optional<std::string> packageName;

  private:
    static constexpr const char* TAG = "PackageManagerEvent";
    // Kept here because only the type and the bubbles flag are handed to the base constructor.
    bool cancelable_;
};

// A failure the native side reports.
class ExtensionErrorEvent : public rt::Event {
  public:
    explicit ExtensionErrorEvent(std::string message)
        : rt::Event("error"), text(std::move(message)) {}
    std::string text;
};

}  // namespace promo::extension::events
