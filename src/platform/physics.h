// Trigger volumes, colliders, ray casts and rigid-body velocity.
//
// A pair meets when both colliders are enabled on active objects and at least one is a
// trigger. Enter fires when the overlap begins; exit when it ends while both stay enabled and
// active (a collider that is disabled or deactivated leaves its pairs silently). Events go to
// every enabled behaviour on each collider's own object, pairs in a fixed order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace eng {

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

class Collider : public Component {
  public:
    bool enabled = true;
    bool isTrigger = false;
    Vec3 center{0.0f};  // local offset

    bool participates() const {  // enabled on an object active in the hierarchy
        return enabled && gameObject() != nullptr && gameObject()->activeInHierarchy();
    }
    // Worked out again only when the object's world matrix or the collider's shape changed.
    virtual Aabb worldBounds() const = 0;
    // Distance along the ray to the first hit, or a negative number.
    virtual float raycast(Vec3 origin, Vec3 dir, float maxDistance) const;

    std::uint32_t physicsIndex = 0;  // position in the world's list, for pair keys
    // The sphere, for the exact tests; everything else is tested by its box.
    const class SphereCollider* asSphere() const { return sphere_; }

  protected:
    const class SphereCollider* sphere_ = nullptr;
    // The world matrix's version the cached shape was worked out at (0: never) and the local
    // shape it was worked out from: size or radius, and the centre, which the game may change.
    mutable std::uint64_t shapeVersion_ = 0;
    mutable Vec3 shapeCenter_{0.0f};
    mutable Vec3 shapeSize_{0.0f};
    mutable Aabb boundsCache_;
    // True when the cache above is out of date for `size` (refreshed to it when so).
    bool shapeChanged(Vec3 size) const;
};

class BoxCollider : public Collider {
  public:
    Vec3 size{1.0f};
    const char* typeName() const override { return "BoxCollider"; }
    Aabb worldBounds() const override;
    void describe(FieldTable& t) override;
};

class SphereCollider : public Collider {
  public:
    SphereCollider() { sphere_ = this; }
    float radius = 0.5f;
    const char* typeName() const override { return "SphereCollider"; }
    Aabb worldBounds() const override;
    float raycast(Vec3 origin, Vec3 dir, float maxDistance) const override;
    void describe(FieldTable& t) override;
    Vec3 worldCenter() const;
    float worldRadius() const;

  private:
    void refresh() const;
    mutable Vec3 worldCenter_{0.0f};
    mutable float worldRadius_ = 0.0f;
};

class Rigidbody : public Component {
  public:
    Vec3 velocity{0.0f};
    bool isKinematic = false;
    const char* typeName() const override { return "Rigidbody"; }
    void describe(FieldTable& t) override;
};

struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0;
    Vec3 point{0.0f};
};

class PhysicsWorld {
  public:
    void add(Collider* c);
    void add(Rigidbody* r) { bodies_.push_back(r); }
    void reserve(std::size_t colliders);

    // Integrates velocities, then computes and delivers trigger events.
    void step(float dt);

    // Nearest hit along the ray among colliders whose object layer is in `layerMask`.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit, bool hitTriggers = true) const;

    std::size_t contactCount() const { return contacts_.size(); }
    const std::vector<Collider*>& colliders() const { return colliders_; }

  private:
    struct Candidate {
        float minZ;
        std::uint32_t index;
        bool trigger;
    };
    static std::uint64_t key(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t(a) << 32 | b) : (std::uint64_t(b) << 32 | a);
    }
    void deliver(Collider& a, Collider& b, bool enter);

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Aabb> bounds_;
    // Scratch, by collider: 0 when it takes no part this step, 1 when it does, 3 as a trigger.
    std::vector<std::uint8_t> taking_;
    std::vector<Candidate> sweep_;
    std::vector<std::uint32_t> order_;         // every collider, in last step's z order
    std::vector<std::uint32_t> orderScratch_;  // scratch
    std::vector<std::uint64_t> contacts_;      // sorted pair keys overlapping last step
    std::vector<std::uint64_t> nextContacts_;  // scratch
    std::vector<std::uint64_t> events_;        // scratch: enters then exits
};

bool overlaps(const Collider& a, const Aabb& ab, const Collider& b, const Aabb& bb);

}  // namespace eng
