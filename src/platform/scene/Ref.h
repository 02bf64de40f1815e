#pragma once
// Object and Ref: liveness of scene objects and components.
//
//   Object     base of SceneObject and Component: a shared liveness token, false once destroyed
//   Ref<T>     a live reference: tests false when never set and once its target is destroyed;
//              `->` or `*` on a missing target raises MissingReferenceError naming T
//
// A Ref never keeps its target alive: the World owns every object and component. The
// token outlives the target, so a Ref stays safe to test after the target's memory is gone.

#include "platform/scene/EngineError.h"

#include <cstddef>
#include <memory>
#include <type_traits>

class Object {
public:
    Object() : life_(std::make_shared<bool>(true)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True until the object is destroyed (destruction takes effect at once).
    [[nodiscard]] bool IsAlive() const { return *life_; }
    [[nodiscard]] const std::shared_ptr<bool>& LifeToken() const { return life_; }

protected:
    void MarkDestroyed() { *life_ = false; }

private:
    std::shared_ptr<bool> life_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->LifeToken() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : target_(other.Get()), life_(other.Get() ? other.Get()->LifeToken() : nullptr) {}

    // Live: set and not destroyed.
    [[nodiscard]] explicit operator bool() const { return target_ && *life_; }
    // The target, or nullptr when missing.
    [[nodiscard]] T* Get() const { return *this ? target_ : nullptr; }
    // The target; raises MissingReferenceError when missing.
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    T& Require() const {
        if (!*this) throw MissingReferenceError(TypeName<T>());
        return *target_;
    }
    // Same target (two missing references are equal).
    [[nodiscard]] bool operator==(const Ref& other) const { return Get() == other.Get(); }
    [[nodiscard]] bool operator==(const T* other) const { return Get() == other; }
    void Reset() { *this = Ref(); }

private:
    T* target_ = nullptr;
    std::shared_ptr<bool> life_;
};
