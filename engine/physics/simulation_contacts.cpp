// Contacts and events: the pairs touching after a step, compared with those of the step before,
// become trigger entries and exits and collision contacts, delivered in the colliders' creation order
// so that equal runs see equal events.

#include "engine/physics/collider.h"
#include "engine/physics/internal/simulation.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/world.h"

#include <algorithm>

namespace engine::physics_internal {

// Finds which colliders touch after a step and tells their objects what changed. Step calls
// GatherPairs to fill m_scan with sorted pair keys from Bullet's manifolds, then DeliverEvents
// merges them with m_touching, the keys of the step before. New solid contacts are measured before
// the first hook runs, and NewContact reads those measurements until the next delivery clears
// them. Colliders are named by seq rather than by pointer, so a key whose collider has gone simply
// finds nothing.
Simulation::Pair Simulation::MakePair(std::uint32_t a, std::uint32_t b, bool trigger) {
    if (a > b) {
        std::swap(a, b);
    }
    // The lower seq fills the top bits, so keys sort by the older collider, then the younger, then
    // the trigger bit. Seqs 5 and 2 with a trigger give 2 << 33 | 5 << 1 | 1 = 17179869195, in
    // whichever order they come.
    return (static_cast<std::uint64_t>(a) << 33) | (static_cast<std::uint64_t>(b) << 1) | (trigger ? 1u : 0u);
}

// The binary search needs m_colliders in ascending seq: AddCollider appends rising numbers and
// removal keeps the order. Returns null for a collider already removed.
ColliderState* Simulation::BySeq(std::uint32_t seq) const {
    auto it = std::lower_bound(
        m_colliders.begin(), m_colliders.end(), seq,
        [](const std::unique_ptr<ColliderState>& c, std::uint32_t key) { return c->seq < key; });
    return it != m_colliders.end() && (*it)->seq == seq ? it->get() : nullptr;
}

void Simulation::GatherPairs(std::vector<Pair>& out) const {
    out.clear();
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet keeps a manifold while the bounds overlap, even when the shapes do not touch.
        if (points == 0) {
            continue;
        }
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // The common case reads only the two objects: each stands for one collider.
        const int seq0 = o0->getUserIndex();
        const int seq1 = o1->getUserIndex();
        // A negative index on either side means that object does not stand for one collider, so
        // the pair has to be worked out point by point.
        if (seq0 >= 0 && seq1 >= 0) {
            if (seq0 != seq1) {
                out.push_back(MakePair(static_cast<std::uint32_t>(seq0), static_cast<std::uint32_t>(seq1),
                                       (o0->getUserIndex2() | o1->getUserIndex2()) != 0));
            }
            continue;
        }
        // A compound body: each contact point names the part it touches.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const ColliderState* a = Resolve(o0, p.m_index0);
            const ColliderState* b = Resolve(o1, p.m_index1);
            if (a && b && a != b) {
                out.push_back(MakePair(a->seq, b->seq, a->trigger || b->trigger));
            }
        }
    }
    // Four points between the same two parts push the same key four times. Sorting brings the
    // copies together for unique and gives the order that the merge in DeliverEvents relies on.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

namespace {

// A point's velocity on the body an object stands for, before the step; static ones stand.
btVector3 VelocityBefore(const btCollisionObject* object, const btVector3& point) {
    // Bodies and colliders both store an Entry here, so the kind is checked before the cast to
    // BodyState.
    const auto* e = static_cast<const Entry*>(object->getUserPointer());
    const BodyState* b = nullptr;
    if (e && e->kind == Entry::Kind::Body) {
        b = static_cast<const BodyState*>(e);
    }
    if (!b || !IsDynamic(*b)) {
        return btVector3(0, 0, 0);
    }
    // Uses the velocities Step saved, since the solver has already taken the approach speed out of
    // the current ones. The spin adds its cross product with the arm: (0, 0, 2) with an arm of (3,
    // 0, 0) adds (0, 6, 0).
    return b->preLinear + b->preAngular.cross(point - b->body->getCenterOfMassPosition());
}

} // namespace

// Keeps, for each new solid pair, the point where the two sides closed fastest. `entries` has to
// be in key order, because the list made from it is searched by halves.
void Simulation::MeasureNewContacts(const std::vector<Pair>& entries) {
    m_newContacts.clear();
    for (Pair p : entries) {
        if (!PairIsTrigger(p)) {
            m_newContacts.push_back(MeasuredContact{p});
        }
    }
    if (m_newContacts.empty()) {
        return;
    }
    // One pass over the manifolds; each point is put to the pair its two parts make.
    const int manifolds = m_dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            const ColliderState* a = Resolve(o0, point.m_index0);
            const ColliderState* b = Resolve(o1, point.m_index1);
            if (!a || !b || a == b || a->trigger || b->trigger) {
                continue;
            }
            const Pair key = MakePair(a->seq, b->seq, false);
            auto it = std::lower_bound(m_newContacts.begin(), m_newContacts.end(), key,
                                       [](const MeasuredContact& c, Pair k) { return c.pair < k; });
            // Pairs that were already touching in the step before are not in the list and are
            // passed over.
            if (it == m_newContacts.end() || it->pair != key) {
                continue;
            }
            // Bullet's normal points from object 1 towards object 0; keep it from the higher seq
            // towards the lower, as the pair orders them.
            const btVector3& at = point.m_positionWorldOnB;
            const btVector3 closing = VelocityBefore(o0, at) - VelocityBefore(o1, at);
            // Positive when approaching: object 0 falling at 5 onto a still floor has closing (0,
            // -5, 0) and normal (0, 1, 0), which gives 5.
            const btScalar speed = -closing.dot(point.m_normalWorldOnB);
            if (speed > it->closingSpeed) {
                it->closingSpeed = speed;
                it->point = at;
                // `a` lies on object 0, towards which Bullet's normal points, so the normal is
                // flipped only when `a` has the higher seq.
                it->normal = a->seq < b->seq ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
            }
        }
    }
}

// A null `self` or `selfBody` leaves that side open. When several new contacts fit, the one with
// the lowest key is returned; a pair that was already touching gives nullopt.
std::optional<ContactInfo> Simulation::NewContact(const ColliderState* self, const BodyState* selfBody,
                                                  const ColliderState& other) const {
    for (const MeasuredContact& c : m_newContacts) {
        const std::uint32_t lo = PairLo(c.pair);
        const std::uint32_t hi = PairHi(c.pair);
        if (lo != other.seq && hi != other.seq) {
            continue;
        }
        const ColliderState* mine = BySeq(lo == other.seq ? hi : lo);
        if (!mine || (self && mine != self) || (selfBody && mine->body != selfBody)) {
            continue;
        }
        ContactInfo info;
        info.point = FromBt(c.point);
        // The stored normal points towards the lower seq's collider.
        info.normal = FromBt(mine->seq == lo ? c.normal : -c.normal);
        info.closingSpeed = std::max(0.0f, static_cast<float>(c.closingSpeed));
        return info;
    }
    return std::nullopt;
}

// Collects all events first, then measures, then calls hooks, so that what a hook changes cannot
// alter which events this step found.
void Simulation::DeliverEvents(World& world) {
    enum class Kind { TriggerExit, TriggerEnter, Contact };
    struct Event {
        Kind kind;
        Pair pair;
        Ref<Collider> a, b;
        Ref<SceneObject> receiversA[2]; // the collider's object, and its body's object when another
        Ref<SceneObject> receiversB[2];
    };
    auto receivers = [](const ColliderState& s, Ref<SceneObject>(&out)[2]) {
        SceneObject& own = s.collider->Owner();
        out[0] = Ref<SceneObject>(own);
        // The body's object is added only when it differs from the collider's own, or one object
        // would hear the same event twice.
        if (s.body && &s.body->component->Owner() != &own) {
            out[1] = Ref<SceneObject>(s.body->component->Owner());
        }
    };
    std::vector<Event> exits;
    std::vector<Event> entries;
    auto add = [&](std::vector<Event>& list, Kind kind, Pair p) {
        const ColliderState* a = BySeq(PairLo(p));
        const ColliderState* b = BySeq(PairHi(p));
        if (!a || !b) {
            return;
        }
        Event e{kind, p, Ref<Collider>(*a->collider), Ref<Collider>(*b->collider), {}, {}};
        receivers(*a, e.receiversA);
        receivers(*b, e.receiversB);
        list.push_back(std::move(e));
    };

    const std::vector<Pair>& current = m_scan;
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks two sorted lists at once: with old keys {2, 5} and new keys {5, 7}, 2 is an exit, 5
    // goes on without an event and 7 is an entry.
    while (i < m_touching.size() || j < current.size()) {
        if (j == current.size() || (i < m_touching.size() && m_touching[i] < current[j])) {
            // A solid pair that parts raises no event; it is only dropped from the set.
            if (PairIsTrigger(m_touching[i])) {
                add(exits, Kind::TriggerExit, m_touching[i]);
            }
            ++i;
        } else if (i == m_touching.size() || current[j] < m_touching[i]) {
            add(entries, PairIsTrigger(current[j]) ? Kind::TriggerEnter : Kind::Contact, current[j]);
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    // Swapped before any hook runs, so that a collider removed by a hook is erased from the new
    // set. `current` refers to m_scan and from here on holds the old pairs.
    m_touching.swap(m_scan);
    // Cleared before the early return, or NewContact would still answer with the contacts of an
    // earlier step.
    m_newContacts.clear();
    if (exits.empty() && entries.empty()) {
        return;
    }
    {
        std::vector<Pair> begun;
        for (const Event& e : entries) {
            if (e.kind == Kind::Contact) {
                begun.push_back(e.pair);
            }
        }
        // The merge added entries in key order, so `begun` is sorted as the measuring needs.
        MeasureNewContacts(begun);
    }

    // Hooks may destroy or disable anything, this physics world's colliders included: events
    // hold references, and each delivery checks that both colliders still live.
    auto send = [&world](Kind kind, const Ref<SceneObject>(&to)[2], const Ref<Collider>& other) {
        for (const Ref<SceneObject>& receiver : to) {
            SceneObject* object = receiver.Get();
            Collider* with = other.Get();
            // Looked up again for each receiver, since the first one's hook may have destroyed the
            // second or the other collider. An unused second slot also ends here.
            if (!object || !with) {
                continue;
            }
            switch (kind) {
            case Kind::TriggerExit:
                world.SendTriggerExit(*object, *with);
                break;
            case Kind::TriggerEnter:
                world.SendTriggerEnter(*object, *with);
                break;
            case Kind::Contact:
                world.SendCollisionEnter(*object, *with);
                break;
            }
        }
    };
    // Exits go first: an object passing from one trigger into another within a step hears that it
    // left before it hears that it entered.
    for (const std::vector<Event>* list : {&exits, &entries}) {
        for (const Event& e : *list) {
            if (!e.a || !e.b) {
                continue;
            }
            send(e.kind, e.receiversA, e.b);
            // The hooks of the first side may have destroyed this collider, and the second side is
            // then told nothing.
            if (e.a) {
                send(e.kind, e.receiversB, e.a);
            }
        }
    }
}

} // namespace engine::physics_internal
