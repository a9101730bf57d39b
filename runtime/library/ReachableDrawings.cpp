#include "runtime/library/ReachableDrawings.h"

#include <algorithm>
#include <set>

#include "runtime/display/Symbol.h"
#include "runtime/library/Library.h"

namespace rt {
namespace {

constexpr int kMaxDepth = 16;

Matrix matrixOf(const TransformKey& t) {
    return Matrix::fromTransform(t.x.value_or(0), t.y.value_or(0), t.scaleX.value_or(1),
                                 t.scaleY.value_or(1), t.rotation.value_or(0));
}

struct Walk {
    Library& library;
    std::vector<std::pair<int, Renderer::Ahead>> found;  // root frame it shows on, drawing
    std::set<std::string> path;

    void symbol(const std::string& name, const Matrix& m, bool animated, bool inBetween,
                int rootFrame, int depth, const std::string& holder = {}) {
        const Symbol* s = library.symbol(name);
        if (!s || depth > kMaxDepth || !path.insert(name).second) return;
        for (const Placement& p : s->placements) {
            const int frame = depth == 0 ? p.from : rootFrame;
            const bool moves = animated || p.keys.size() > 1;
            // Where it enters and rests at each key; in between, what a moving scale draws
            // from.
            std::set<int> keys{p.from};
            for (const TransformKey& k : p.keys) keys.insert(k.frame);
            const int last = *keys.rbegin();
            for (int f = p.from; f <= last; ++f) {
                const bool key = keys.count(f) > 0;
                if (key || moves)
                    place(p, m * matrixOf(transformAt(p, f)), moves, inBetween || !key, frame,
                          depth, depth == 0 ? p.name : holder);
            }
        }
        path.erase(name);
    }

    void place(const Placement& p, const Matrix& m, bool animated, bool inBetween, int rootFrame,
               int depth, const std::string& holder) {
        if (p.kind == Placement::Kind::Clip)
            return symbol(p.ref, m, animated, inBetween, rootFrame, depth + 1, holder);
        if (p.kind != Placement::Kind::Art) return;
        Renderer::Ahead a;
        a.load = [&lib = library, id = p.ref] { return lib.drawing(id); };
        a.m = m, a.animated = animated, a.inBetween = inBetween, a.holder = holder;
        found.push_back({rootFrame, std::move(a)});
    }
};

}  // namespace

std::vector<Renderer::Ahead> reachableDrawings(Library& library, const std::string& className) {
    Walk w{library, {}, {}};
    w.symbol(className, Matrix{}, false, false, 1, 0);
    std::stable_sort(w.found.begin(), w.found.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Renderer::Ahead> out;
    for (auto& [frame, a] : w.found) out.push_back(std::move(a));
    return out;
}

}  // namespace rt
