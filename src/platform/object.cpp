/*
 * Runs the object tree's activation, naming and transform rules. Behaviours keep named operations
 * and routines in lists; a name is turned into an index once, and the scene, which holds the
 * pending calls and running routines, is given that index. Switching an object or behaviour on or
 * off goes through wake, notifyEnable and notifyDisable, whose flags keep the callbacks single and
 * paired. Transforms are stored relative to the parent; writes mark cached world values stale down
 * the tree, and reads work them out again from the parent down. Objects must be attached before a
 * component can reach its scene or engine.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace eng {

// Needs an attached component: gameObject_ starts null and is followed here without a test.
Scene& Component::scene() const {
    return gameObject_->scene();
}
Engine& Component::engine() const {
    return gameObject_->scene().engine();
}

// ---------------------------------------------------------------- Behaviour

void Behaviour::registerCall(std::string_view name, std::function<void()> fn) {
    // Names must be unique because a lookup stops at the first match. The first registration stays
    // and the second is dropped.
    if (findCall(name) >= 0) {
        LOG_ERROR("%s registers the operation \"%.*s\" twice", typeName(), int(name.size()),
                  name.data());
        return;
    }
    // Only a view of the name is stored, so its characters must outlive the behaviour. Entries are
    // only ever appended, which keeps the indexes already given to the scene valid.
    calls_.push_back({name, std::move(fn)});
}

void Behaviour::registerRoutine(std::string_view name, std::function<Routine()> factory) {
    if (findRoutine(name) >= 0) {
        LOG_ERROR("%s registers the routine \"%.*s\" twice", typeName(), int(name.size()),
                  name.data());
        return;
    }
    routines_.push_back({name, std::move(factory)});
}

void Behaviour::registerRoutine(std::string_view name) {
    // The null factory becomes an empty function, the mark by which startRoutine(name) knows that
    // this routine needs a body from the caller.
    registerRoutine(name, nullptr);
}

// Returns -1 when the name is unknown. Callers must stop there: the scene is passed -1 to mean
// every call or routine of a behaviour, so a failed lookup must not reach it.
int Behaviour::findCall(std::string_view name) const {
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

int Behaviour::findRoutine(std::string_view name) const {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (routines_[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

void Behaviour::setEnabled(bool e) {
    if (e == enabled_)
        return;
    // Set before the callbacks, since notifyEnable reads it and a callback may ask for it.
    enabled_ = e;
    if (!e) {
        notifyDisable();
        return;
    }
    // The null test comes first because scene() goes through the object. When the object is
    // inactive or the scene not yet built, only the flag changes, and the callbacks are left to
    // the later activation.
    if (gameObject() == nullptr || !gameObject()->activeInHierarchy() || !scene().built())
        return;
    wake();
    notifyEnable();
}

void Behaviour::wake() {
    if (awoken_)
        return;
    // Marked before the call, so an awake that leads back here does not run a second time.
    awoken_ = true;
    awake();
}

void Behaviour::notifyEnable() {
    // Everything is tested again here, as the awake just before may have disabled this behaviour
    // or hidden its object. The flag is set before onEnable so that a nested activation cannot
    // deliver it twice.
    if (enableNotified_ || !enabled_ || gameObject() == nullptr ||
        !gameObject()->activeInHierarchy())
        return;
    enableNotified_ = true;
    onEnable();
}

void Behaviour::notifyDisable() {
    // A behaviour that never got onEnable gets no onDisable, for instance one disabled before its
    // object was first shown.
    if (!enableNotified_)
        return;
    enableNotified_ = false;
    onDisable();
}

void Behaviour::invoke(std::string_view name, float delay) {
    int i = findCall(name);
    if (i < 0) {
        LOG_ERROR("%s has no operation \"%.*s\" to call by name", typeName(), int(name.size()),
                  name.data());
        return;
    }
    // The scene gets a due time, not a delay: a delay of 0.5 asked for at 12.0 is stored as 12.5.
    scene().scheduleCall(this, i, engine().time.time + static_cast<double>(delay));
}

void Behaviour::cancelInvoke(std::string_view name) {
    int i = findCall(name);
    if (i < 0) {
        // A misspelt name would otherwise cancel nothing, silently.
        LOG_ERROR("%s has no operation \"%.*s\" to cancel", typeName(), int(name.size()),
                  name.data());
        return;
    }
    scene().cancelCalls(this, i);
}

void Behaviour::cancelInvoke() {
    scene().cancelCalls(this, -1);
}

bool Behaviour::isInvoking(std::string_view name) const {
    int i = findCall(name);
    if (i < 0) {
        LOG_ERROR("%s has no operation \"%.*s\" to ask about", typeName(), int(name.size()),
                  name.data());
        return false;
    }
    return scene().hasCall(this, i);
}

int Behaviour::routineToStart(std::string_view name) const {
    int i = findRoutine(name);
    if (i < 0) {
        LOG_ERROR("%s has no routine \"%.*s\" to start", typeName(), int(name.size()), name.data());
        return -1;
    }
    // Only the object's activity counts; a disabled behaviour on an active object may still start
    // routines.
    if (!gameObject()->activeInHierarchy()) {
        // A routine cannot start on an inactive object; the engine refuses and says so.
        LOG_WARN("routine \"%.*s\" of %s not started: %s is inactive", int(name.size()),
                 name.data(), typeName(), gameObject()->path().c_str());
        return -1;
    }
    return i;
}

void Behaviour::startRoutine(std::string_view name) {
    int i = routineToStart(name);
    if (i < 0)
        return;
    if (!routines_[static_cast<std::size_t>(i)].factory) {
        LOG_ERROR("%s's routine \"%.*s\" needs its arguments: start it with a body", typeName(),
                  int(name.size()), name.data());
        return;
    }
    scene().startRoutine(this, i, engine().time.frameCount);
}

void Behaviour::startRoutine(std::string_view name, Routine body) {
    int i = routineToStart(name);
    // The body is moved on only when the start is allowed; otherwise it is destroyed on return.
    if (i >= 0)
        scene().startRoutine(this, i, std::move(body), engine().time.frameCount);
}

void Behaviour::stopRoutine(std::string_view name) {
    int i = findRoutine(name);
    if (i < 0) {
        LOG_ERROR("%s has no routine \"%.*s\" to stop", typeName(), int(name.size()), name.data());
        return;
    }
    scene().stopRoutines(this, i);
}

void Behaviour::stopAllRoutines() {
    scene().stopRoutines(this, -1);
}

bool Behaviour::isRoutineRunning(std::string_view name) const {
    int i = findRoutine(name);
    // An unknown name simply answers false, without the log line isInvoking writes, and the scene
    // is not asked.
    return i >= 0 && scene().hasRoutine(this, i);
}

bool Behaviour::call(std::string_view name) {
    int i = findCall(name);
    if (i < 0) {
        LOG_ERROR("%s has no operation \"%.*s\"", typeName(), int(name.size()), name.data());
        return false;
    }
    // Runs at once, whether or not the behaviour is enabled or its object active.
    calls_[static_cast<std::size_t>(i)].fn();
    return true;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

std::string GameObject::path() const {
    if (parent_ == nullptr)
        return name_;
    return parent_->path() + "/" + name_;
}

// Reads the parent's stored flag, so the parent must be up to date first; going from the top down
// ensures that.
void GameObject::refreshActiveInHierarchy() {
    const bool active = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    activeInHierarchy_ = active;
    for (GameObject* ch : children_) ch->refreshActiveInHierarchy();
}

void GameObject::transformChanged() {
    // Stops only when all three marks are set. With just some set, a descendant may still hold a
    // clean cache of the other kind, so the walk must go on.
    if (stale_ == kAllStale)
        return;  // everything under it is stale already
    stale_ = kAllStale;
    for (GameObject* ch : children_) ch->transformChanged();
}

void GameObject::propagateActivation(bool becameActive) {
    // Children that are themselves inactive do not change state.
    if (!activeSelf_)
        return;
    for (Component* c : components_) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b == nullptr) {
            if (becameActive)
                c->onActivated();
            continue;
        }
        if (becameActive) {
            // Disabled behaviours are woken too; notifyEnable is what holds back their onEnable.
            b->wake();
            b->notifyEnable();
        } else {
            b->notifyDisable();
            // Deactivating an object stops its routines; delayed calls keep their time.
            b->stopAllRoutines();
        }
    }
    for (GameObject* ch : children_) ch->propagateActivation(becameActive);
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_)
        return;
    bool parentActive = parent_ == nullptr || parent_->activeInHierarchy();
    // Under an inactive parent the object stays hidden either way, so only its own flag changes
    // and no callback runs.
    if (!scene_->built() || !parentActive) {
        activeSelf_ = active;
        refreshActiveInHierarchy();
        return;
    }
    // The callbacks see the subtree active: after the switch when it shows, before it when it
    // hides.
    if (active) {
        activeSelf_ = true;
        refreshActiveInHierarchy();
        propagateActivation(true);
    } else {
        // Must come before the flag is cleared, because propagateActivation returns at once for an
        // object that is not active itself.
        propagateActivation(false);
        activeSelf_ = false;
        refreshActiveInHierarchy();
    }
}

bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == ancestor)
            return true;
    }
    return false;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_)
        return;
    // A parent taken from the object's own subtree would form a loop, and the walks up and down
    // the tree would never end.
    if (newParent == this || (newParent != nullptr && newParent->isChildOf(this))) {
        LOG_ERROR("cannot parent %s under itself or its own child", path().c_str());
        return;
    }
    // The world pose is read before the links change. The matrix is copied because localToWorld
    // returns a reference to a cache that is soon overwritten.
    const Mat4 world = localToWorld();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->rootList();
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = newParent;
    (parent_ != nullptr ? parent_->children_ : scene_->rootList()).push_back(this);
    transformChanged();
    refreshActiveInHierarchy();
    if (!keepWorld)
        return;
    // Position through the matrices (exact); rotation through the rotation chain; scale as the
    // ratio of the world axes' lengths. Exact whenever the new parent adds no skew to the child:
    // a parent with uniform scale, or a child turned only about the parent's scale axes.
    setPosition(Vec3(world[3]));
    setRotation(worldRot);
    Vec3 ps = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0f);
    // Dividing undoes the parent's share: a world scale of 6 under a parent scale of 2 gives a
    // local 3. An axis where the parent's scale is zero takes the world value as it is, avoiding a
    // division by zero.
    setLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
}

// For "a/b", takes "a", drops two characters, then takes "b" among the children of a. An empty
// path gives this object itself. Inactive children are found too, and among children with the same
// name the first wins, with no second try if the rest of the path fails below it.
GameObject* GameObject::find(std::string_view p) const {
    const GameObject* cur = this;
    while (!p.empty()) {
        std::size_t slash = p.find('/');
        std::string_view part = p.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->children_) {
            if (c->name_ == part) {
                next = c;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        cur = next;
        if (slash == std::string_view::npos)
            break;
        p.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

Mat4 GameObject::localMatrix() const {
    // A point is scaled first, then turned, then moved: with scale 2, no rotation and position (1,
    // 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

const Mat4& GameObject::localToWorld() const {
    if ((stale_ & kWorldStale) != 0) {
        worldCache_ = parent_ == nullptr ? localMatrix() : parent_->localToWorld() * localMatrix();
        stale_ &= static_cast<std::uint8_t>(~kWorldStale);
        // Counted only when the matrix is rebuilt, so several writes between two reads add one.
        ++worldVersion_;
    }
    return worldCache_;
}

const Mat4& GameObject::worldToLocal() const {
    if ((stale_ & kInverseStale) != 0) {
        // Asking for the world matrix also cleans it here and in the parents, which keeps the rule
        // that nothing clean lies under a fully stale object.
        inverseCache_ = glm::inverse(localToWorld());
        stale_ &= static_cast<std::uint8_t>(~kInverseStale);
    }
    return inverseCache_;
}

Vec3 GameObject::position() const {
    if (parent_ == nullptr)
        return localPosition_;
    // Only the parent's matrix is needed, so this object's own cache may stay stale.
    return Vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1.0f));
}

void GameObject::setPosition(Vec3 world) {
    if (parent_ == nullptr) {
        setLocalPosition(world);
        return;
    }
    setLocalPosition(Vec3(parent_->worldToLocal() * glm::vec4(world, 1.0f)));
}

Quat GameObject::rotation() const {
    if ((stale_ & kRotationStale) != 0) {
        // A root clears its mark too: a stale mark stops the marking of what is below it.
        rotationCache_ = parent_ == nullptr ? localRotation_ : parent_->rotation() * localRotation_;
        stale_ &= static_cast<std::uint8_t>(~kRotationStale);
    }
    return rotationCache_;
}

void GameObject::setRotation(Quat world) {
    if (parent_ == nullptr) {
        setLocalRotation(world);
        return;
    }
    // The world rotation is parent times local, so the parent's inverse goes on the left.
    // Normalizing keeps rounding errors from building up over repeated writes.
    setLocalRotation(glm::normalize(glm::inverse(parent_->rotation()) * world));
}

Vec3 GameObject::lossyScale() const {
    if (parent_ == nullptr)
        return localScale_;
    // The lengths of the world matrix's axes, with the sign of the local scale.
    const Mat4& m = localToWorld();
    // With no rotation, a local x scale of -3 under a parent scale of 2 gives an axis of length 6,
    // returned as -6.
    return Vec3(glm::length(Vec3(m[0])) * (localScale_.x < 0 ? -1.0f : 1.0f),
                glm::length(Vec3(m[1])) * (localScale_.y < 0 ? -1.0f : 1.0f),
                glm::length(Vec3(m[2])) * (localScale_.z < 0 ? -1.0f : 1.0f));
}

void GameObject::attach(Component* c) {
    c->gameObject_ = this;
    // Order of attachment is the order in which callbacks and messages reach the components.
    components_.push_back(c);
}

void GameObject::sendMessage(std::string_view name) {
    bool any = false;
    for (Component* c : components_) {
        auto* b = dynamic_cast<Behaviour*>(c);
        // Asking first keeps call from logging an error for each behaviour that lacks the
        // operation; one warning follows if none had it.
        if (b != nullptr && b->hasCall(name)) {
            b->call(name);
            any = true;
        }
    }
    if (!any) {
        LOG_WARN("no behaviour on %s has the operation \"%.*s\"", path().c_str(), int(name.size()),
                 name.data());
    }
}

}  // namespace eng
