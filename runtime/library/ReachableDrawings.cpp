#include "runtime/library/ReachableDrawings.h"

#include <algorithm>
#include <map>
#include <set>

#include "runtime/display/Container.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Symbol.h"
#include "runtime/library/Library.h"

namespace rt {
namespace {

constexpr int kMaxDepth = 16;

Matrix matrixOf(const TransformKey& t) {
    return Matrix::fromTransform(t.x.value_or(0), t.y.value_or(0), t.scaleX.value_or(1),
                                 t.scaleY.value_or(1), t.rotation.value_or(0));
}

// A scene's child of that name on the stage, if any.
DisplayPtr sceneChild(const Stage& stage, const std::string& name) {
    for (const auto& scene : stage.children()) {
        if (scene->kind() != NodeKind::Container) continue;
        if (DisplayPtr n = static_cast<const Container&>(*scene).getChildByName(name)) return n;
    }
    return nullptr;
}

// Whether the node and everything above it are visible.
bool shows(const DisplayObject& node) {
    for (const DisplayObject* o = &node; o; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

bool sameLinear(const Matrix& x, const Matrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d;
}

// A drawing found, with the class's own frame it shows on and whether it shows whatever
// frame the clips it lies in are at.
struct Found {
    int rootFrame;
    bool sure;
    PlanItem ahead;
};

struct Walk {
    Library& library;
    std::vector<Found> found;
    std::set<std::string> path;
    std::map<std::string, std::shared_ptr<const PlanHolder>> holders{};

    // Where a drawing lies: the root's child it is under, and the named clips below that one
    // down to it, as far as every clip on the way has a name.
    struct Trail {
        std::string holder;
        std::vector<std::string> within;
        bool named = true;
    };

    void symbol(const std::string& name, const Matrix& m, bool animated, bool inBetween,
                int rootFrame, int depth, bool sure, const Trail& trail) {
        const Symbol* s = library.symbol(name);
        if (!s || depth > kMaxDepth || !path.insert(name).second) return;
        for (const Placement& p : s->placements) {
            const int frame = depth == 0 ? p.from : rootFrame;
            // Inside a clip, a child on only some of its frames (a slot's choices, a
            // button's pressed state) shows once code sends the clip there.
            const bool always = depth == 0 || (p.from <= 1 && p.to >= s->frames);
            // Where it enters and rests at each key; in between, what a changing scale or
            // turn draws from (a child that only moves draws from its still raster).
            std::set<int> keys{p.from};
            for (const TransformKey& k : p.keys) keys.insert(k.frame);
            const int last = *keys.rbegin();
            const Matrix first = matrixOf(transformAt(p, p.from));
            bool scales = animated;
            for (int f : keys) scales = scales || !sameLinear(matrixOf(transformAt(p, f)), first);
            // Every frame of a move is placed, so that a drawing crossing the stage counts as
            // on it.
            const bool moves = scales || p.keys.size() > 1;
            for (int f = p.from; f <= last; ++f) {
                const bool key = keys.count(f) > 0;
                if (key || moves)
                    place(p, m * matrixOf(transformAt(p, f)), scales, scales && (inBetween || !key),
                          frame, depth, sure && always,
                          depth == 0 ? Trail{p.name, {}, true} : trail);
            }
        }
        path.erase(name);
    }

    void place(const Placement& p, const Matrix& m, bool animated, bool inBetween, int rootFrame,
               int depth, bool sure, const Trail& trail) {
        if (p.kind == Placement::Kind::Clip) {
            Trail below = trail;
            if (depth > 0 && below.named) {
                below.named = !p.name.empty();
                if (below.named) below.within.push_back(p.name);
            }
            return symbol(p.ref, m, animated, inBetween, rootFrame, depth + 1, sure, below);
        }
        if (p.kind != Placement::Kind::Art) return;
        PlanItem a;
        a.load = [&lib = library, id = p.ref] { return lib.drawing(id); };
        a.m = m, a.animated = animated, a.inBetween = inBetween;
        if (!trail.holder.empty()) {
            auto& holder = holders[trail.holder];
            if (!holder) holder = sceneChildHolder(trail.holder);
            a.holder = holder;
            a.hiddenOn = hiddenUnder(trail.holder, trail.within);
        }
        a.step = rootFrame;
        found.push_back({rootFrame, sure, std::move(a)});
    }
};

}  // namespace

std::shared_ptr<const PlanHolder> sceneChildHolder(const std::string& name) {
    auto h = std::make_shared<PlanHolder>();
    h->shows = [name](const Stage& stage) {
        const DisplayPtr n = sceneChild(stage, name);
        return n && shows(*n);
    };
    return h;
}

std::function<bool(const Stage&)> hiddenUnder(const std::string& holder,
                                              std::vector<std::string> within) {
    return [holder, within = std::move(within)](const Stage& stage) {
        DisplayPtr n = sceneChild(stage, holder);
        if (!n) return false;
        if (!shows(*n)) return true;
        for (const std::string& name : within) {
            if (n->kind() != NodeKind::Container) return false;
            n = static_cast<const Container&>(*n).getChildByName(name);
            if (!n) return false;  // on another of its clip's frames: it may yet show
            if (!n->visible()) return true;
        }
        return false;
    };
}

std::vector<PlanItem> reachableDrawings(Library& library, const std::string& className) {
    Walk w{library, {}, {}};
    w.symbol(className, Matrix{}, false, false, 1, 0, true, {});
    // Nearest frames first; within a frame what shows for certain before what code may show.
    std::stable_sort(w.found.begin(), w.found.end(), [](const Found& x, const Found& y) {
        return x.rootFrame != y.rootFrame ? x.rootFrame < y.rootFrame : x.sure && !y.sure;
    });
    std::vector<PlanItem> out;
    for (Found& f : w.found) out.push_back(std::move(f.ahead));
    return out;
}

}  // namespace rt
