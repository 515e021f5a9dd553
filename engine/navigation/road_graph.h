#pragma once
// The road network a route is planned over: points on the roads' centre lines (nodes) joined by
// straight links, and the yards (car parks, depots) that are entered from the road at drive nodes.
// Metres on the ground as (x, z): +X east, +Z north; the right of a direction (x, z) is (z, -x) in
// the engine's left-handed frame. Traffic keeps to the right of the centre line.
//
// A link is driven both ways unless it is one-way (from `a` to `b`). Each way of a link is an edge:
// link i from a to b is edge 2i, from b to a edge 2i + 1; a one-way link's edge 2i + 1 exists but is
// never offered by EdgesFrom.
//
//   std::string error;
//   std::optional<RoadGraph> roads = RoadGraph::Make(nodes, links, yards, error);

#include "engine/math/math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class RoadNodeKind {
    Junction,
    End,        // a dead end with room to turn round
    Bend,       // a corner of one road, no choice to make there
    Roundabout, // driven round anticlockwise seen from above (north up); `radius` is its lane's middle
    Drive,      // where a drive leaves the road into a yard
    Yard,       // a point inside a yard
};

struct RoadNode {
    Vec2 at{0.0f};
    RoadNodeKind kind = RoadNodeKind::Junction;
    float radius = 0.0f; // a roundabout's circulating lane's middle, metres from its centre
};

struct RoadLink {
    int a = 0; // node indices
    int b = 0;
    float lane = 2.25f;  // metres from the centre line to a lane's middle; 0: driven down the middle
    float kerb = 4.5f;   // metres from the centre line to the kerb
    bool oneWay = false; // from a to b only
};

struct RoadYard {
    std::vector<Vec2> outline;  // the yard's ground, a polygon (either winding)
    std::vector<int> entrances; // the drive nodes it is entered at
};

class RoadGraph {
public:
    // Edge `edge` of link `link`, driven from node `from` to node `to`.
    struct Edge {
        int link = -1;
        int from = -1;
        int to = -1;
    };

    RoadGraph() = default;

    // A network of the given parts. Fails with `error` naming the first fault it finds: a link that
    // names no node or joins a node to itself or to a node at the same place, a negative lane, a
    // yard outline of fewer than 3 points, an entrance that is not a drive node on a road.
    static std::optional<RoadGraph> Make(std::vector<RoadNode> nodes, std::vector<RoadLink> links,
                                         std::vector<RoadYard> yards, std::string& error);

    const std::vector<RoadNode>& Nodes() const { return m_nodes; }
    const std::vector<RoadLink>& Links() const { return m_links; }
    const std::vector<RoadYard>& Yards() const { return m_yards; }
    int EdgeCount() const { return static_cast<int>(m_links.size()) * 2; }

    Edge EdgeOf(int edge) const;
    // The edges that may be driven away from `node` (one-way links only along their way).
    const std::vector<int>& EdgesFrom(int node) const { return m_out[static_cast<std::size_t>(node)]; }
    // The number of links meeting at `node`, whichever way they may be driven.
    int Degree(int node) const { return m_degree[static_cast<std::size_t>(node)]; }
    // Unit direction of the edge across the ground, its length, and its lane's middle (right of it).
    Vec2 Direction(int edge) const;
    float Length(int edge) const;
    float Lane(int edge) const;
    // The same link driven the other way.
    static int Reverse(int edge) { return edge ^ 1; }

    // Whether `point` lies inside yard `yard`'s outline; the yard it lies in (-1 for none).
    bool Inside(int yard, Vec2 point) const;
    int YardAt(Vec2 point) const;
    // The unit direction in which yard `yard` is entered from its entrance `node`: across the road,
    // towards the yard. (0, 0) when `node` is not one of its entrances.
    Vec2 IntoYard(int yard, int node) const;

private:
    std::vector<RoadNode> m_nodes;
    std::vector<RoadLink> m_links;
    std::vector<RoadYard> m_yards;
    std::vector<std::vector<int>> m_out;
    std::vector<int> m_degree;
    std::vector<std::vector<Vec2>> m_into; // per yard, per entrance: the way in
};

// The right of a direction across the ground (x, z), in the engine's left-handed frame.
inline Vec2 RightOf(Vec2 direction) {
    return {direction.y, -direction.x};
}

// Signed degrees from `from` to `to` across the ground, positive when `to` turns to the right.
float TurnDegrees(Vec2 from, Vec2 to);

} // namespace engine
