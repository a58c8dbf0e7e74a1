#include "measures/money_pump_least.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <queue>

namespace kavrel::measures::pump {
namespace {

// A path is cut when even its best completion comes within this share of the least
// known: that is rounding, not a better cycle.
constexpr Share kRounding = 4 * std::numeric_limits<double>::epsilon();
constexpr Share kInfinity = std::numeric_limits<Share>::infinity();

// What every step of the search reads of the component, worked out once.
struct Graph {
    const Component& c;
    std::vector<int> byRank, rank;       // members by spending, the largest first
    std::vector<std::vector<int>> next;  // each member's relations, the cheapest step first
    std::vector<Share> spentFrom;        // what the members from each rank on spend, above 0
    std::vector<Share> strictFrom;       // the least strict step among them
    std::vector<int> ties;               // each member's ties, the first of its relations
};

std::vector<int> membersBySpending(const Component& c) {
    std::vector<int> order(static_cast<std::size_t>(c.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return c.spent(a) > c.spent(b); });
    return order;
}

// Ties first, then the larger spenders (longer cycles dilute a share more).
std::vector<int> cheapestStepsFrom(const Component& c, int a) {
    std::vector<int> to;
    for (int b = 0; b < c.size(); ++b)
        if (c.related(a, b))
            to.push_back(b);
    std::stable_sort(to.begin(), to.end(), [&](int x, int y) {
        const Share px = c.pumped(a, x), py = c.pumped(a, y);
        return px != py ? px < py : c.spent(x) > c.spent(y);
    });
    return to;
}

Graph graphOf(const Component& c) {
    const auto k = static_cast<std::size_t>(c.size());
    Graph g{c, membersBySpending(c), std::vector<int>(k), std::vector<std::vector<int>>(k),
            std::vector<Share>(k + 1, 0), std::vector<Share>(k + 1, kInfinity), std::vector<int>(k, 0)};
    for (std::size_t r = 0; r < k; ++r)
        g.rank[static_cast<std::size_t>(g.byRank[r])] = static_cast<int>(r);
    for (std::size_t r = k; r-- > 0;)
        g.spentFrom[r] = g.spentFrom[r + 1] + std::max<Share>(0, c.spent(g.byRank[r]));
    for (int a = 0; a < c.size(); ++a) {
        g.next[static_cast<std::size_t>(a)] = cheapestStepsFrom(c, a);
        for (int b : g.next[static_cast<std::size_t>(a)])
            if (c.pumped(a, b) == 0) {
                ++g.ties[static_cast<std::size_t>(a)];
            } else {
                Share& least = g.strictFrom[static_cast<std::size_t>(std::min(g.rank[a], g.rank[b]))];
                least = std::min(least, c.pumped(a, b));
            }
    }
    for (std::size_t r = k; r-- > 0;)
        g.strictFrom[r] = std::min(g.strictFrom[r], g.strictFrom[r + 1]);
    return g;
}

// What a cycle pumps and spends, summed along it as listed.
struct Sums {
    Share pumped = 0, spent = 0;
    Share share() const { return pumped / spent; }
    bool violates() const { return pumped > 0 && spent > 0; }
};

Sums sumsOf(const Component& c, const Cycle& cycle) {
    Sums s;
    for (std::size_t m = 0; m < cycle.size(); ++m) {
        s.pumped += c.pumped(cycle[m], cycle[(m + 1) % cycle.size()]);
        s.spent += c.spent(cycle[m]);
    }
    return s;
}

// Makes `cycle` the least known when its share is below `leastShare`.
void keepIfLess(const Component& c, Cycle& least, Share& leastShare, const Cycle& cycle) {
    if (cycle.size() < 2 || !violates(c, cycle))
        return;
    const Share share = shareOf(c, cycle);
    if (share < leastShare) {
        least = cycle;
        leastShare = share;
    }
}

// --- Local improvement -------------------------------------------------------------

// A change of a cycle at one position and the share it would give.
struct Move {
    int at = -1;  // none
    Share share = kInfinity;
};

// The best place to put v, between cycle[m] and the next: its m.
Move bestInsertion(const Component& c, const Cycle& cycle, const Sums& s, int v, Work& work) {
    Move best{-1, s.share()};
    const auto length = cycle.size();
    for (std::size_t m = 0; m < length && work.spend(); ++m) {
        const int u = cycle[m], w = cycle[(m + 1) % length];
        if (!c.related(u, v) || !c.related(v, w))
            continue;
        const Sums t{s.pumped + c.pumped(u, v) + c.pumped(v, w) - c.pumped(u, w), s.spent + c.spent(v)};
        if (t.violates() && t.share() < best.share)
            best = {static_cast<int>(m), t.share()};
    }
    return best;
}

// The best member to take out, linking its neighbours: its position.
Move bestRemoval(const Component& c, const Cycle& cycle, const Sums& s, Work& work) {
    Move best{-1, s.share()};
    const auto length = cycle.size();
    for (std::size_t m = 0; length > 2 && m < length && work.spend(); ++m) {
        const int u = cycle[(m + length - 1) % length], v = cycle[m], w = cycle[(m + 1) % length];
        if (!c.related(u, w))
            continue;
        const Sums t{s.pumped - c.pumped(u, v) - c.pumped(v, w) + c.pumped(u, w), s.spent - c.spent(v)};
        if (t.violates() && t.share() < best.share)
            best = {static_cast<int>(m), t.share()};
    }
    return best;
}

// Takes `tried` when, summed afresh, it still violates and pumps a smaller share.
bool accept(const Component& c, Cycle& cycle, Sums& s, Cycle tried) {
    const Sums t = sumsOf(c, tried);
    if (!t.violates() || !(t.share() < s.share()))
        return false;
    cycle = std::move(tried);
    s = t;
    return true;
}

// Puts members in and takes them out while the share falls. Every step lowers the share
// of a cycle, summed afresh, so it ends.
void improveCycle(const Graph& g, Cycle& cycle, Work& work) {
    const Component& c = g.c;
    std::vector<char> on(static_cast<std::size_t>(c.size()), 0);
    for (int a : cycle)
        on[static_cast<std::size_t>(a)] = 1;
    Sums s = sumsOf(c, cycle);
    for (bool moved = true; moved && !work.stopped();) {
        moved = false;
        for (int v : g.byRank) {
            if (on[static_cast<std::size_t>(v)])
                continue;
            const Move m = bestInsertion(c, cycle, s, v, work);
            if (m.at < 0)
                continue;
            Cycle tried = cycle;
            tried.insert(tried.begin() + m.at + 1, v);
            if (accept(c, cycle, s, std::move(tried))) {
                on[static_cast<std::size_t>(v)] = 1;
                moved = true;
            }
        }
        for (Move m; (m = bestRemoval(c, cycle, s, work)).at >= 0;) {
            Cycle tried = cycle;
            const int v = tried[static_cast<std::size_t>(m.at)];
            tried.erase(tried.begin() + m.at);
            if (!accept(c, cycle, s, std::move(tried)))
                break;
            on[static_cast<std::size_t>(v)] = 0;
            moved = true;
        }
    }
}

// --- Seeds ---------------------------------------------------------------------------

// The strict relations of a graph, cheapest first (then by member), one at a time.
class StrictSteps {
  public:
    explicit StrictSteps(const Graph& g) : g_(g) {
        for (int a = 0; a < g.c.size(); ++a)
            push(a, firstStrict(a));
    }
    struct Step {
        Share pumped;
        int a, b;
    };
    bool next(Step& step) {
        if (heap_.empty())
            return false;
        const Entry e = heap_.top();
        heap_.pop();
        step = {e.pumped, e.a, list(e.a)[e.at]};
        push(e.a, e.at + 1);
        return true;
    }

  private:
    struct Entry {
        Share pumped;
        int a;
        std::size_t at;
        bool operator>(const Entry& o) const { return pumped != o.pumped ? pumped > o.pumped : a > o.a; }
    };
    const std::vector<int>& list(int a) const { return g_.next[static_cast<std::size_t>(a)]; }
    std::size_t firstStrict(int a) const {
        std::size_t at = 0;
        while (at < list(a).size() && !(g_.c.pumped(a, list(a)[at]) > 0))
            ++at;
        return at;
    }
    void push(int a, std::size_t at) {
        if (at < list(a).size())
            heap_.push({g_.c.pumped(a, list(a)[at]), a, at});
    }

    const Graph& g_;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap_;
};

// The path has taken in `v`: the ties to it no longer lead off the path.
void takeIn(const Graph& g, int v, std::vector<char>& on, std::vector<int>& onward, Work& work) {
    on[static_cast<std::size_t>(v)] = 1;
    for (int u = 0; u < g.c.size(); ++u)
        onward[static_cast<std::size_t>(u)] -= g.c.weak(u, v) ? 1 : 0;
    work.spend(g.c.size());
}

// The tie from `at` to a member off the path with the fewest ties onward (one with none
// only when there is nothing else); -1 when there is none.
int warnsdorffStep(const Graph& g, int at, const std::vector<char>& on, const std::vector<int>& onward,
                   Work& work) {
    int best = -1;
    auto key = [&](int v) { return onward[static_cast<std::size_t>(v)] == 0 ? g.c.size() : onward[static_cast<std::size_t>(v)]; };
    for (int w : g.next[static_cast<std::size_t>(at)]) {
        if (!work.spend() || !g.c.weak(at, w))
            break;
        if (!on[static_cast<std::size_t>(w)] && (best < 0 || key(w) < key(best)))
            best = w;
    }
    return best;
}

// A cycle a -> b -> ... -> a: a long path of ties from b, cut after the member from which
// the way back to a gives the least share. Empty when no member of the path leads back.
Cycle seedThrough(const Graph& g, int a, int b, Work& work) {
    const Component& c = g.c;
    std::vector<char> on(static_cast<std::size_t>(c.size()), 0);
    std::vector<int> onward = g.ties;  // each member's ties to members off the path
    takeIn(g, a, on, onward, work);
    takeIn(g, b, on, onward, work);
    Cycle path{a, b};
    Sums s{c.pumped(a, b), c.spent(a) + c.spent(b)};
    Share bestShare = kInfinity;
    std::size_t bestLength = 0;
    for (int at = b; at >= 0 && !work.stopped();) {
        if (c.related(at, a)) {
            const Sums closed{s.pumped + c.pumped(at, a), s.spent};
            if (closed.violates() && closed.share() < bestShare) {
                bestShare = closed.share();
                bestLength = path.size();
            }
        }
        if ((at = warnsdorffStep(g, at, on, onward, work)) < 0)
            break;
        path.push_back(at);
        s.spent += c.spent(at);
        takeIn(g, at, on, onward, work);
    }
    path.resize(bestLength);
    return path;
}

// Seeds through the cheapest strict relations, as many as there are members, while one
// could still give a cycle below the least known.
void seedCycles(const Graph& g, Cycle& least, Work& work) {
    Share leastShare = shareOf(g.c, least);
    StrictSteps steps(g);
    StrictSteps::Step step{};
    for (int tried = 0; tried < g.c.size() && !work.stopped() && steps.next(step); ++tried) {
        if (step.pumped / g.spentFrom[0] >= leastShare * (1 - kRounding))
            break;
        Cycle cycle = seedThrough(g, step.a, step.b, work);
        if (cycle.empty())
            continue;
        improveCycle(g, cycle, work);
        keepIfLess(g.c, least, leastShare, cycle);
    }
}

// --- Branch and bound ----------------------------------------------------------------

class BranchAndBound {
  public:
    BranchAndBound(const Graph& g, Cycle& least, Work& work)
        : g_(g), c_(g.c), least_(least), work_(work), onPath_(static_cast<std::size_t>(g.c.size()), 0) {
        leastShare_ = shareOf(c_, least_);
    }
    // Each cycle is searched for from its largest spender (the member of least rank):
    // false when the work ran out first.
    bool run() {
        for (int r = 0; r < c_.size(); ++r) {
            // And for every later rank, which has less to spend and no cheaper strict step.
            if (g_.strictFrom[static_cast<std::size_t>(r)] / g_.spentFrom[static_cast<std::size_t>(r)] >= threshold())
                break;
            if (!fromRank(r))
                return false;
        }
        return true;
    }

  private:
    struct Step {
        int member;
        std::size_t next;  // in the member's relations
        Share pumped, spent;
        bool strict;
    };
    static constexpr int kNone = -1, kOutOfWork = -2;

    Share threshold() const { return leastShare_ * (1 - kRounding); }
    bool fromRank(int r);
    int nextMember(Step& at, int r);
    bool cut(const Step& s, int r) const;
    void tryClosing(const Step& s, int first);

    const Graph& g_;
    const Component& c_;
    Cycle& least_;
    Share leastShare_;
    Work& work_;
    std::vector<Step> path_;
    std::vector<char> onPath_;
};

bool BranchAndBound::fromRank(int r) {
    const int first = g_.byRank[static_cast<std::size_t>(r)];
    path_.assign(1, Step{first, 0, 0, c_.spent(first), false});
    onPath_[static_cast<std::size_t>(first)] = 1;
    while (!path_.empty()) {
        Step& at = path_.back();
        const int b = nextMember(at, r);
        if (b == kOutOfWork || b == kNone) {
            onPath_[static_cast<std::size_t>(at.member)] = 0;
            path_.pop_back();
            if (b == kOutOfWork) {
                for (const Step& s : path_)
                    onPath_[static_cast<std::size_t>(s.member)] = 0;
                return false;
            }
            continue;
        }
        const Share step = c_.pumped(at.member, b);
        const Step reached{b, 0, at.pumped + step, at.spent + c_.spent(b), at.strict || step > 0};
        if (cut(reached, r))
            continue;
        if (c_.related(b, first))
            tryClosing(reached, first);
        path_.push_back(reached);
        onPath_[static_cast<std::size_t>(b)] = 1;
    }
    return true;
}

// The next relation of the path's end to a member of a later rank off the path.
int BranchAndBound::nextMember(Step& at, int r) {
    const std::vector<int>& to = g_.next[static_cast<std::size_t>(at.member)];
    while (at.next < to.size()) {
        const int b = to[at.next++];
        if (!work_.spend())
            return kOutOfWork;
        if (g_.rank[static_cast<std::size_t>(b)] > r && !onPath_[static_cast<std::size_t>(b)])
            return b;
    }
    return kNone;
}

// At best, the cycle takes in every member of a later rank at no gain, and the least
// strict step among them if it has none yet.
bool BranchAndBound::cut(const Step& s, int r) const {
    const auto at = static_cast<std::size_t>(r);
    return (s.pumped + (s.strict ? 0 : g_.strictFrom[at])) / g_.spentFrom[at] >= threshold();
}

void BranchAndBound::tryClosing(const Step& s, int first) {
    const Share back = c_.pumped(s.member, first);
    if (!(s.strict || back > 0) || !((s.pumped + back) / s.spent < leastShare_))
        return;
    Cycle cycle;
    for (const Step& on : path_)
        cycle.push_back(on.member);
    cycle.push_back(s.member);
    keepIfLess(c_, least_, leastShare_, cycle);
}

}  // namespace

bool searchLeast(const Component& c, Cycle& least, Work& work) {
    const Graph g = graphOf(c);
    improveCycle(g, least, work);
    seedCycles(g, least, work);
    return BranchAndBound(g, least, work).run();
}

}  // namespace kavrel::measures::pump
