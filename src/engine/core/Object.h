#pragma once
#include <memory>
#include <string>

namespace engine {

// Base of everything a scene owns. Its life token expires the moment the object is destroyed,
// which is what lets a Ref<T> read null afterwards.
class Object {
public:
    Object() : _life(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> LifeToken() const { return _life; }
    bool IsDestroyed() const { return _life == nullptr; }

protected:
    void ExpireLife() { _life.reset(); }

private:
    std::shared_ptr<char> _life;
};

// A checked weak reference: reads null once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target) {
        if (target) _life = target->LifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsValid() const { return Get() != nullptr; }
    void Reset() {
        _target = nullptr;
        _life.reset();
    }
    // Compares identities, including destroyed ones.
    bool Is(const T* other) const { return _target == other && other != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::weak_ptr<char> _life;
};

}  // namespace engine
