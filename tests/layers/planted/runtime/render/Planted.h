// A display node kept by the renderer, two steps down from DisplayObject.
#include "runtime/display/Nodes.h"
class Drawn : public rt::Graphic {};
class Lines final : public Drawn {};
struct Op {};
