#include "game/bots/NextHopTable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <thread>

namespace game {
namespace {

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr std::uint32_t kNoHop = std::numeric_limits<std::uint32_t>::max();

// The graph's links as flat arrays.
struct Links {
    std::vector<std::uint32_t> begin; // count + 1 offsets
    std::vector<std::uint32_t> to;
    std::vector<float> length;

    explicit Links(const WaypointGraph& graph) {
        begin.reserve(graph.Count() + 1);
        begin.push_back(0);
        for (std::size_t i = 0; i < graph.Count(); ++i) {
            for (std::size_t j = 0; j < graph.links[i].size(); ++j) {
                to.push_back(static_cast<std::uint32_t>(graph.links[i][j]));
                length.push_back(graph.distances[i][j]);
            }
            begin.push_back(static_cast<std::uint32_t>(to.size()));
        }
    }
};

// Costs are above 0, so their bit patterns order like the floats; the first hop breaks ties.
std::uint64_t Key(float cost, std::uint32_t hop) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(cost)) << 32) | hop;
}
float KeyCost(std::uint64_t key) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(key >> 32));
}

struct Label {
    std::uint64_t key;
    std::uint32_t waypoint;
    std::uint32_t links; // length of the path in links
};

// A priority queue for keys that never fall below the last one taken (a radix heap): a label
// waits in the bucket of the highest bit in which its key differs from the last key taken.
class LabelQueue {
public:
    bool Empty() const { return m_here.empty() && m_filled == 0; }
    void Clear() {
        m_here.clear();
        for (auto& bucket : m_buckets)
            bucket.clear();
        m_filled = 0;
        m_last = 0;
    }
    void Push(const Label& label) {
        if (label.key == m_last) {
            m_here.push_back(label);
            return;
        }
        const auto b = static_cast<std::size_t>(63 - std::countl_zero(label.key ^ m_last));
        m_buckets[b].push_back(label);
        m_filled |= std::uint64_t{1} << b;
    }
    // Not when empty.
    Label Pop() {
        if (m_here.empty()) {
            const auto b = static_cast<std::size_t>(std::countr_zero(m_filled));
            auto& bucket = m_buckets[b];
            std::uint64_t lowest = bucket[0].key;
            for (const Label& label : bucket)
                lowest = std::min(lowest, label.key);
            m_last = lowest;
            m_filled &= ~(std::uint64_t{1} << b);
            for (const Label& label : bucket)
                Push(label);
            bucket.clear();
        }
        const Label label = m_here.back();
        m_here.pop_back();
        return label;
    }

private:
    std::vector<Label> m_here; // keys equal to the last one taken
    std::array<std::vector<Label>, 64> m_buckets;
    std::uint64_t m_filled = 0; // bit b: bucket b holds labels
    std::uint64_t m_last = 0;
};

// The searches of one start waypoint. Hops are positions in the start's link list.
class RowSearch {
public:
    RowSearch(const Links& links, std::size_t count)
        : m_links(links), m_cost(count), m_hop(count), m_linkCount(count), m_pending(count),
          m_settledHop(count) {}

    // Fills `row` with the first hop toward every waypoint (kNoHop: unreachable); false when some
    // answer rests on a path of more than kMaxLinks links.
    bool Search(std::uint32_t from, std::vector<std::uint32_t>& row) {
        Cheapest(from);
        for (std::size_t to = 0; to < row.size(); ++to)
            row[to] = m_hop[to];
        bool withinLimit = true;
        for (std::size_t to = 0; to < row.size(); ++to)
            withinLimit = withinLimit && (row[to] == kNoHop || m_linkCount[to] <= kMaxLinks);
        if (SeedNearTies(from))
            withinLimit = EarlierHops(from, row) && withinLimit;
        return withinLimit;
    }

private:
    static constexpr std::uint32_t kMaxLinks = static_cast<std::uint32_t>(NextHopTable::kMaxLinks);
    static constexpr std::uint64_t kUnset = std::numeric_limits<std::uint64_t>::max();

    // The cheapest cost of every waypoint and, among equally cheap paths, the earliest first hop
    // along them (the start itself is left out: paths back through it are looked at by
    // SeedNearTies).
    void Cheapest(std::uint32_t from) {
        std::fill(m_cost.begin(), m_cost.end(), std::numeric_limits<float>::infinity());
        std::fill(m_hop.begin(), m_hop.end(), kNoHop);
        std::fill(m_pending.begin(), m_pending.end(), kUnset);
        m_queue.Clear();
        m_pending[from] = 0;
        const std::uint32_t first = m_links.begin[from];
        for (std::uint32_t e = first; e < m_links.begin[from + 1]; ++e)
            Offer(m_links.to[e], m_links.length[e], e - first, 1);
        float largest = 0.0f;
        while (!m_queue.Empty()) {
            const Label label = m_queue.Pop();
            const std::uint32_t at = label.waypoint;
            if (label.key != m_pending[at])
                continue; // settled, or offered again more cheaply
            const float cost = KeyCost(label.key);
            const auto hop = static_cast<std::uint32_t>(label.key);
            m_cost[at] = cost;
            m_hop[at] = hop;
            m_linkCount[at] = label.links;
            m_pending[at] = 0; // below every offer: settled
            largest = cost;
            for (std::uint32_t e = m_links.begin[at]; e < m_links.begin[at + 1]; ++e)
                Offer(m_links.to[e], cost + m_links.length[e], hop, label.links + 1);
        }
        // A path whose cost lies further than this above the cheapest cost of a waypoint cannot
        // come level with a cheapest path by rounding later on: each of the at most kMaxLinks
        // links that count moves the difference by less than one unit in the last place of the
        // costs, none of which exceeds `largest`.
        m_margin = 2.0 * (kMaxLinks + 1.0) * (static_cast<double>(largest) * 0x1p-23 + 0x1p-148);
        m_cost[from] = 0.0f;
    }

    void Offer(std::uint32_t at, float cost, std::uint32_t hop, std::uint32_t links) {
        if (!(cost < kLargest))
            return;
        const std::uint64_t key = Key(cost, hop);
        if (key >= m_pending[at]) // the start and settled waypoints hold 0
            return;
        m_pending[at] = key;
        m_queue.Push({key, at, links});
    }

    bool Close(float cost, std::uint32_t at) const {
        return static_cast<double>(cost) <= static_cast<double>(m_cost[at]) + m_margin;
    }

    // Paths through an earlier first hop than a waypoint's answer that come within the margin of
    // its cheapest cost (paths back to the start within the margin of 0 count too): rounding
    // might bring them level later on. Each becomes a label for EarlierHops; false when none.
    bool SeedNearTies(std::uint32_t from) {
        m_queue.Clear();
        std::fill(m_pending.begin(), m_pending.end(), kUnset);
        for (std::size_t at = 0; at < m_settledHop.size(); ++at)
            m_settledHop[at] = m_hop[at];
        m_settledHop[from] = kNoHop;
        bool any = false;
        const std::uint32_t first = m_links.begin[from];
        for (std::uint32_t e = first; e < m_links.begin[from + 1]; ++e)
            any = Extend(m_links.to[e], m_links.length[e], e - first, 1) || any;
        for (std::uint32_t at = 0; at + 1 < m_links.begin.size(); ++at) {
            if (at == from || m_hop[at] == kNoHop)
                continue;
            for (std::uint32_t e = m_links.begin[at]; e < m_links.begin[at + 1]; ++e)
                any = Extend(m_links.to[e], m_cost[at] + m_links.length[e], m_hop[at], m_linkCount[at] + 1) ||
                      any;
        }
        return any;
    }

    // Follows the seeded labels: a label is kept at a waypoint while its first hop comes before
    // every hop settled there (the cheapest path's first) and its cost lies within the margin.
    // A label as cheap as the cheapest path, through an earlier hop, becomes the answer.
    bool EarlierHops(std::uint32_t from, std::vector<std::uint32_t>& row) {
        bool withinLimit = true;
        while (!m_queue.Empty()) {
            const Label label = m_queue.Pop();
            const auto hop = static_cast<std::uint32_t>(label.key);
            const std::uint32_t at = label.waypoint;
            if (hop >= m_settledHop[at])
                continue;
            m_settledHop[at] = hop;
            const float cost = KeyCost(label.key);
            if (at != from && cost == m_cost[at] && hop < row[at]) {
                row[at] = hop;
                withinLimit = withinLimit && label.links <= kMaxLinks;
            }
            for (std::uint32_t e = m_links.begin[at]; e < m_links.begin[at + 1]; ++e)
                Extend(m_links.to[e], cost + m_links.length[e], hop, label.links + 1);
        }
        return withinLimit;
    }

    bool Extend(std::uint32_t at, float cost, std::uint32_t hop, std::uint32_t links) {
        if (!(cost < kLargest) || hop >= m_settledHop[at] || !Close(cost, at))
            return false;
        const std::uint64_t pending = m_pending[at];
        // Left out when a waiting label costs no more through no later hop.
        if (pending != kUnset && KeyCost(pending) <= cost && static_cast<std::uint32_t>(pending) <= hop)
            return false;
        const std::uint64_t key = Key(cost, hop);
        if (key < pending)
            m_pending[at] = key;
        m_queue.Push({key, at, links});
        return true;
    }

    const Links& m_links;
    std::vector<float> m_cost;              // cheapest cost of each waypoint
    std::vector<std::uint32_t> m_hop;       // earliest first hop among the cheapest paths
    std::vector<std::uint32_t> m_linkCount; // links of that path
    std::vector<std::uint64_t> m_pending;   // the lowest key offered to each waypoint
    std::vector<std::uint32_t> m_settledHop;
    LabelQueue m_queue;
    double m_margin = 0.0;
};

// Cheapest costs per (waypoint, first hop) over paths of at most kMaxLinks links, one link more
// each round.
void SearchLinkByLink(const Links& links, std::size_t count, std::uint32_t from,
                      std::vector<std::uint32_t>& row) {
    const std::uint32_t first = links.begin[from];
    const std::size_t hops = links.begin[from + 1] - first;
    const float none = std::numeric_limits<float>::infinity();
    std::vector<float> cost(count * hops, none);
    for (std::uint32_t e = first; e < links.begin[from + 1]; ++e) {
        float& c = cost[links.to[e] * hops + (e - first)];
        if (links.length[e] < kLargest)
            c = std::min(c, links.length[e]);
    }
    std::vector<float> next = cost;
    for (int round = 2; round <= NextHopTable::kMaxLinks; ++round) {
        bool changed = false;
        for (std::size_t at = 0; at < count; ++at)
            for (std::size_t hop = 0; hop < hops; ++hop) {
                const float c = cost[at * hops + hop];
                if (c == none)
                    continue;
                for (std::uint32_t e = links.begin[at]; e < links.begin[at + 1]; ++e) {
                    const float through = c + links.length[e];
                    float& target = next[links.to[e] * hops + hop];
                    if (through < kLargest && through < target) {
                        target = through;
                        changed = true;
                    }
                }
            }
        if (!changed)
            break;
        cost = next;
    }
    for (std::size_t to = 0; to < count; ++to) {
        row[to] = kNoHop;
        float best = none;
        for (std::size_t hop = 0; hop < hops; ++hop)
            if (cost[to * hops + hop] < best) {
                best = cost[to * hops + hop];
                row[to] = static_cast<std::uint32_t>(hop);
            }
    }
}

} // namespace

NextHopTable::NextHopTable(std::size_t count, std::vector<int> entries)
    : m_count(count), m_entries(std::move(entries)) {
    if (m_entries.size() != count * count) {
        m_count = 0;
        m_entries.clear();
    }
}

NextHopTable NextHopTable::Build(const WaypointGraph& graph, unsigned threads) {
    if (!graph.Problem().empty())
        return {};
    const std::size_t count = graph.Count();
    const Links links(graph);
    std::vector<int> entries(count * count, kNone);
    std::atomic<std::size_t> nextRow{0};
    // Rows are independent: workers take them one by one and write only their own rows.
    const auto work = [&] {
        std::vector<std::uint32_t> row(count);
        RowSearch search(links, count);
        for (std::size_t from = nextRow++; from < count; from = nextRow++) {
            const auto start = static_cast<std::uint32_t>(from);
            if (!search.Search(start, row))
                SearchLinkByLink(links, count, start, row);
            int* out = entries.data() + from * count;
            const std::uint32_t first = links.begin[from];
            for (std::size_t to = 0; to < count; ++to)
                out[to] = row[to] == kNoHop ? kNone : static_cast<int>(links.to[first + row[to]]);
            out[from] = static_cast<int>(from);
        }
    };
    if (threads == 0)
        threads = count < 256 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    threads = std::clamp(threads, 1u, kMaxThreads);
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i)
        workers.emplace_back(work);
    work();
    for (auto& worker : workers)
        worker.join();
    return NextHopTable(count, std::move(entries));
}

} // namespace game
