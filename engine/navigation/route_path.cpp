/*
 * Holds a route as points with running distances and answers where a distance lies, which way it
 * heads and which point is nearest. The constructor settles the reversing index, measures the
 * points and sorts the cues, and the queries rely on all three. PointAt and DirectionAt pick the
 * forward or the backing stretch first and search only that one, so they never interpolate across
 * the jump between the two. Locate may search both stretches, but skips that jump.
 */
#include "engine/navigation/route_path.h"

#include "engine/navigation/road_graph.h"

#include <algorithm>
#include <limits>

namespace engine {

bool IsGoalCue(RouteCueKind kind) {
    return kind == RouteCueKind::StopOnRight || kind == RouteCueKind::BayAhead ||
           kind == RouteCueKind::StopPastBay || kind == RouteCueKind::ReverseIntoBay;
}

RoutePath::RoutePath(std::vector<Vec2> points, int reverseFrom, std::vector<RouteCue> cues)
    : m_points(std::move(points)), m_reverseFrom(reverseFrom), m_cues(std::move(cues)) {
    // Backing needs at least one forward point before it, because the queries use the point at
    // `m_reverseFrom - 1` as the end of the forward part. An index of 0 or past the end therefore
    // means no backing.
    if (m_reverseFrom >= static_cast<int>(m_points.size()) || m_reverseFrom == 0) {
        m_reverseFrom = -1;
    }
    m_metres.resize(m_points.size(), 0.0f);
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        // From the origin to the rear axle of the same coach, where it stops to back: no way driven.
        const bool cusp = static_cast<int>(i) == m_reverseFrom;
        // The last forward point and the first backing point share one distance. With forward
        // points at 0 and 10 and backing points 5 metres apart, the distances run 0, 10, 10, 15.
        m_metres[i] = m_metres[i - 1] + (cusp ? 0.0f : glm::distance(m_points[i - 1], m_points[i]));
    }
    // Stable, so cues at the same distance keep the order they were given in; NextCue needs them
    // ascending.
    std::stable_sort(m_cues.begin(), m_cues.end(),
                     [](const RouteCue& a, const RouteCue& b) { return a.metres < b.metres; });
}

float RoutePath::ReverseMetres() const {
    return m_reverseFrom >= 0 ? m_metres[static_cast<std::size_t>(m_reverseFrom)] : Length();
}

Vec2 RoutePath::PointAt(float metres) const {
    if (m_points.empty()) {
        return Vec2(0.0f);
    }
    // The shared distance itself counts as backing, so it yields the rear axle's point, not the
    // origin's.
    const bool backing = IsReversingAt(metres);
    // On the forward part the segment ending at the cusp belongs to it; past it, the reverse part's.
    const std::size_t first = backing ? static_cast<std::size_t>(m_reverseFrom) : 0;
    const std::size_t last =
        backing || m_reverseFrom < 0 ? m_points.size() - 1 : static_cast<std::size_t>(m_reverseFrom - 1);
    for (std::size_t i = first; i < last; ++i) {
        const float span = m_metres[i + 1] - m_metres[i];
        // Zero-length steps are passed over, as they would divide by zero.
        if (metres <= m_metres[i + 1] && span > 0.0f) {
            const float t = std::clamp((metres - m_metres[i]) / span, 0.0f, 1.0f);
            return m_points[i] + (m_points[i + 1] - m_points[i]) * t;
        }
    }
    // Reached beyond either end or when the stretch has no length, for instance a single backing
    // point.
    return metres < m_metres[first] ? m_points[first] : m_points[last];
}

Vec2 RoutePath::DirectionAt(float metres) const {
    if (m_points.size() < 2) {
        return {0.0f, 1.0f};
    }
    const bool backing = IsReversingAt(metres);
    const std::size_t first = backing ? static_cast<std::size_t>(m_reverseFrom) : 0;
    const std::size_t last =
        backing || m_reverseFrom < 0 ? m_points.size() - 1 : static_cast<std::size_t>(m_reverseFrom - 1);
    Vec2 direction{0.0f, 1.0f};
    for (std::size_t i = first; i < last; ++i) {
        const Vec2 d = m_points[i + 1] - m_points[i];
        // A repeated point has no direction, so the last good one is kept.
        if (glm::dot(d, d) > 1e-8f) {
            direction = glm::normalize(d);
        }
        // Strictly less, so exactly on a corner the direction is that of the segment ahead.
        if (metres < m_metres[i + 1]) {
            break;
        }
    }
    return direction;
}

RoutePath::Fix RoutePath::Locate(Vec2 p, float fromMetres, float toMetres) const {
    Fix best;
    if (m_points.empty()) {
        return best;
    }
    best.distance = std::numeric_limits<float>::max();
    if (m_points.size() == 1) {
        best.point = m_points[0];
        best.distance = glm::distance(p, best.point);
        return best;
    }
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        if (static_cast<int>(i + 1) == m_reverseFrom) {
            continue; // the cusp is no way driven
        }
        if (m_metres[i + 1] < fromMetres || m_metres[i] > toMetres) {
            continue;
        }
        const Vec2 a = m_points[i];
        const Vec2 d = m_points[i + 1] - a;
        const float span = glm::dot(d, d);
        if (span <= 1e-8f) {
            continue;
        }
        float t = std::clamp(glm::dot(p - a, d) / span, 0.0f, 1.0f);
        const float length = m_metres[i + 1] - m_metres[i];
        // Held inside the window asked for.
        const float s = std::clamp(m_metres[i] + t * length, fromMetres, toMetres);
        t = length > 0.0f ? (s - m_metres[i]) / length : 0.0f;
        const Vec2 q = a + d * t;
        const float distance = glm::distance(p, q);
        if (distance < best.distance) {
            best.distance = distance;
            best.metres = s;
            best.point = q;
            best.direction = glm::normalize(d);
            best.offset = glm::dot(p - q, RightOf(best.direction));
        }
    }
    // No segment fell in the window, so the route's first point stands in, with `metres` left at
    // 0.
    if (best.distance == std::numeric_limits<float>::max()) {
        best.distance = glm::distance(p, m_points[0]);
        best.point = m_points[0];
    }
    return best;
}

const RouteCue* RoutePath::NextCue(float metres, float behindMetres) const {
    for (const RouteCue& cue : m_cues) {
        // With a cue at 50 and `behindMetres` of 10, the cue is still returned at 55 (50 > 45) and
        // is dropped from 60 on.
        if (cue.metres > metres - behindMetres) {
            return &cue;
        }
    }
    return nullptr;
}

} // namespace engine
