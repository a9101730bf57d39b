#pragma once
#include <string>

#include "runtime/events/Event.h"

namespace rt::sdk {

// A notice from a simulated SDK, with what the real ones carry along.
class SdkEvent : public Event {
  public:
    explicit SdkEvent(std::string type, int errorCode = 0)
        : Event(std::move(type)), code(errorCode) {}
    int code;  // error code of error notices
    std::string location;
    double amount = 0;
    std::string rewardType;
};

}  // namespace rt::sdk
