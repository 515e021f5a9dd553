/*
 * Checks a list of nodes, links and yards and builds from it a graph that answers queries about
 * driving edges and yard ground. Make is the gate: it refuses bad input with one message, then
 * derives the outgoing edges, the link counts and the way into each yard, so the queries can lean
 * on those checks. Direction, Length and Lane reach the stored link through the edge number
 * without a range check, while the yard queries accept a bad yard index. Make itself uses
 * Direction and Inside on the half-built graph, so links and yards are stored before the entrances
 * are worked out.
 */
#include "engine/navigation/road_graph.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

// Nodes closer than this are one point written twice.
constexpr float kSamePlaceMetres = 0.01f;
// How far into a yard, from its drive node, a point must lie to tell which side of the road it is.
constexpr float kYardProbeMetres = 10.0f;

std::string Index(const char* what, std::size_t i) {
    return std::string(what) + "[" + std::to_string(i) + "]";
}

} // namespace

// The two dot products are the parts of `to` along the right of `from` and along `from`, so
// neither vector need be of unit length. From north (0, 1) to east (1, 0) they are 1 and 0, which
// gives +90.
float TurnDegrees(Vec2 from, Vec2 to) {
    return glm::degrees(std::atan2(glm::dot(to, RightOf(from)), glm::dot(to, from)));
}

std::optional<RoadGraph> RoadGraph::Make(std::vector<RoadNode> nodes, std::vector<RoadLink> links,
                                         std::vector<RoadYard> yards, std::string& error) {
    RoadGraph g;
    const int count = static_cast<int>(nodes.size());
    for (std::size_t i = 0; i < links.size(); ++i) {
        const RoadLink& l = links[i];
        if (l.a < 0 || l.a >= count || l.b < 0 || l.b >= count) {
            error = Index("links", i) + ": names a node outside the " + std::to_string(count) + " nodes";
            return std::nullopt;
        }
        // Also catches a link from a node to itself. Direction normalizes the difference of the
        // two ends, which has no direction when they coincide.
        if (glm::distance(nodes[static_cast<std::size_t>(l.a)].at, nodes[static_cast<std::size_t>(l.b)].at) <
            kSamePlaceMetres) {
            error = Index("links", i) + ": joins two nodes at the same place";
            return std::nullopt;
        }
        // Written as negated comparisons so that a NaN lane or kerb is refused too.
        if (!(l.lane >= 0.0f) || !(l.kerb >= l.lane)) {
            error = Index("links", i) + ": expected 0 <= lane <= kerb";
            return std::nullopt;
        }
    }
    g.m_nodes = std::move(nodes);
    g.m_links = std::move(links);
    g.m_out.assign(g.m_nodes.size(), {});
    g.m_degree.assign(g.m_nodes.size(), 0);
    for (std::size_t i = 0; i < g.m_links.size(); ++i) {
        const RoadLink& l = g.m_links[i];
        // Link 3 gives edges 6 and 7; Reverse and EdgeOf rely on this pairing.
        const int edge = static_cast<int>(i) * 2;
        g.m_out[static_cast<std::size_t>(l.a)].push_back(edge);
        if (!l.oneWay) {
            g.m_out[static_cast<std::size_t>(l.b)].push_back(edge + 1);
        }
        // Both ends count the link even when it is one-way, so a node may have a degree above 0
        // and no edge leading away.
        ++g.m_degree[static_cast<std::size_t>(l.a)];
        ++g.m_degree[static_cast<std::size_t>(l.b)];
    }
    for (std::size_t y = 0; y < yards.size(); ++y) {
        if (yards[y].outline.size() < 3) {
            error = Index("yards", y) + ": an outline needs at least 3 points";
            return std::nullopt;
        }
    }
    g.m_yards = std::move(yards);
    g.m_into.assign(g.m_yards.size(), {});
    for (std::size_t y = 0; y < g.m_yards.size(); ++y) {
        for (std::size_t e = 0; e < g.m_yards[y].entrances.size(); ++e) {
            const int node = g.m_yards[y].entrances[e];
            const std::string where = Index("yards", y) + ".entrances[" + std::to_string(e) + "]";
            if (node < 0 || node >= count ||
                g.m_nodes[static_cast<std::size_t>(node)].kind != RoadNodeKind::Drive) {
                error = where + ": expected a drive node";
                return std::nullopt;
            }
            // Guarantees that the search below finds a link; with none, `link` would stay -1 and
            // Direction would index outside the links.
            if (g.m_degree[static_cast<std::size_t>(node)] == 0) {
                error = where + ": the drive is on no road";
                return std::nullopt;
            }
            // Across the road from the drive, on the side the yard lies.
            int link = -1;
            for (std::size_t i = 0; i < g.m_links.size() && link < 0; ++i) {
                if (g.m_links[i].a == node || g.m_links[i].b == node) {
                    link = static_cast<int>(i);
                }
            }
            // The first link touching the drive sets the line of the road. Which way it points
            // does not matter, since both sides are tried.
            const Vec2 along = g.Direction(link * 2);
            const Vec2 at = g.m_nodes[static_cast<std::size_t>(node)].at;
            // For a road running north (0, 1) the right is (1, 0), so a drive at the origin probes
            // (10, 0) first and then (-10, 0). If both lie inside, the right of the link wins.
            Vec2 in = RightOf(along);
            if (!g.Inside(static_cast<int>(y), at + in * kYardProbeMetres)) {
                in = -in;
            }
            if (!g.Inside(static_cast<int>(y), at + in * kYardProbeMetres)) {
                error = where + ": the yard's outline is not beside the drive";
                return std::nullopt;
            }
            // Pushed once per entrance in the same order, which keeps m_into parallel to
            // `entrances` for IntoYard.
            g.m_into[y].push_back(in);
        }
    }
    return g;
}

// Halving gives the link and the low bit the way: edge 7 is link 3 driven from b to a.
RoadGraph::Edge RoadGraph::EdgeOf(int edge) const {
    const RoadLink& l = m_links[static_cast<std::size_t>(edge / 2)];
    return (edge & 1) == 0 ? Edge{edge / 2, l.a, l.b} : Edge{edge / 2, l.b, l.a};
}

Vec2 RoadGraph::Direction(int edge) const {
    const Edge e = EdgeOf(edge);
    return glm::normalize(m_nodes[static_cast<std::size_t>(e.to)].at -
                          m_nodes[static_cast<std::size_t>(e.from)].at);
}

float RoadGraph::Length(int edge) const {
    const Edge e = EdgeOf(edge);
    return glm::distance(m_nodes[static_cast<std::size_t>(e.to)].at,
                         m_nodes[static_cast<std::size_t>(e.from)].at);
}

float RoadGraph::Lane(int edge) const {
    return m_links[static_cast<std::size_t>(edge / 2)].lane;
}

bool RoadGraph::Inside(int yard, Vec2 point) const {
    if (yard < 0 || yard >= static_cast<int>(m_yards.size())) {
        return false;
    }
    // Even-odd rule: a ray towards +x crosses the outline an odd number of times from inside.
    const std::vector<Vec2>& poly = m_yards[static_cast<std::size_t>(yard)].outline;
    bool inside = false;
    // `j` trails `i` by one and starts at the last point, so the closing side is tested as well.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[j];
        // A side counts only when its ends lie on different sides of the ray's height. That skips
        // level sides, which would divide by zero below, and counts a corner the outline passes
        // through once, not twice.
        if ((a.y > point.y) != (b.y > point.y)) {
            const float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (point.x < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

// Where yards overlap, the one with the lowest index is returned.
int RoadGraph::YardAt(Vec2 point) const {
    for (int y = 0; y < static_cast<int>(m_yards.size()); ++y) {
        if (Inside(y, point)) {
            return y;
        }
    }
    return -1;
}

Vec2 RoadGraph::IntoYard(int yard, int node) const {
    if (yard < 0 || yard >= static_cast<int>(m_yards.size())) {
        return Vec2(0.0f);
    }
    const std::vector<int>& entrances = m_yards[static_cast<std::size_t>(yard)].entrances;
    for (std::size_t e = 0; e < entrances.size(); ++e) {
        if (entrances[e] == node) {
            return m_into[static_cast<std::size_t>(yard)][e];
        }
    }
    return Vec2(0.0f);
}

} // namespace engine
