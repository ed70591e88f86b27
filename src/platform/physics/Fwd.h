#pragma once
// Forward declarations of the physics types, for headers that only pass them around.

namespace Engine {

class BoxCollider;
class CapsuleCollider;
class Collider;
class LayerCollisionTable;
class PhysicsSettings;
class PhysicsWorld;
class Rigidbody;
struct Capsule;
struct ColliderGeometry;
struct OrientedBox;
struct RaycastHit;

}  // namespace Engine
