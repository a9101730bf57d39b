#pragma once
#include "runtime/events/Event.h"

namespace rt {

class MouseEvent : public Event {
  public:
    MouseEvent(std::string type, double stageX, double stageY, bool bubbles = true)
        : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}
    double stageX, stageY;
};

enum class Key { Back, Menu, Search, Other };

class KeyboardEvent : public Event {
  public:
    KeyboardEvent(std::string type, Key key) : Event(std::move(type)), key(key) {}
    Key key;
};

}  // namespace rt
