/*
 * Walks the graph of symbols that place one another as clips, and throws when one contains itself
 * or a chain of them is longer than maxDepth. Each root name starts a depth-first walk, and the
 * states and chain lengths it leaves are shared with later roots, so a symbol's placements are
 * walked once however many symbols use it. Names the lookup does not resolve are skipped.
 */
#include "runtime/library/SymbolGraph.h"

#include <stdexcept>
#include <unordered_map>

namespace rt {
namespace {

std::string joined(const std::vector<const Symbol*>& path, std::size_t from, const Symbol* last) {
    std::string out;
    for (std::size_t i = from; i < path.size(); ++i) out += path[i]->name + " -> ";
    return out + last->name;
}

}  // namespace

void checkSymbolNesting(const std::vector<std::string>& names, const SymbolLookup& find,
                        int maxDepth) {
    // Depth first without recursion: the data being checked may be the deep case itself.
    enum class State { OnPath, Done };
    // A symbol absent from the map has not been reached yet; meeting one that is OnPath closes a
    // cycle.
    std::unordered_map<const Symbol*, State> state;
    std::unordered_map<const Symbol*, int> depth;  // longest chain of symbols from here
    struct Step {
        const Symbol* symbol;
        std::size_t next = 0;
    };
    for (const std::string& name : names) {
        const Symbol* root = find(name);
        if (!root || state.count(root)) continue;
        // stack and path grow and shrink together, so path.size() is the number of symbols in the
        // current chain.
        std::vector<Step> stack{{root}};
        std::vector<const Symbol*> path{root};
        state[root] = State::OnPath;
        while (!stack.empty()) {
            Step& top = stack.back();
            const auto& placements = top.symbol->placements;
            if (top.next == placements.size()) {
                // By now each clip child that resolves is Done and has its depth; a symbol without
                // clips gets 1.
                int d = 1;
                for (const Placement& p : placements)
                    if (const Symbol* child =
                            p.kind == Placement::Kind::Clip ? find(p.ref) : nullptr)
                        d = std::max(d, depth[child] + 1);
                depth[top.symbol] = d;
                state[top.symbol] = State::Done;
                stack.pop_back();
                path.pop_back();
                continue;
            }
            // Advance next before the push below, which may reallocate the stack and leave top
            // dangling.
            const Placement& p = placements[top.next++];
            if (p.kind != Placement::Kind::Clip) continue;
            const Symbol* child = find(p.ref);
            if (!child) continue;
            auto it = state.find(child);
            if (it != state.end() && it->second == State::OnPath) {
                std::size_t from = 0;
                while (path[from] != child) ++from;
                throw std::runtime_error("symbols contain themselves: " +
                                         joined(path, from, child));
            }
            if (it != state.end()) {
                // A finished child is not walked again, but this path to it may be longer than the
                // earlier one. With maxDepth 3, a path of 2 and a child of depth 2 make 4 and
                // throw.
                if (depth[child] + static_cast<int>(path.size()) > maxDepth)
                    throw std::runtime_error("symbols nest deeper than " +
                                             std::to_string(maxDepth) + ": " +
                                             joined(path, 0, child) + " -> ...");
                continue;
            }
            if (static_cast<int>(path.size()) >= maxDepth)
                throw std::runtime_error("symbols nest deeper than " + std::to_string(maxDepth) +
                                         ": " + joined(path, 0, child));
            state[child] = State::OnPath;
            stack.push_back({child});
            path.push_back(child);
        }
    }
}

}  // namespace rt
