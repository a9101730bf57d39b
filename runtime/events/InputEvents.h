/*
 * Adds input data to plain events: a mouse event carries stage coordinates and bubbles by default,
 * while a key event carries its key and does not bubble.
 */
#pragma once
#include "runtime/events/Event.h"

namespace rt {

class MouseEvent : public Event {
  public:
    MouseEvent(std::string type, double x, double y, bool bubbles = true)
        : Event(std::move(type), bubbles), stageX(x), stageY(y) {}
    double stageX, stageY;
};

enum class Key { Back, Menu, Search, Other };

class KeyboardEvent : public Event {
  public:
    KeyboardEvent(std::string type, Key pressed) : Event(std::move(type)), key(pressed) {}
    Key key;
};

}  // namespace rt
