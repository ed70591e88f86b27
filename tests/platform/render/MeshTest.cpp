/*
 * Checks the primitive builders, the mesh's own validation and bounds, and the shape descriptions
 * that build primitives. ExpectWellFormed holds the geometric rules shared by the builders: it
 * walks the triangles of each sub-mesh and compares winding, normals, tangents and uvs with one
 * another, so it needs no stored vertex data. The remaining tests add exact counts and sizes, then
 * feed in bad parameters and broken streams and compare the reported text. Bad parameters are
 * treated differently at the two levels: the Mesh builders repair them and log, while
 * MeshShape::Validate() returns the problem.
 */
#include "platform/render/Mesh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "RenderExpect.h"
#include "platform/reflect/FieldCopy.h"
#include "platform/render/MeshShape.h"
#include "support/LogCapture.h"

namespace {

using Engine::CylinderSubMeshes;
using Engine::Mesh;
using Engine::MeshShape;
using ::testing::ElementsAre;
using Testing::Near;

// Geometry every primitive must have: valid streams, unit normals, front faces wound so that
// cross(b - a, c - a) runs along the corner normals, and tangents that follow the uvs.
void ExpectWellFormed(const Mesh& mesh, const std::string& label) {
    SCOPED_TRACE(label);
    // Has to come first: the loops below index the streams directly, and validation rules out
    // partial triangles and vertex numbers out of range. A failed ASSERT leaves this helper but
    // not the test that called it.
    ASSERT_EQ(mesh.Validate(), std::nullopt);
    ASSERT_EQ(mesh.GetNormals().size(), mesh.GetPositions().size());
    ASSERT_EQ(mesh.GetTangents().size(), mesh.GetPositions().size());
    const auto& p = mesh.GetPositions();
    const auto& n = mesh.GetNormals();
    const auto& uv = mesh.GetUvs();
    const auto& t = mesh.GetTangents();
    for (int s = 0; s < mesh.GetSubMeshCount(); ++s) {
        const std::vector<int>& indices = mesh.GetIndices(s);
        ASSERT_FALSE(indices.empty());
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            const auto a = static_cast<std::size_t>(indices[i]);
            const auto b = static_cast<std::size_t>(indices[i + 1]);
            const auto c = static_cast<std::size_t>(indices[i + 2]);
            // For (0, 0, 0), (0, 1, 0), (1, 1, 0) the product is (0, 0, -1), so that order of
            // corners faces -Z. Swapping two corners would flip the sign.
            const glm::vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
            for (const std::size_t corner : {a, b, c}) {
                // The sign is tested rather than equality because smooth normals lean away from
                // the flat face: on a five-segment cylinder the side normals are 36 degrees off
                // it, and the dot product is still positive.
                EXPECT_GT(glm::dot(face, n[corner]), 0.0f) << "triangle " << i / 3;
            }
            // The tangent frame must point where the uvs grow.
            const glm::vec3 tangent(t[a]);
            // The bitangent is not stored; it is rebuilt from normal and tangent, with w giving
            // its sign so that mirrored uvs can be expressed.
            const glm::vec3 bitangent = glm::cross(n[a], tangent) * t[a].w;
            const glm::vec2 du = uv[b] - uv[a];
            const glm::vec3 edge = p[b] - p[a];
            // An edge along which u does not change says nothing about the tangent's direction, so
            // it is skipped; the same goes for v below.
            if (std::abs(du.x) > 1e-4f) {
                // Multiplying by du.x covers both directions of travel: where u falls along the
                // edge, the edge must run against the tangent, and two negatives again give a
                // positive product.
                EXPECT_GT(glm::dot(edge, tangent) * du.x, 0.0f) << "triangle " << i / 3;
            }
            if (std::abs(du.y) > 1e-4f) {
                EXPECT_GT(glm::dot(edge, bitangent) * du.y, 0.0f) << "triangle " << i / 3;
            }
        }
    }
    for (std::size_t i = 0; i < n.size(); ++i) {
        EXPECT_NEAR(glm::length(n[i]), 1.0f, 1e-5f);
        // The tangent must lie in the surface, at right angles to the normal; otherwise the
        // rebuilt bitangent would be shortened.
        EXPECT_NEAR(glm::dot(n[i], glm::vec3(t[i])), 0.0f, 1e-5f);
    }
}

TEST(MeshTest, PrimitivesAreWellFormedAndFaceOutwards) {
    struct Case {
        const char* label;
        std::function<std::unique_ptr<Mesh>()> make;
        glm::vec3 size;
    };
    // Sizes are measured over the actual vertices, so the segment count matters. Sixteen segments
    // put corners on both ends of X and Z and give the full diameter 0.5. Five put them at 0, 72,
    // 144, 216 and 288 degrees, so with radius 1 the width is 1.809 in X and 1.902 in Z, not 2.
    const Case cases[] = {
        {"box",
         [] {
             return Mesh::Box({0.8f, 0.6f, 0.36f});
         },
         {0.8f, 0.6f, 0.36f}},
        {"cylinder", [] { return Mesh::Cylinder(0.25f, 0.7f, 16); }, {0.5f, 0.7f, 0.5f}},
        {"split cylinder",
         [] { return Mesh::Cylinder(1, 2, 5, CylinderSubMeshes::SideAndCaps); },
         // Five corners: from +1 on the x axis to -cos 36 degrees on the far side.
         {1 + std::cos(glm::radians(36.0f)), 2, 2 * std::sin(glm::radians(72.0f))}},
        {"plane",
         [] {
             return Mesh::Plane({4, 3});
         },
         {4, 0, 3}},
        {"quad",
         [] {
             return Mesh::Quad({2.5f, 2});
         },
         {2.5f, 2, 0}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<Mesh> mesh = c.make();
        ExpectWellFormed(*mesh, c.label);
        EXPECT_TRUE(Near(mesh->GetBounds().Size(), c.size)) << c.label;
        // Closed solids centred on the origin: every normal points away from the centre.
        if (c.size.x > 0 && c.size.y > 0 && c.size.z > 0) {
            // Flat shapes are left out because their vertices lie in a plane through the origin,
            // where this dot product is 0. This catches a solid turned inside out, which the
            // winding check would miss if normals and winding were flipped together.
            for (std::size_t i = 0; i < mesh->GetNormals().size(); ++i) {
                EXPECT_GT(glm::dot(mesh->GetNormals()[i], mesh->GetPositions()[i]), 0.0f)
                    << c.label << " vertex " << i;
            }
        }
    }
}

TEST(MeshTest, BoxHasFourVerticesPerFaceWithAxisNormals) {
    const std::unique_ptr<Mesh> box = Mesh::Box({2, 4, 6});
    EXPECT_EQ(box->GetVertexCount(), 24);
    ASSERT_EQ(box->GetSubMeshCount(), 1);
    EXPECT_EQ(box->GetIndices(0).size(), 36u);
    EXPECT_TRUE(Near(box->GetBounds().center, glm::vec3(0.0f)));
    EXPECT_TRUE(Near(box->GetBounds().extents, glm::vec3(1, 2, 3)));
    // Counts vertices per facing in the order -X, +X, -Y, +Y, -Z, +Z: a normal of (0, -1, 0) has
    // axis 1 and adds to slot 2. Corners are not shared between faces, hence 6 * 4 = 24 vertices
    // and 6 * 2 * 3 = 36 indices.
    int perAxisDirection[6] = {};
    for (std::size_t i = 0; i < 24; ++i) {
        const glm::vec3 normal = box->GetNormals()[i];
        const glm::vec3 position = box->GetPositions()[i];
        for (int axis = 0; axis < 3; ++axis) {
            // The exact comparison is intended: a slightly tilted normal would match no axis and
            // leave its slot below 4.
            if (std::abs(normal[axis]) == 1.0f) {
                ++perAxisDirection[axis * 2 + (normal[axis] > 0 ? 1 : 0)];
                // The vertex lies on the face the normal names.
                EXPECT_FLOAT_EQ(position[axis], normal[axis] * box->GetBounds().extents[axis]);
            }
        }
    }
    EXPECT_THAT(perAxisDirection, ElementsAre(4, 4, 4, 4, 4, 4));
}

TEST(MeshTest, CylinderSideIsRadialAndCapsAreFlatInEitherLayout) {
    const std::unique_ptr<Mesh> one = Mesh::Cylinder(0.5f, 2, 12);
    const std::unique_ptr<Mesh> split = Mesh::Cylinder(0.5f, 2, 12, CylinderSubMeshes::SideAndCaps);
    ASSERT_EQ(one->GetSubMeshCount(), 1);
    ASSERT_EQ(split->GetSubMeshCount(), 2);
    EXPECT_EQ(split->GetIndices(0).size(), 12u * 6);  // two triangles per segment
    // Each cap is a fan of 12 triangles, so both take 72 indices, as many as the side; the
    // single-part layout must hold all 144 in one list.
    EXPECT_EQ(split->GetIndices(1).size(), 12u * 3 * 2);
    EXPECT_EQ(one->GetIndices(0).size(), split->GetIndices(0).size() + split->GetIndices(1).size());

    const auto& positions = split->GetPositions();
    const auto& normals = split->GetNormals();
    for (const int index : split->GetIndices(0)) {
        const auto i = static_cast<std::size_t>(index);
        EXPECT_EQ(normals[i].y, 0.0f);
        EXPECT_NEAR(glm::length(glm::vec2(positions[i].x, positions[i].z)), 0.5f, 1e-5f);
        // Dividing the radial position by the radius 0.5, that is doubling it, gives the unit
        // normal: x = 0.5 becomes 1. Side and caps need separate vertices at the rim, since their
        // normals there differ.
        EXPECT_TRUE(Near(normals[i], glm::vec3(positions[i].x, 0, positions[i].z) * 2.0f));
    }
    for (const int index : split->GetIndices(1)) {
        const auto i = static_cast<std::size_t>(index);
        EXPECT_EQ(std::abs(normals[i].y), 1.0f);
        // Position and normal can be compared directly because the height is 2, which puts the
        // caps at exactly +1 and -1; another height would need a factor.
        EXPECT_FLOAT_EQ(positions[i].y, normals[i].y);  // top cap at +1, bottom at -1
    }
}

TEST(MeshTest, PlaneFacesUpAndQuadFacesTheCameraInFrontOfIt) {
    const std::unique_ptr<Mesh> plane = Mesh::Plane({1, 1});
    const std::unique_ptr<Mesh> quad = Mesh::Quad({1, 1});
    EXPECT_THAT(plane->GetNormals(), ::testing::Each(glm::vec3(0, 1, 0)));
    // The quad lies in the XY plane with its front towards -Z, so it is seen from the front by a
    // viewer at negative z looking along +Z.
    EXPECT_THAT(quad->GetNormals(), ::testing::Each(glm::vec3(0, 0, -1)));
}

TEST(MeshTest, BadPrimitiveParametersAreReportedAndRepaired) {
    Testing::LogCapture log;
    // Direct builders still return a usable mesh after logging. A renderer given the same two
    // segments through a MeshShape has no mesh at all.
    const std::unique_ptr<Mesh> cylinder = Mesh::Cylinder(0.5f, 1, 2);
    const std::unique_ptr<Mesh> box = Mesh::Box({-1, 1, 1});
    EXPECT_THAT(log.Errors(),
                ElementsAre("Mesh::Cylinder(): 2 segments cannot close a cylinder; 3 are used, "
                            "give 3 or more",
                            "Mesh::Box(): the width -1 is negative; its size is used instead"));
    // Three segments are used instead of two: 18 indices for the side and 18 for the caps.
    EXPECT_EQ(cylinder->GetIndices(0).size(), 3u * 6 + 3u * 3 * 2);
    // The size must be made positive before the vertices are placed; a width left at -1 would
    // mirror the box and turn its triangles inside out.
    ExpectWellFormed(*box, "repaired box");
    EXPECT_TRUE(Near(box->GetBounds().Size(), glm::vec3(1, 1, 1)));
}

TEST(MeshTest, ValidateNamesTheFirstProblem) {
    struct Case {
        const char* label;
        std::function<void(Mesh&)> breakIt;
        const char* problem;
    };
    const Case cases[] = {
        {"normals",
         [](Mesh& m) {
             m.SetNormals({{0, 1, 0}});
         },
         "has 1 normals for 3 vertices"},
        {"uvs",
         [](Mesh& m) {
             m.SetUvs({{0, 0}, {1, 0}});
         },
         "has 2 uvs for 3 vertices"},
        {"partial triangle",
         [](Mesh& m) {
             m.SetIndices(0, {0, 1, 2, 0});
         },
         "sub-mesh 0 has 4 indices, which is not a whole number of triangles"},
        {"index range",
         [](Mesh& m) {
             m.SetIndices(0, {0, 1, 3});
         },
         "sub-mesh 0 index 2 refers to vertex 3 of 3"},
        {"negative index",
         [](Mesh& m) {
             m.SetIndices(0, {-1, 1, 2});
         },
         "sub-mesh 0 index 0 refers to vertex -1 of 3"},
    };
    for (const Case& c : cases) {
        // A fresh mesh per case keeps the faults apart. It passes validation first without normals
        // or uvs, which shows that those streams may be absent; once present, their length must
        // match the positions.
        Mesh mesh;
        mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
        mesh.SetSubMeshCount(1);
        mesh.SetIndices(0, {0, 1, 2});
        EXPECT_EQ(mesh.Validate(), std::nullopt) << c.label;
        c.breakIt(mesh);
        EXPECT_EQ(mesh.Validate(), std::optional<std::string>(c.problem)) << c.label;
    }
}

TEST(MeshTest, BoundsFollowVerticesWrittenThroughTheFieldDeclarations) {
    Mesh loaded;
    loaded.SetPositions({{0, 0, 0}, {1, 1, 1}});
    // Asking for the bounds before the copy is essential: if they are kept after the first call,
    // the copy below must still make them follow the new vertices.
    EXPECT_TRUE(Near(loaded.GetBounds().Max(), glm::vec3(1, 1, 1)));
    // A loader writes the streams through VisitFields, as a field copy does.
    const std::unique_ptr<Mesh> box = Mesh::Box({4, 2, 2});
    // The copy bypasses SetPositions() and SetSubMeshCount(), yet bounds and sub-meshes must match
    // the source: a width of 4 gives x from -2 to 2.
    Engine::CopyFields(*box, loaded);
    EXPECT_TRUE(Near(loaded.GetBounds().Max(), glm::vec3(2, 1, 1)));
    EXPECT_TRUE(Near(loaded.GetBounds().Min(), glm::vec3(-2, -1, -1)));
    EXPECT_EQ(loaded.GetIndices(0), box->GetIndices(0));
    // A mesh with no vertices has bounds of size zero, not an inverted or infinite box.
    EXPECT_TRUE(Near(Mesh().GetBounds().Size(), glm::vec3(0.0f)));
}

TEST(MeshTest, SubMeshMisuseIsLoggedAndChangesNothing) {
    Testing::LogCapture log;
    Mesh mesh;
    mesh.SetSubMeshCount(1);
    // With a count of 1 the sole valid index is 0. Writing to 1 does not grow the mesh, and
    // reading 3 yields an empty list after logging.
    mesh.SetIndices(1, {0, 1, 2});
    EXPECT_TRUE(mesh.GetIndices(3).empty());
    EXPECT_THAT(log.Errors(),
                ElementsAre("Mesh::SetIndices(): sub-mesh 1 does not exist; call "
                            "SetSubMeshCount() first",
                            "Mesh::GetIndices(): sub-mesh 3 does not exist; the mesh has 1"));
    EXPECT_EQ(mesh.GetSubMeshCount(), 1);
}

TEST(MeshShapeTest, ShapesBuildTheirPrimitiveAndReportUnusableParameters) {
    EXPECT_TRUE(Near(MeshShape::Box({0.8f, 0.6f, 0.36f}).BuildPrimitive()->GetBounds().Size(),
                     glm::vec3(0.8f, 0.6f, 0.36f)));
    EXPECT_TRUE(
        Near(MeshShape::Plane(3, 2).BuildPrimitive()->GetBounds().Size(), glm::vec3(3, 0, 2)));
    EXPECT_TRUE(
        Near(MeshShape::Quad(3, 2).BuildPrimitive()->GetBounds().Size(), glm::vec3(3, 2, 0)));
    EXPECT_EQ(MeshShape::Cylinder(0.1f, 1, 8, CylinderSubMeshes::SideAndCaps)
                  .BuildPrimitive()
                  ->GetSubMeshCount(),
              2);
    // A default shape means "no mesh", which is a legitimate state: it builds nothing, and
    // Validate() below reports no problem for it. A shape of kind Mesh with a null reference is
    // reported.
    EXPECT_EQ(MeshShape().BuildPrimitive(), nullptr);

    struct Case {
        MeshShape shape;
        std::optional<std::string> problem;
    };
    // Negative sizes are refused but zero is accepted, as the 0 by 0 quad shows.
    const Case cases[] = {
        {MeshShape::Box({1, -1, 1}), "size has a negative component"},
        {MeshShape::Cylinder(-0.1f, 1), "radius and height must not be negative"},
        {MeshShape::Cylinder(0.1f, 1, 2), "segments is 2; a cylinder needs 3 or more"},
        {MeshShape::FromMesh(nullptr), "kind Mesh needs a mesh reference"},
        {MeshShape(), std::nullopt},
        {MeshShape::Quad(0, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.shape.Validate(), c.problem);
    }
}

}  // namespace
