#pragma once
// The base of everything a reference can point at: scene objects, components and assets.
// Each object owns a liveness record; references hold the record, never a raw pointer, so a
// reference to a destroyed object reads as empty.

#include <memory>

namespace Engine {

struct TypeInfo;
class FieldVisitor;
class Object;

namespace detail {
struct Liveness {
    Object* target = nullptr;
};
}  // namespace detail

class Object {
public:
    using ReflectBase = void;
    static constexpr const char* kTypeName = "Object";

    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] virtual const TypeInfo& GetType() const = 0;
    // Declares the authored fields once: loading, template copies and tests all go through it.
    virtual void VisitFields(FieldVisitor& visitor);

    // True between a destroy request and the end of the destroy pass; the object still works.
    [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested; }

protected:
    // Makes every reference to this object read as empty, before the memory goes away.
    void Invalidate();
    bool destroyRequested = false;

private:
    template <class T>
    friend class Ref;
    friend class RefBase;
    std::shared_ptr<detail::Liveness> liveness;
};

}  // namespace Engine
