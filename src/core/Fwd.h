#pragma once
// Forward declarations of the configurator core.

namespace StandardConfigurator {

class IClickable;
class Product;
class ClickManager;
class Draggable;
class ProductSpawner;
class ProductArrayVariable;
class SnapPoint;
class SnapPointProxy;
class DraggableSnap;
class Surface;
class SurfaceType;
class SurfaceCollider;
class DraggableSurfaceObject;

}  // namespace StandardConfigurator
