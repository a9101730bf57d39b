#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "runtime/display/Container.h"

namespace promo {

// The strip's background picture, with a hidden reference box that gives its size until
// the picture arrives.
class Background : public rt::Container {
  public:
    Background(const std::string& type, const nlohmann::json& answer);
    const std::string& type() const { return type_; }
    void startLoading(const nlohmann::json& answer);

  private:
    std::string type_;
    std::shared_ptr<rt::Container> holder_;
};

}  // namespace promo
