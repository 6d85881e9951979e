#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

bool Collider::shapeChanged(Vec3 size) const {
    const std::uint64_t version = gameObject()->worldVersion();
    if (version == shapeVersion_ && center == shapeCenter_ && size == shapeSize_)
        return false;
    shapeVersion_ = version;
    shapeCenter_ = center;
    shapeSize_ = size;
    return true;
}

float Collider::raycast(Vec3 origin, Vec3 dir, float maxDistance) const {
    // Slab test against the world bounds.
    Aabb b = worldBounds();
    // tmin to tmax is the stretch of the ray inside all slabs so far. Starting at 0 rejects boxes
    // behind the origin and gives 0 for a ray that starts inside. From z = 0 along +z, a box
    // spanning 2 to 3 returns 2.
    float tmin = 0.0f;
    float tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab never crosses its faces, so only the origin's place between
        // them matters; dividing here could give infinities or NaN.
        if (std::abs(dir[i]) < 1e-12f) {
            if (origin[i] < b.min[i] || origin[i] > b.max[i])
                return -1.0f;
            continue;
        }
        float inv = 1.0f / dir[i];
        float t1 = (b.min[i] - origin[i]) * inv;
        float t2 = (b.max[i] - origin[i]) * inv;
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return -1.0f;
    }
    return tmin;
}

Aabb BoxCollider::worldBounds() const {
    if (!shapeChanged(size))
        return boundsCache_;
    const Mat4& m = gameObject()->localToWorld();
    Vec3 h = size * 0.5f;
    Aabb out{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (int i = 0; i < 8; ++i) {
        Vec3 corner =
            center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        Vec3 w = Vec3(m * glm::vec4(corner, 1.0f));
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
    }
    boundsCache_ = out;
    return out;
}

void BoxCollider::describe(FieldTable& t) {
    t.add("enabled", enabled);
    t.add("isTrigger", isTrigger);
    t.add("center", center);
    t.add("size", size);
}

void SphereCollider::refresh() const {
    if (!shapeChanged(Vec3(radius)))
        return;
    worldCenter_ = Vec3(gameObject()->localToWorld() * glm::vec4(center, 1.0f));
    Vec3 s = glm::abs(gameObject()->lossyScale());
    worldRadius_ = radius * std::max(s.x, std::max(s.y, s.z));
    boundsCache_ = {worldCenter_ - Vec3(worldRadius_), worldCenter_ + Vec3(worldRadius_)};
}

Vec3 SphereCollider::worldCenter() const {
    refresh();
    return worldCenter_;
}

float SphereCollider::worldRadius() const {
    refresh();
    return worldRadius_;
}

Aabb SphereCollider::worldBounds() const {
    refresh();
    return boundsCache_;
}

float SphereCollider::raycast(Vec3 origin, Vec3 dir, float maxDistance) const {
    Vec3 c = worldCenter();
    float r = worldRadius();
    Vec3 oc = origin - c;
    float b = glm::dot(oc, dir);
    // Solves the quadratic for a unit dir, whose squared length of 1 is left out;
    // PhysicsWorld::raycast normalises before calling. With the centre 5 ahead and r = 1, b is -5,
    // cc is 24, disc is 1 and t is 4.
    float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f)
        return 0.0f;  // starts inside
    float disc = b * b - cc;
    if (disc < 0.0f)
        return -1.0f;
    float t = -b - std::sqrt(disc);
    return (t >= 0.0f && t <= maxDistance) ? t : -1.0f;
}

void SphereCollider::describe(FieldTable& t) {
    t.add("enabled", enabled);
    t.add("isTrigger", isTrigger);
    t.add("center", center);
    t.add("radius", radius);
}

void Rigidbody::describe(FieldTable& t) {
    t.add("velocity", velocity);
    t.add("isKinematic", isKinematic);
}

namespace {
bool boxesMeet(const Aabb& ab, const Aabb& bb) {
    for (int i = 0; i < 3; ++i) {
        if (ab.max[i] < ab.min[i] || ab.min[i] > bb.max[i] || bb.min[i] > ab.max[i])
            return false;
    }
    return true;
}
}  // namespace

bool overlaps(const Collider& a, const Aabb& ab, const Collider& b, const Aabb& bb) {
    if (!boxesMeet(ab, bb))
        return false;
    const SphereCollider* sa = a.asSphere();
    const SphereCollider* sb = b.asSphere();
    if (sa != nullptr && sb != nullptr) {
        Vec3 d = sa->worldCenter() - sb->worldCenter();
        float r = sa->worldRadius() + sb->worldRadius();
        return glm::dot(d, d) <= r * r;
    }
    if (sa != nullptr || sb != nullptr) {
        const SphereCollider* s = sa != nullptr ? sa : sb;
        const Aabb& box = sa != nullptr ? bb : ab;
        Vec3 c = s->worldCenter();
        Vec3 closest = glm::clamp(c, box.min, box.max);
        Vec3 d = c - closest;
        float r = s->worldRadius();
        return glm::dot(d, d) <= r * r;
    }
    return true;
}

void PhysicsWorld::reserve(std::size_t n) {
    colliders_.reserve(n);
    bounds_.reserve(n);
    taking_.reserve(n);
    sweep_.reserve(n);
    order_.reserve(n);
    orderScratch_.reserve(n);
    contacts_.reserve(n * 4);
    nextContacts_.reserve(n * 4);
    events_.reserve(n * 4);
}

void PhysicsWorld::add(Collider* c) {
    // Pair keys and order_ hold this index, so a collider must keep its place in colliders_ while
    // either refers to it.
    c->physicsIndex = static_cast<std::uint32_t>(colliders_.size());
    order_.push_back(c->physicsIndex);
    colliders_.push_back(c);
    if (colliders_.size() > bounds_.capacity())
        reserve(colliders_.size() * 2);
}

void PhysicsWorld::deliver(Collider& a, Collider& b, bool enter) {
    // Each side hears about the other, in the order of the behaviours on its object.
    Collider* sides[2][2] = {{&a, &b}, {&b, &a}};
    for (auto& s : sides) {
        GameObject* obj = s[0]->gameObject();
        for (Component* c : obj->components()) {
            auto* beh = dynamic_cast<Behaviour*>(c);
            if (beh == nullptr || !beh->enabled())
                continue;
            if (enter) {
                beh->onTriggerEnter(*s[1]);
            } else {
                beh->onTriggerExit(*s[1]);
            }
        }
    }
}

void PhysicsWorld::step(float dt) {
    for (Rigidbody* rb : bodies_) {
        if (rb->isKinematic || !rb->gameObject()->activeInHierarchy())
            continue;
        if (rb->velocity != Vec3(0.0f))
            rb->gameObject()->translate(rb->velocity * dt);
    }

    // Sort and sweep along z: the river is long and thin, so few boxes share a z interval.
    bounds_.resize(colliders_.size());
    taking_.resize(colliders_.size());
    // Who takes part and where, in the order the colliders were added: that is about the order
    // they lie in memory, which is much quicker to walk than the river's order.
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        const Collider& c = *colliders_[i];
        taking_[i] = c.participates() ? (c.isTrigger ? 3 : 1) : 0;
        if (taking_[i] != 0)
            bounds_[i] = c.worldBounds();
    }
    sweep_.clear();
    // Then in last step's sorted order, so the list below is nearly sorted.
    for (std::uint32_t i : order_) {
        if (taking_[i] != 0)
            sweep_.push_back({bounds_[i].min.z, i, taking_[i] == 3});
    }
    // Nearly sorted already; insertion sort is linear then and never allocates.
    for (std::size_t i = 1; i < sweep_.size(); ++i) {
        Candidate c = sweep_[i];
        std::size_t j = i;
        while (j > 0 && (sweep_[j - 1].minZ > c.minZ ||
                         (sweep_[j - 1].minZ == c.minZ && sweep_[j - 1].index > c.index))) {
            sweep_[j] = sweep_[j - 1];
            --j;
        }
        sweep_[j] = c;
    }
    // Keep the sorted order for the next step: the sorted ones first, then the others as they were.
    orderScratch_.clear();
    for (const Candidate& c : sweep_) orderScratch_.push_back(c.index);
    for (std::uint32_t i : order_) {
        if (taking_[i] == 0)
            orderScratch_.push_back(i);
    }
    order_.swap(orderScratch_);
    nextContacts_.clear();
    // What the sweep keeps beside each index spares a look at the colliders themselves until
    // two boxes meet.
    for (std::size_t i = 0; i < sweep_.size(); ++i) {
        std::uint32_t ia = sweep_[i].index;
        const Aabb& a = bounds_[ia];
        for (std::size_t j = i + 1; j < sweep_.size(); ++j) {
            std::uint32_t ib = sweep_[j].index;
            const Aabb& b = bounds_[ib];
            if (b.min.z > a.max.z)
                break;
            if (!sweep_[i].trigger && !sweep_[j].trigger)
                continue;
            if (!boxesMeet(a, b))
                continue;
            Collider& ca = *colliders_[ia];
            Collider& cb = *colliders_[ib];
            if (ca.gameObject() == cb.gameObject())
                continue;
            if (overlaps(ca, a, cb, b))
                nextContacts_.push_back(key(ia, ib));
        }
    }
    std::sort(nextContacts_.begin(), nextContacts_.end());

    // Enters: in next but not in the last; exits: in the last, not in next, and both sides
    // still taking part (a disabled or deactivated collider leaves silently).
    events_.clear();
    std::set_difference(nextContacts_.begin(), nextContacts_.end(), contacts_.begin(),
                        contacts_.end(), std::back_inserter(events_));
    std::size_t enters = events_.size();
    std::set_difference(contacts_.begin(), contacts_.end(), nextContacts_.begin(),
                        nextContacts_.end(), std::back_inserter(events_));
    contacts_.swap(nextContacts_);

    for (std::size_t e = 0; e < events_.size(); ++e) {
        Collider& a = *colliders_[events_[e] >> 32];
        Collider& b = *colliders_[events_[e] & 0xffffffffu];
        bool enter = e < enters;
        if (!enter && (!a.participates() || !b.participates()))
            continue;
        // A callback earlier in this list may have switched a collider off; then the later
        // events of that collider are dropped, as they would be next frame. The pair is
        // forgotten too, so the enter comes when the collider takes part again.
        if (enter && (!a.participates() || !b.participates())) {
            auto it = std::lower_bound(contacts_.begin(), contacts_.end(), events_[e]);
            if (it != contacts_.end() && *it == events_[e])
                contacts_.erase(it);
            continue;
        }
        deliver(a, b, enter);
    }
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                           RaycastHit& hit, bool hitTriggers) const {
    float len = glm::length(direction);
    if (len <= 0.0f)
        return false;
    Vec3 dir = direction / len;
    bool found = false;
    for (Collider* c : colliders_) {
        if (!c->participates())
            continue;
        if (!hitTriggers && c->isTrigger)
            continue;
        int layer = c->gameObject()->layer();
        // The range test comes first because shifting a 32-bit value by a negative count, or by 32
        // or more, is undefined. Layer 3 needs the mask bit worth 8.
        if (layer < 0 || layer > 31 || ((layerMask >> layer) & 1u) == 0)
            continue;
        float t = c->raycast(origin, dir, maxDistance);
        if (t < 0.0f || t > maxDistance)
            continue;
        // hit is read only after a first find, so its old contents do not matter, and a miss
        // leaves it untouched. Equal distances keep the collider added first.
        if (!found || t < hit.distance) {
            hit.collider = c;
            hit.distance = t;
            hit.point = origin + dir * t;
            found = true;
        }
    }
    return found;
}

}  // namespace eng
