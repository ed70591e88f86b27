/*
 * Turns collider geometry into double-precision boxes and capsules, then answers overlap and ray
 * questions about them. Cheap tests on bounding spheres and axis-aligned bounds stand beside the
 * exact ones, which do not call them, so callers choose the order. Box pairs go through separating
 * axes, while pairs with a capsule reduce to the distance between its core segment and the other
 * shape. Rays are cut against box slabs or against the parts of a capsule, and need a unit
 * direction because their results are distances along it. The functions share no mutable state.
 */
#include "platform/physics/detail/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::detail {
namespace {

// Added to the rotation terms of the box test so that nearly parallel edges, whose cross
// product is numerical noise, never produce a false separating axis.
constexpr double kParallelEpsilon = 1e-9;
// Keeps the bounding spheres conservative against rounding in the exact shapes.
constexpr double kSphereMargin = 1e-9;
// Below this squared length a segment or direction is treated as a point or as zero.
constexpr double kDegenerate = 1e-18;

glm::dvec3 ToDouble(const glm::vec3& v) {
    return glm::dvec3(v.x, v.y, v.z);
}

// The fallback covers a vector of length zero, such as the hit on a sphere of radius zero, where
// hit point and centre coincide and the division would give NaN.
glm::dvec3 NormalizedOr(const glm::dvec3& v, const glm::dvec3& fallback) {
    const double length = glm::length(v);
    return length > 0.0 ? v / length : fallback;
}

// The point of the box nearest to `local`, both in the box frame.
glm::dvec3 ClampToBox(const glm::dvec3& local, const glm::dvec3& half) {
    return glm::clamp(local, -half, half);
}

// A point inside or on the box is its own clamp, so the result is exactly 0.0 there; RayBox
// compares with that value to detect an inside start.
double DistanceSquaredToBoxLocal(const glm::dvec3& local, const glm::dvec3& half) {
    const glm::dvec3 offset = local - ClampToBox(local, half);
    return glm::dot(offset, offset);
}

// Dotting with the unit axes applies the inverse rotation only. For a position, the caller must
// subtract the box centre first.
glm::dvec3 ToBoxFrame(const glm::dvec3& vector, const BoxShape& box) {
    return glm::dvec3(glm::dot(box.axes[0], vector), glm::dot(box.axes[1], vector),
                      glm::dot(box.axes[2], vector));
}

// Box b seen from box a: the rotation between their frames and b's centre in a's frame.
struct BoxPair {
    // Entry [i][j] is the dot product of axis i of a and axis j of b, so row i describes a's axis
    // in b's frame and column j describes b's axis in a's frame.
    double rotation[3][3];
    double absRotation[3][3];
    glm::dvec3 offset;
};

BoxPair MakeBoxPair(const BoxShape& a, const BoxShape& b) {
    BoxPair pair{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            pair.rotation[i][j] = glm::dot(a.axes[i], b.axes[j]);
            pair.absRotation[i][j] = std::abs(pair.rotation[i][j]) + kParallelEpsilon;
        }
    }
    pair.offset = ToBoxFrame(b.center - a.center, a);
    return pair;
}

// On each face normal the boxes are apart when the centre distance reaches the sum of their
// projected half sizes, less the tolerance. Two aligned boxes with half extents of 1 and centres 2
// apart give 2 against about 1.999999, so they only touch and count as separated; at 1.9 this axis
// does not separate them.
bool SeparatedOnFaceAxes(const BoxPair& pair, const glm::dvec3& ha, const glm::dvec3& hb) {
    const auto& r = pair.absRotation;
    const glm::dvec3& t = pair.offset;
    for (int i = 0; i < 3; ++i) {
        const double rb = hb[0] * r[i][0] + hb[1] * r[i][1] + hb[2] * r[i][2];
        if (std::abs(t[i]) >= ha[i] + rb - kContactTolerance) {
            return true;
        }
    }
    // The axes of b need the offset projected through the signed rotation first, since it is
    // stored in a's frame. On a's own axes it could be read directly.
    for (int j = 0; j < 3; ++j) {
        const double ra = ha[0] * r[0][j] + ha[1] * r[1][j] + ha[2] * r[2][j];
        const double distance =
            t[0] * pair.rotation[0][j] + t[1] * pair.rotation[1][j] + t[2] * pair.rotation[2][j];
        if (std::abs(distance) >= ra + hb[j] - kContactTolerance) {
            return true;
        }
    }
    return false;
}

// Tests the cross product of axis i of a with axis j of b. The axis is perpendicular to both
// edges, so each box projects through its two other axes only, which i1, i2, j1 and j2 select
// cyclically.
bool SeparatedOnEdgeAxes(const BoxPair& pair, const glm::dvec3& ha, const glm::dvec3& hb) {
    const auto& r = pair.absRotation;
    const glm::dvec3& t = pair.offset;
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const double ra = ha[i1] * r[i2][j] + ha[i2] * r[i1][j];
            const double rb = hb[j1] * r[i][j2] + hb[j2] * r[i][j1];
            // This is the offset dotted with the cross product, expanded in a's frame, where axis
            // i is a coordinate axis and one component drops out.
            const double distance = t[i2] * pair.rotation[i1][j] - t[i1] * pair.rotation[i2][j];
            // The cross product is not unit length; scale the tolerance to match.
            const double cosine = pair.rotation[i][j];
            // The length of the cross product of two unit vectors is the sine of their angle.
            // Rounding can push the cosine slightly past 1, so the max keeps the square root from
            // returning NaN.
            const double axisLength = std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
            if (std::abs(distance) >= ra + rb - kContactTolerance * axisLength) {
                return true;
            }
        }
    }
    return false;
}

// Where the squared distance to the box is least on [from, to], a stretch of the segment that
// crosses no face plane: there each outside axis adds a fixed quadratic.
double PieceMinimum(const glm::dvec3& start, const glm::dvec3& delta, const glm::dvec3& half,
                    double from, double to) {
    // No face plane is crossed inside the stretch, so the midpoint tells which axes are outside,
    // and on which side, for all of it. The ends lie on planes and would be ambiguous.
    const double middle = 0.5 * (from + to);
    double a = 0.0;
    double b = 0.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double coordinate = start[axis] + middle * delta[axis];
        if (coordinate > half[axis] || coordinate < -half[axis]) {
            const double face = coordinate > half[axis] ? half[axis] : -half[axis];
            // Sums (start + t * delta - face) squared over the outside axes as a*t*t + b*t,
            // dropping the constant, which does not move the minimum.
            a += delta[axis] * delta[axis];
            b += 2.0 * delta[axis] * (start[axis] - face);
        }
    }
    // The vertex of the parabola, held to the stretch. With start -3, delta 6 and half 1 on one
    // axis, the stretch [0, 1/3] gives a = 36 and b = -24, so t = 1/3, where the segment meets the
    // face at -1. When a is zero the distance is constant and either end will do.
    return a > 0.0 ? std::clamp(-b / (2.0 * a), from, to) : to;
}

// Solves for the nearer crossing only; the unit direction makes the quadratic's leading
// coefficient 1. From x = -5 towards a unit sphere at 0, b = -5 and c = 24, so t = 5 - 1 = 4. A
// negative t means the sphere is behind or the origin is inside it, and RayCapsule deals with
// inside starts before calling.
std::optional<RayShapeHit> RaySphere(const glm::dvec3& origin, const glm::dvec3& direction,
                                     const glm::dvec3& center, double radius) {
    const glm::dvec3 offset = origin - center;
    const double b = glm::dot(offset, direction);
    const double c = glm::dot(offset, offset) - radius * radius;
    const double discriminant = b * b - c;
    if (discriminant < 0.0) {
        return std::nullopt;
    }
    const double t = -b - std::sqrt(discriminant);
    if (t < 0.0) {
        return std::nullopt;
    }
    const glm::dvec3 normal = NormalizedOr(origin + direction * t - center, -direction);
    return RayShapeHit{t, normal};
}

// The side of the capsule's cylinder only; the caps are the spheres' business.
std::optional<RayShapeHit> RayCylinderSide(const glm::dvec3& origin, const glm::dvec3& direction,
                                           const CapsuleShape& capsule) {
    const glm::dvec3 axis = capsule.point1 - capsule.point0;
    const double length = glm::length(axis);
    // A capsule shrunk to a point has no side and no axis to divide by; its cap spheres still give
    // the hit.
    if (length * length <= kDegenerate) {
        return std::nullopt;
    }
    const glm::dvec3 unit = axis / length;
    const glm::dvec3 offset = origin - capsule.point0;
    // Removing the parts along the axis leaves a ray against a circle in the plane across it. The
    // remaining direction is usually shorter than 1, so unlike in RaySphere the leading
    // coefficient a must stay in the formula.
    const glm::dvec3 offsetAcross = offset - unit * glm::dot(offset, unit);
    const glm::dvec3 directionAcross = direction - unit * glm::dot(direction, unit);
    const double a = glm::dot(directionAcross, directionAcross);
    // A ray parallel to the axis can enter from outside only through a cap, and dividing by a
    // would blow up.
    if (a <= kDegenerate) {
        return std::nullopt;
    }
    const double b = glm::dot(offsetAcross, directionAcross);
    const double c = glm::dot(offsetAcross, offsetAcross) - capsule.radius * capsule.radius;
    const double discriminant = b * b - a * c;
    if (discriminant < 0.0) {
        return std::nullopt;
    }
    const double t = (-b - std::sqrt(discriminant)) / a;
    // The solution is for an endless cylinder, so the hit must also lie between the two end
    // points. Anything past them belongs to a cap sphere.
    const double along = glm::dot(offset, unit) + t * glm::dot(direction, unit);
    if (t < 0.0 || along < 0.0 || along > length) {
        return std::nullopt;
    }
    const glm::dvec3 normal = NormalizedOr(offsetAcross + directionAcross * t, -direction);
    return RayShapeHit{t, normal};
}

// The strict comparison keeps the earlier candidate on a tie, so where side and cap meet, the
// side's hit stays.
void KeepNearer(std::optional<RayShapeHit>& best, const std::optional<RayShapeHit>& candidate) {
    if (candidate && (!best || candidate->distance < best->distance)) {
        best = candidate;
    }
}

}  // namespace

bool Aabb::Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
}

BoxShape ToBoxShape(const OrientedBox& box) {
    // The matrix has unit, perpendicular columns only if the quaternion has unit length, and the
    // dot products in ToBoxFrame rely on that.
    const glm::dquat rotation = glm::normalize(glm::dquat(box.rotation));
    // Half extents are made non-negative because the clamp to [-half, half] needs its lower limit
    // not above its upper one.
    return BoxShape{ToDouble(box.center), glm::mat3_cast(rotation),
                    glm::abs(ToDouble(box.halfExtents))};
}

CapsuleShape ToCapsuleShape(const Capsule& capsule) {
    return CapsuleShape{ToDouble(capsule.point0), ToDouble(capsule.point1),
                        std::abs(static_cast<double>(capsule.radius))};
}

// Fills the bounds together with the shape. They are a stored copy, so code that changes the box
// afterwards must compute them again. The capsule member keeps its defaults.
Shape ToShape(const BoxShape& box) {
    Shape shape;
    shape.kind = ColliderShape::Box;
    shape.box = box;
    shape.bounds = BoundsOf(box);
    return shape;
}

Shape ToShape(const CapsuleShape& capsule) {
    Shape shape;
    shape.kind = ColliderShape::Capsule;
    shape.capsule = capsule;
    shape.bounds = BoundsOf(capsule);
    return shape;
}

Shape ToShape(const ColliderGeometry& geometry) {
    return geometry.shape == ColliderShape::Box ? ToShape(ToBoxShape(geometry.box))
                                                : ToShape(ToCapsuleShape(geometry.capsule));
}

// Works on the raw geometry and ignores the box rotation, since the corner distance is the same in
// every orientation: half extents (1, 2, 2) give a radius of 3 plus the margin. The signs of the
// extents do not matter to the length either.
Sphere BoundingSphereOf(const ColliderGeometry& geometry) {
    if (geometry.shape == ColliderShape::Box) {
        const glm::dvec3 half = ToDouble(geometry.box.halfExtents);
        return Sphere{ToDouble(geometry.box.center), glm::length(half) + kSphereMargin};
    }
    const glm::dvec3 p0 = ToDouble(geometry.capsule.point0);
    const glm::dvec3 p1 = ToDouble(geometry.capsule.point1);
    return Sphere{(p0 + p1) * 0.5, glm::length(p1 - p0) * 0.5 +
                                       std::abs(double{geometry.capsule.radius}) + kSphereMargin};
}

// Clamping the centre gives the nearest point of the bounds, and equality counts as touching so
// that the cheap test does not drop a borderline pair.
bool SphereTouchesAabb(const Sphere& sphere, const Aabb& bounds) {
    const glm::dvec3 offset = sphere.center - glm::clamp(sphere.center, bounds.min, bounds.max);
    return glm::dot(offset, offset) <= sphere.radius * sphere.radius;
}

bool SpheresTouch(const Sphere& a, const Sphere& b) {
    const glm::dvec3 offset = a.center - b.center;
    const double reach = a.radius + b.radius;
    return glm::dot(offset, offset) <= reach * reach;
}

// May say yes to a ray that misses, but is meant to reject only clear misses: spheres wholly
// behind the origin, wholly past the limit, or too far from the line. With limit 10 and radius 1,
// a centre 10.5 along passes, as 9.5 is within reach, even if the surface is first met slightly
// beyond 10.
bool RayMayReachSphere(const glm::dvec3& origin, const glm::dvec3& direction, double maxDistance,
                       const Sphere& sphere) {
    const glm::dvec3 offset = sphere.center - origin;
    const double along = glm::dot(offset, direction);
    if (along < -sphere.radius || along - sphere.radius > maxDistance) {
        return false;
    }
    // Pythagoras gives the squared distance from the centre to the line, which holds only for a
    // unit direction.
    const double awaySquared = glm::dot(offset, offset) - along * along;
    return awaySquared <= sphere.radius * sphere.radius;
}

Aabb BoundsOf(const BoxShape& box) {
    glm::dvec3 extent(0.0);
    for (int i = 0; i < 3; ++i) {
        // Each box axis adds its reach along every world axis. A box with half extents of 1 turned
        // 45 degrees about one axis reaches 0.707 + 0.707 = 1.414 on two world axes and 1 on the
        // third.
        extent += glm::abs(box.axes[i]) * box.halfExtents[i];
    }
    return Aabb{box.center - extent, box.center + extent};
}

Aabb BoundsOf(const CapsuleShape& capsule) {
    const glm::dvec3 radius(capsule.radius);
    return Aabb{glm::min(capsule.point0, capsule.point1) - radius,
                glm::max(capsule.point0, capsule.point1) + radius};
}

double SegmentBoxDistanceSquared(const glm::dvec3& p0, const glm::dvec3& p1, const BoxShape& box) {
    // In the box frame the squared distance along the segment is convex and piecewise
    // quadratic, with pieces bounded where a coordinate crosses a face plane; the minimum of
    // each piece is found in closed form.
    const glm::dvec3 start = ToBoxFrame(p0 - box.center, box);
    const glm::dvec3 delta = ToBoxFrame(p1 - p0, box);
    const glm::dvec3& half = box.halfExtents;
    // Room for both ends and at most two face crossings on each of three axes, eight in all.
    std::array<double, 8> cuts{};
    std::size_t cutCount = 0;
    cuts[cutCount++] = 0.0;
    cuts[cutCount++] = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        for (const double face : {-half[axis], half[axis]}) {
            // An axis along which the segment does not move crosses no face; -1 falls outside the
            // accepted range and also avoids a division by zero.
            const double t = delta[axis] != 0.0 ? (face - start[axis]) / delta[axis] : -1.0;
            if (t > 0.0 && t < 1.0) {
                cuts[cutCount++] = t;
            }
        }
    }
    // PieceMinimum needs its range in ascending order with no crossing inside it. Equal cuts only
    // make a piece of zero length, which is harmless.
    std::sort(cuts.begin(), cuts.begin() + static_cast<std::ptrdiff_t>(cutCount));
    double best = DistanceSquaredToBoxLocal(start, half);
    for (std::size_t piece = 0; piece + 1 < cutCount; ++piece) {
        const double t = PieceMinimum(start, delta, half, cuts[piece], cuts[piece + 1]);
        best = std::min(best, DistanceSquaredToBoxLocal(start + delta * t, half));
    }
    return best;
}

// Finds the parameters s and t of the closest points, each held to [0, 1]. Either segment may be a
// single point, and those cases branch off first because the general formulas divide by a and e.
double SegmentSegmentDistanceSquared(const glm::dvec3& p0, const glm::dvec3& p1,
                                     const glm::dvec3& q0, const glm::dvec3& q1) {
    const glm::dvec3 d1 = p1 - p0;
    const glm::dvec3 d2 = q1 - q0;
    const glm::dvec3 r = p0 - q0;
    const double a = glm::dot(d1, d1);
    const double e = glm::dot(d2, d2);
    const double f = glm::dot(d2, r);
    double s = 0.0;
    double t = 0.0;
    if (a <= kDegenerate && e <= kDegenerate) {
        return glm::dot(r, r);
    }
    if (a <= kDegenerate) {
        t = std::clamp(f / e, 0.0, 1.0);
    } else {
        const double c = glm::dot(d1, r);
        if (e <= kDegenerate) {
            s = std::clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = glm::dot(d1, d2);
            // By Lagrange's identity this is the squared length of the cross product of d1 and d2,
            // near zero for parallel segments. The threshold scales with a * e, so it depends on
            // the angle and not on the lengths.
            const double denominator = a * e - b * b;
            // Parallel segments: any s works as a start, the clamping below finds the distance.
            s = denominator > 1e-12 * a * e ? std::clamp((b * f - c * e) / denominator, 0.0, 1.0)
                                            : 0.0;
            // The best t for the chosen s. If it leaves the second segment, t moves to that end
            // and s is solved again for the fixed point. From (0,0,0)-(4,0,0) to (6,1,0)-(6,3,0),
            // s clamps to 1 and t becomes -0.5, then 0; s stays 1 and the squared distance is 4 +
            // 1 = 5.
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = std::clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = std::clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    const glm::dvec3 gap = (p0 + d1 * s) - (q0 + d2 * t);
    return glm::dot(gap, gap);
}

bool BoxesOverlap(const BoxShape& a, const BoxShape& b) {
    // Separating axes: the three face normals of each box and the nine edge cross products.
    // Every axis is measured in metres, so the touching tolerance means the same on each.
    const BoxPair pair = MakeBoxPair(a, b);
    // The six face axes run first, and finding a gap there skips the nine costlier edge axes.
    return !SeparatedOnFaceAxes(pair, a.halfExtents, b.halfExtents) &&
           !SeparatedOnEdgeAxes(pair, a.halfExtents, b.halfExtents);
}

bool CapsuleOverlapsBox(const CapsuleShape& capsule, const BoxShape& box) {
    // The capsule overlaps when its core segment comes closer than the radius less the tolerance.
    // The sign check must precede squaring: with radius 0, reach is -0.000001 and its square is
    // positive, so a segment through the box would count as an overlap.
    const double reach = capsule.radius - kContactTolerance;
    if (reach <= 0.0) {
        return false;
    }
    return SegmentBoxDistanceSquared(capsule.point0, capsule.point1, box) < reach * reach;
}

bool CapsulesOverlap(const CapsuleShape& a, const CapsuleShape& b) {
    // Same rule as for a box, with both radii added, so a capsule of radius zero can still overlap
    // one that has thickness.
    const double reach = a.radius + b.radius - kContactTolerance;
    if (reach <= 0.0) {
        return false;
    }
    return SegmentSegmentDistanceSquared(a.point0, a.point1, b.point0, b.point1) < reach * reach;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
    if (a.kind == ColliderShape::Box) {
        return b.kind == ColliderShape::Box ? BoxesOverlap(a.box, b.box)
                                            : CapsuleOverlapsBox(b.capsule, a.box);
    }
    return b.kind == ColliderShape::Box ? CapsuleOverlapsBox(a.capsule, b.box)
                                        : CapsulesOverlap(a.capsule, b.capsule);
}

// Narrows the stretch of the ray that lies between each pair of opposite faces; the box is hit if
// the three stretches share a part. From x = -5 along +x at a box of half 1, near is 4 and far is
// 6, so the hit is at 4 with normal -x. There is no maximum distance here.
std::optional<RayShapeHit> RayBox(const glm::dvec3& origin, const glm::dvec3& direction,
                                  const BoxShape& box) {
    const glm::dvec3 start = ToBoxFrame(origin - box.center, box);
    const glm::dvec3 heading = ToBoxFrame(direction, box);
    const glm::dvec3& half = box.halfExtents;
    if (DistanceSquaredToBoxLocal(start, half) == 0.0) {
        return RayShapeHit{0.0, -direction};
    }
    // Starting at zero discards boxes behind the origin, because their exit is negative and falls
    // below the entry.
    double entry = 0.0;
    double exit = std::numeric_limits<double>::infinity();
    int entryAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to a slab never crosses its faces, so it either stays outside for good or
        // the slab sets no limit.
        if (std::abs(heading[axis]) < 1e-15) {
            if (std::abs(start[axis]) > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        double near = (-half[axis] - start[axis]) / heading[axis];
        double far = (half[axis] - start[axis]) / heading[axis];
        if (near > far) {
            std::swap(near, far);
        }
        if (near > entry) {
            entry = near;
            entryAxis = axis;
        }
        exit = std::min(exit, far);
        if (entry > exit) {
            return std::nullopt;
        }
    }
    // No face was entered ahead of the origin, so there is no axis to take the normal from.
    if (entryAxis < 0) {
        return std::nullopt;
    }
    // The normal faces against the ray: moving in the positive direction, it enters through the
    // negative face.
    const double side = heading[entryAxis] > 0.0 ? -1.0 : 1.0;
    return RayShapeHit{entry, box.axes[entryAxis] * side};
}

std::optional<RayShapeHit> RayCapsule(const glm::dvec3& origin, const glm::dvec3& direction,
                                      const CapsuleShape& capsule) {
    const double radiusSquared = capsule.radius * capsule.radius;
    // Passing the origin twice makes a segment of zero length, which turns the call into a
    // point-to-segment distance.
    if (SegmentSegmentDistanceSquared(origin, origin, capsule.point0, capsule.point1) <=
        radiusSquared) {
        return RayShapeHit{0.0, -direction};
    }
    // From outside, the first entry into the capsule is the first entry into one of its three
    // convex parts: the side of the cylinder or either cap sphere.
    std::optional<RayShapeHit> best = RayCylinderSide(origin, direction, capsule);
    KeepNearer(best, RaySphere(origin, direction, capsule.point0, capsule.radius));
    KeepNearer(best, RaySphere(origin, direction, capsule.point1, capsule.radius));
    return best;
}

std::optional<RayShapeHit> RayShape(const glm::dvec3& origin, const glm::dvec3& direction,
                                    const Shape& shape) {
    return shape.kind == ColliderShape::Box ? RayBox(origin, direction, shape.box)
                                            : RayCapsule(origin, direction, shape.capsule);
}

}  // namespace Engine::detail
