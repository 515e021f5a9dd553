#include "engine/render/internal/frame_plan.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::render_internal {

// Gribb and Hartmann's planes, normalised so distances are metres.
Frustum FrustumOf(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    f.planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& p : f.planes) {
        p /= glm::length(Vec3(p));
    }
    return f;
}

bool SphereInside(const Frustum& f, Vec3 centre, float radius) {
    for (const Vec4& p : f.planes) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) {
            return false;
        }
    }
    return true;
}

namespace {

// Every unit primitive fits in a sphere of radius 0.87 (half the box's diagonal).
float BoundingRadius(const Mat4& model) {
    const float longest =
        std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    return 0.87f * longest;
}

// The same for a caster that has not moved: its kind and matrix, bit for bit.
std::uint64_t Fingerprint(const ShapeInstance& shape) {
    std::uint64_t h = 0xcbf29ce484222325ull ^ static_cast<std::uint64_t>(shape.kind);
    const float* m = glm::value_ptr(shape.model);
    for (int i = 0; i < 16; ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, m + i, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

// Whether the kept map still fits this frame's look, and where its box is.
bool KeepsItsBox(const ShadowCache& cache, Vec3 sun, float radius, int mapSize, Vec3 focusInLight) {
    if (!cache.valid || cache.sunDirection != sun || cache.radius != radius || cache.mapSize != mapSize) {
        return false;
    }
    const Vec2 off = Vec2(focusInLight) - Vec2(cache.centre);
    const float reach = ShadowCache::kRecentreShare * radius;
    return std::abs(off.x) <= reach && std::abs(off.y) <= reach;
}

} // namespace

void PackInstance(std::vector<float>& out, const ShapeInstance& shape) {
    const float* m = glm::value_ptr(shape.model);
    out.insert(out.end(), m, m + 16);
    out.insert(out.end(), {shape.color.r, shape.color.g, shape.color.b, shape.color.a});
}

void PlanFrame(const std::vector<ShapeInstance>& shapes, const RenderView& view,
               const RenderSettings& settings, FramePlan& plan) {
    plan.stats = RenderStats{};
    plan.stats.shapes = static_cast<int>(shapes.size());
    plan.viewProjection = view.projection * view.view;
    const Frustum frustum = FrustumOf(plan.viewProjection);

    // The shadow map covers a square around the focus, seen along the sunlight. Its origin stays
    // put and its centre moves in whole texels, so shadow edges do not crawl as the camera moves.
    const Vec3 sun = glm::normalize(settings.sunDirection);
    const Vec3 forward = glm::normalize(Vec3(glm::inverse(view.view)[2]));
    const float radius = std::max(1.0f, settings.shadowRadius);
    const Vec3 focus = view.focus.value_or(view.eye + forward * (radius * 0.5f));
    const Vec3 lightUp = std::abs(sun.y) > 0.99f ? math::kForward : math::kUp;
    const Mat4 lightView = glm::lookAtLH(Vec3(0.0f), sun, lightUp);
    const Vec3 focusInLight = Vec3(lightView * Vec4(focus, 1.0f));
    plan.shadowTexelMetres = 2.0f * radius / static_cast<float>(std::max(1, settings.shadowMapSize));
    ShadowCache& cache = plan.shadowCache;
    const bool keepsBox =
        settings.shadows && KeepsItsBox(cache, sun, radius, settings.shadowMapSize, focusInLight);
    Vec3 centre = focusInLight;
    centre.x = std::floor(centre.x / plan.shadowTexelMetres) * plan.shadowTexelMetres;
    centre.y = std::floor(centre.y / plan.shadowTexelMetres) * plan.shadowTexelMetres;
    if (keepsBox) {
        centre = cache.centre;
    }
    const float depthReach = 200.0f; // metres towards and away from the sun around the focus
    const Mat4 lightProjection =
        glm::orthoLH_NO(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                        centre.z - depthReach, centre.z + depthReach);
    plan.lightViewProjection = lightProjection * lightView;
    const Frustum lightBox = FrustumOf(plan.lightViewProjection);

    for (auto& packed : plan.opaque) {
        packed.clear();
    }
    for (auto* lists : {&plan.casters, &plan.stillCasters, &plan.settled}) {
        for (auto& packed : *lists) {
            packed.clear();
        }
    }
    std::size_t stillSeen = 0; // shapes of the kept map found where they were
    cache.nextAges.clear();
    cache.settledPrints.clear();
    const float detailSquared = settings.detailDistance * settings.detailDistance;
    plan.transparent.clear();
    plan.sortedOpaque.clear();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const ShapeInstance& shape = shapes[i];
        if (shape.color.a <= 0.0f) {
            continue;
        }
        const Vec3 at = Vec3(shape.model[3]);
        const float r = BoundingRadius(shape.model);
        const auto k = static_cast<std::size_t>(shape.kind);
        const bool opaque = shape.color.a >= 1.0f;
        // The ground and the roads throw no shadow worth drawing (and would fill the whole map).
        const float top = at.y + 0.5f * (std::abs(shape.model[0].y) + std::abs(shape.model[1].y) +
                                         std::abs(shape.model[2].y));
        if (opaque && settings.shadows && top > 0.3f && SphereInside(lightBox, at, r)) {
            ++plan.stats.shadowCasters;
            const std::uint64_t print = Fingerprint(shape);
            const auto aged = cache.ages.find(print);
            const int age = aged == cache.ages.end() ? 1 : aged->second + 1;
            const bool first = cache.nextAges.try_emplace(print, age).second;
            if (cache.still.count(print) != 0) {
                stillSeen += first ? 1 : 0;
                PackInstance(plan.stillCasters[k], shape);
            } else if (age >= ShadowCache::kStillFrames) {
                PackInstance(plan.settled[k], shape);
                cache.settledPrints.push_back(print);
            } else {
                PackInstance(plan.casters[k], shape);
            }
        }
        if (!SphereInside(frustum, at, r)) {
            continue;
        }
        ++plan.stats.drawn;
        if (opaque) {
            plan.sortedOpaque.emplace_back(r, static_cast<int>(i));
        } else {
            plan.transparent.emplace_back(glm::length(at - view.eye), static_cast<int>(i));
            ++plan.stats.transparent;
        }
    }
    // Without shadows the kept map waits as it is, for when they are back on.
    if (settings.shadows) {
        std::swap(cache.ages, cache.nextAges);
    }
    // Two copies of one shape in one place are one print: stillSeen counts prints, as the set does.
    const std::size_t settled = cache.settledPrints.size();
    const bool manySettled =
        settled >= ShadowCache::kSettledForRedraw ||
        (settled > 0 && settled * 2 >= static_cast<std::size_t>(plan.stats.shadowCasters));
    plan.redrawStill = settings.shadows && (!keepsBox || stillSeen < cache.still.size() || manySettled);
    if (!settings.shadows) {
        // Nothing to do.
    } else if (plan.redrawStill) {
        // The still shapes of this frame make the new kept map; the settled join them.
        cache.valid = true;
        cache.centre = centre;
        cache.sunDirection = sun;
        cache.radius = radius;
        cache.mapSize = settings.shadowMapSize;
        // Those of the old set that were seen stay in it; those not seen made this redraw.
        std::erase_if(cache.still, [&](std::uint64_t print) { return cache.ages.count(print) == 0; });
        cache.still.insert(cache.settledPrints.begin(), cache.settledPrints.end());
        for (std::size_t k = 0; k < plan.stillCasters.size(); ++k) {
            auto& into = plan.stillCasters[k];
            into.insert(into.end(), plan.settled[k].begin(), plan.settled[k].end());
        }
    } else {
        // Kept as it is: what settled since waits for the next redraw, drawn with what moves.
        for (std::size_t k = 0; k < plan.casters.size(); ++k) {
            auto& into = plan.casters[k];
            into.insert(into.end(), plan.settled[k].begin(), plan.settled[k].end());
        }
    }
    // Small things first, the ground and the roads last: whatever is already drawn hides their
    // pixels from the depth test before they are shaded.
    std::stable_sort(plan.sortedOpaque.begin(), plan.sortedOpaque.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [size, index] : plan.sortedOpaque) {
        const ShapeInstance& shape = shapes[static_cast<std::size_t>(index)];
        const Vec3 offset = Vec3(shape.model[3]) - view.eye;
        const int detail = glm::dot(offset, offset) > detailSquared ? 1 : 0;
        PackInstance(plan.opaque[static_cast<std::size_t>(BatchIndex(shape.kind, detail))], shape);
    }
    std::stable_sort(plan.transparent.begin(), plan.transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
}

} // namespace engine::render_internal
