#pragma once
// The base of everything that lives in a scene (objects and their components),
// and Ref<T>: a non-owning handle that turns empty when its target is freed,
// so a component never holds a dangling pointer to another.
#include <memory>
#include <string>

namespace snowroll {

class Object {
public:
    Object() : life_(std::make_shared<Life>(Life{this})) {}
    // A copy is a new object with a life of its own.
    Object(const Object&) : life_(std::make_shared<Life>(Life{this})) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->target = nullptr; }

    struct Life {
        Object* target;
    };
    const std::shared_ptr<Life>& LifeToken() const { return life_; }

private:
    std::shared_ptr<Life> life_;
};

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* target) { Reset(target); }

    Object* GetObject() const { return life_ ? life_->target : nullptr; }
    void Reset(const Object* target = nullptr) {
        if (target)
            life_ = target->LifeToken();
        else
            life_.reset();
    }
    explicit operator bool() const { return GetObject() != nullptr; }

private:
    std::shared_ptr<Object::Life> life_;
};

template <typename T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other.Get()) {}

    T* Get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
};

}  // namespace snowroll
