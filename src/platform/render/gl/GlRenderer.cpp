/*
 * Draws one camera at a time into a multisampled framebuffer, the screen's or that of the camera's
 * render target, and hands the picture back by blit or pixel read. A render call makes the context
 * current, picks and prepares the framebuffer, clears it, sets the lighting, draws the meshes,
 * then the contact shadows, then the UI, and resolves the samples. GL objects live in one shared
 * state whose member order fixes the order of destruction. Between frames a render target may draw
 * into the screen's multisampled buffers instead of having its own, which is why frame begin and
 * end are tracked.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "platform/codec/Image.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/detail/GlApi.h"
#include "platform/render/gl/detail/GlContactShadows.h"
#include "platform/render/gl/detail/GlFramebuffer.h"
#include "platform/render/gl/detail/GlLitShader.h"
#include "platform/render/gl/detail/GlMeshCache.h"
#include "platform/render/gl/detail/GlTextureCache.h"
#include "platform/render/gl/detail/GlUiPass.h"
#include "platform/scene/World.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiRoot.h"

namespace Engine {
namespace {

using GlDetail::GlFramebuffer;
using GlDetail::GlLitShader;

// A sun from the upper left behind the viewer, slightly warm, for scenes without a light.
const glm::vec3 kDefaultLightDirection = glm::normalize(glm::vec3(0.45f, -0.8f, 0.55f));
// Goes to the shader as it stands, without ToLinear, unlike the colour of a light found in the
// scene.
const glm::vec3 kDefaultLightColor(1.0f, 0.95f, 0.88f);
// Ambient from above and below, in linear light: a bright ceiling, a warmer floor bounce.
const glm::vec3 kSkyAmbient(0.46f, 0.48f, 0.52f);
const glm::vec3 kGroundAmbient(0.30f, 0.27f, 0.24f);

// Raises each channel to the power 2.2, an approximation of the sRGB curve: 0.5 becomes about
// 0.22, while 0 and 1 stay put. Alpha is dropped.
glm::vec3 ToLinear(const Color& color) {
    return {std::pow(color.r, 2.2f), std::pow(color.g, 2.2f), std::pow(color.b, 2.2f)};
}

// Packs scale into xy and offset into zw, the layout in which BindMaterial uploads the three St
// uniforms.
glm::vec4 TilingOf(const MaterialProperties& properties, const char* name) {
    const glm::vec2 scale = properties.GetTextureScale(name);
    const glm::vec2 offset = properties.GetTextureOffset(name);
    return {scale.x, scale.y, offset.x, offset.y};
}

float FloatOr(const MaterialProperties& properties, const char* name, float fallback) {
    return properties.HasProperty(name) ? properties.GetFloat(name) : fallback;
}

// glGetString returns null on an error, and building a std::string from null is undefined, so a
// question mark stands in.
const char* GlString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

// Root screen pixels to the camera's clip space: back to the root's virtual pixels, through
// the root object into the world, then through the UI camera looking at it.
bool ClearsEverything(const Camera& camera) {
    // Both modes make Clear wipe colour and depth together, so nothing drawn earlier into the
    // framebuffer survives.
    return camera.clearFlags == CameraClearFlags::Skybox ||
           camera.clearFlags == CameraClearFlags::SolidColor;
}

// Whether the next frame on the screen starts afresh, so the multisampled content of the last
// one is not needed any more: its first camera is the first in draw order that draws onto the
// screen, or into `target` (a screenshot of the screen's cameras points them there meanwhile).
bool NextScreenFrameClears(const Camera& camera, const RenderTarget* target) {
    // Without a world there are no cameras to ask, so the answer is the cautious one: the screen's
    // content may still be needed and must not be overwritten.
    const World* world = camera.GetWorld();
    if (world == nullptr) {
        return false;
    }
    // The first match decides. Later cameras may keep the colours under them, but by then the
    // first has already replaced or kept the old picture.
    for (const Camera* each : Camera::GetAllInDrawOrder(*world)) {
        const RenderTarget* drawsInto = each->targetTexture.Get();
        if (drawsInto == nullptr || drawsInto == target) {
            return ClearsEverything(*each);
        }
    }
    // No camera draws onto the screen, so nothing is known to clear it and the loan is refused.
    return false;
}

// Read the product from the right. With a root scale of 2, pixel (200, 100) becomes virtual point
// (100, 50), which the root's transform then places in the world and the camera projects.
glm::mat4 ScreenToClip(const UiRoot& root, const Camera& camera) {
    // A zero or negative scale would divide by zero or mirror the UI, so it counts as 1.
    const float scale = root.GetScale() > 0 ? root.GetScale() : 1.0f;
    return camera.GetViewProjectionMatrix() * root.GetTransform().GetLocalToWorldMatrix() *
           glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / scale, 1.0f / scale, 1.0f));
}

}  // namespace

// Members are destroyed in reverse order of declaration, so moving one can leave GL names to be
// deleted after the thing they depend on is gone.
struct GlRenderer::State {
    struct Target {
        RefBase owner;
        std::unique_ptr<GlFramebuffer> framebuffer;
    };

    // First, so it is destroyed last: every GL name below needs it current. None when the
    // renderer runs on a context someone else owns.
    std::unique_ptr<GlContext> context;
    // Used when `context` is null. An empty function means the caller's context is taken to be
    // current already.
    std::function<bool()> makeCurrent;
    std::string description;
    GlLitShader shader;
    GlDetail::GlContactShadows contactShadows;
    GlDetail::GlUiPass ui;
    GlDetail::GlMeshCache meshes;
    GlDetail::GlTextureCache textures;
    GlFramebuffer screen;
    // Keyed by address, which a new target may reuse after an old one dies; `owner` tells the two
    // apart. Declared after `screen`, so these framebuffers, which may borrow the screen's
    // buffers, are destroyed before it.
    std::unordered_map<const RenderTarget*, Target> targets;
    int samples = 0;
    // Largest width or height GL accepts for a renderbuffer, read once in Finish and checked in
    // FramebufferFor.
    GLint maxSize = 0;
    bool drawContactShadows = true;
    // Between BeginFrame and EndFrame the screen's picture is being built camera by camera.
    bool inFrame = false;

    GlFramebuffer* FramebufferFor(const Camera& camera);
    bool CanBorrowScreen(const Camera& camera, const GlFramebuffer& framebuffer, int width,
                         int height, int depthBits) const;
    void Clear(const Camera& camera) const;
    void SetFrameUniforms(const Camera& camera) const;
    void Draw(const MeshRenderer& renderer);
    void DrawUi(const Camera& camera, const GlFramebuffer& target);
    void BindMaterial(const MaterialProperties& properties);
    void CollectTargets();
};

// The context comes first because Finish issues GL calls straight away; if it fails, its error is
// passed on and no state is built.
GlRenderer::CreateResult GlRenderer::Create(int samples) {
    GlContext::CreateResult context = GlContext::Create();
    if (!context) {
        CreateResult result;
        result.error = context.error;
        return result;
    }
    auto state = std::make_unique<State>();
    state->context = std::move(context.context);
    return Finish(std::move(state), samples);
}

// Does not call `makeCurrent` itself: the caller's context has to be current on entry, since
// Finish queries GL and builds shaders at once.
GlRenderer::CreateResult GlRenderer::CreateOnCurrentContext(std::function<bool()> makeCurrent,
                                                            int samples) {
    auto state = std::make_unique<State>();
    state->makeCurrent = std::move(makeCurrent);
    return Finish(std::move(state), samples);
}

// Shared end of both factories; expects a current context. On a failed build, `state` is destroyed
// on return, while that context is still current.
GlRenderer::CreateResult GlRenderer::Finish(std::unique_ptr<State> state, int samples) {
    CreateResult result;
    // Filled in before the shaders are built, because the error message below quotes it.
    state->description = std::string(GlString(GL_RENDERER)) + ", " + GlString(GL_VERSION) + " (" +
                         GlString(GL_VENDOR) + ")";
    // The initialisers run in order, so all three passes are built before the loop looks at the
    // results; the first problem found is the one reported.
    const struct {
        const char* name;
        std::string problem;
    } passes[] = {{"lit shader", state->shader.Build()},
                  {"contact shadow shader", state->contactShadows.Build()},
                  {"UI shader", state->ui.Build()}};
    for (const auto& pass : passes) {
        if (!pass.problem.empty()) {
            result.error = std::string("GlRenderer::Create(): the ") + pass.name +
                           " does not build on " + state->description + ": " + pass.problem;
            return result;
        }
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &state->maxSize);
    // With a driver maximum of 4, a request for 8 gives 4 and a request for -1 gives 0.
    state->samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // The constructor is private, so std::make_unique cannot reach it.
    result.renderer = std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
    return result;
}

GlRenderer::GlRenderer(std::unique_ptr<State> state_) : state(std::move(state_)) {}

// The body runs before `state` is destroyed, so the GL names it holds are deleted with their own
// context current rather than another renderer's.
GlRenderer::~GlRenderer() {
    (void)MakeCurrent();
}

// GL calls go to whichever context is current on the thread, so public methods that touch GL call
// this first and give up when it returns false.
bool GlRenderer::MakeCurrent() const {
    if (state->context) {
        return state->context->MakeCurrent();
    }
    return !state->makeCurrent || state->makeCurrent();
}

const std::string& GlRenderer::GetDescription() const {
    return state->description;
}

void GlRenderer::SetContactShadows(bool on) {
    state->drawContactShadows = on;
}

bool GlRenderer::HasContactShadows() const {
    return state->drawContactShadows;
}

// Shows the picture left by the last Render to the screen; it draws nothing itself. An empty size,
// such as a minimised window's, returns false before any GL call.
bool GlRenderer::PresentScreen(int width, int height) {
    if (!MakeCurrent() || !state->screen.HasPicture() || width <= 0 || height <= 0) {
        return false;
    }
    const GlFramebuffer& screen = state->screen;
    screen.BindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel; otherwise linear filtering smooths the scaling.
    const bool sameSize = screen.Width() == width && screen.Height() == height;
    glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Called once per camera. Several cameras build up one picture when the later ones do not clear
// colour. A failure draws nothing and leaves the earlier picture alone.
void GlRenderer::Render(const Camera& camera) {
    if (!MakeCurrent()) {
        return;
    }
    GlFramebuffer* target = state->FramebufferFor(camera);
    if (target == nullptr) {
        return;
    }
    // Has to come before Clear, since glClear works on the bound framebuffer.
    target->BindForDrawing();
    state->Clear(camera);
    state->SetFrameUniforms(camera);
    // Collected once and shared, so the shadow pass sees the same renderers as the mesh pass.
    const std::vector<MeshRenderer*> renderers = camera.CollectRenderers();
    for (const MeshRenderer* renderer : renderers) {
        state->Draw(*renderer);
    }
    // The element buffer binding belongs to the bound vertex array; unbinding keeps later buffer
    // work from changing the last mesh's.
    glBindVertexArray(0);
    // Runs after the meshes because it darkens colours already in the framebuffer and tests
    // against their depth, so furniture in front hides the shadows behind it.
    if (state->drawContactShadows) {
        state->contactShadows.Draw(renderers, camera.GetViewProjectionMatrix());
    }
    // Comes after the shadows, so they do not darken the UI, and before Resolve, so the UI is part
    // of the resolved picture.
    state->DrawUi(camera, *target);
    target->Resolve();
    target->MarkDrawn();
    // Cleanup waits until drawing is done and runs while the context is still current, as deleting
    // GL names requires.
    state->meshes.Collect();
    state->textures.Collect();
    state->CollectTargets();
}

// Sets a flag that CanBorrowScreen reads: a render target drawn in mid-frame must not overwrite
// the half-built screen. It needs a matching EndFrame, or targets go on being refused the loan.
void GlRenderer::BeginFrame() {
    state->inFrame = true;
}

void GlRenderer::EndFrame() {
    state->inFrame = false;
}

// A null `source` means the screen. The size of `picture` sets the size of the rectangle, and its
// pixels are overwritten in place; on failure they are left untouched.
bool GlRenderer::ReadPixels(const RenderTarget* source, int x, int y, Image& picture) {
    if (!MakeCurrent()) {
        return false;
    }
    const GlFramebuffer* framebuffer = &state->screen;
    if (source != nullptr) {
        // Looks up with find, as operator[] would add an empty entry for a target that was never
        // drawn. The owner check rejects an entry left by a dead target at the same address.
        const auto found = state->targets.find(source);
        framebuffer = found != state->targets.end() && found->second.owner.GetObject() == source
                          ? found->second.framebuffer.get()
                          : nullptr;
    }
    if (framebuffer == nullptr || !framebuffer->HasPicture()) {
        Log::Error("GlRenderer::ReadPixels(): nothing has been drawn into the " +
                   std::string(source ? "render target" : "screen") +
                   " yet; render a camera into it first");
        return false;
    }
    const int width = picture.Width();
    const int height = picture.Height();
    // x and y go to glReadPixels unchanged, so y counts up from the bottom edge.
    if (x < 0 || y < 0 || x + width > framebuffer->Width() || y + height > framebuffer->Height()) {
        Log::Error("GlRenderer::ReadPixels(): the " + std::to_string(width) + " x " +
                   std::to_string(height) + " rectangle at (" + std::to_string(x) + ", " +
                   std::to_string(y) + ") does not fit the " +
                   std::to_string(framebuffer->Width()) + " x " +
                   std::to_string(framebuffer->Height()) + " picture; read inside it");
        return false;
    }
    // Reads four channels whatever the picture has, because GLES guarantees RGBA with unsigned
    // bytes for ordinary colour buffers.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    framebuffer->BindForReading();
    // Rows are packed without padding, which the row arithmetic below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL hands rows bottom first; pictures run top first.
    const std::size_t channels = static_cast<std::size_t>(picture.Channels());
    std::uint8_t* out = picture.Pixels().data();
    // For a height of 3, output rows 0, 1 and 2 come from GL rows 2, 1 and 0.
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* in =
            rgba.data() + static_cast<std::size_t>(height - 1 - row) * width * 4;
        for (int column = 0; column < width; ++column, in += 4, out += channels) {
            // Copies the leading channels of the pixel: a three-channel picture gets red, green
            // and blue, and alpha is skipped.
            std::copy(in, in + channels, out);
        }
    }
    return true;
}

// Erasing deletes GL names, so it needs the context. If that cannot be made current the entry
// stays, and CollectTargets drops it after a later Render once its owner is gone.
void GlRenderer::Release(const RenderTarget& target) {
    if (MakeCurrent()) {
        state->targets.erase(&target);
    }
}

// Returns the framebuffer ready to draw into, or null after logging why. The pointer belongs to
// this state and must not be kept past CollectTargets or Release.
GlFramebuffer* GlRenderer::State::FramebufferFor(const Camera& camera) {
    const RenderTarget* target = camera.targetTexture.Get();
    const int width = target ? target->width : camera.GetPixelWidth();
    const int height = target ? target->height : camera.GetPixelHeight();
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("GlRenderer::Render(): the render target is " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels; give 1 to " + std::to_string(maxSize) +
                       " in each direction",
                   &camera);
        return nullptr;
    }
    GlFramebuffer* framebuffer = &screen;
    if (target != nullptr) {
        // Adds an empty entry on first use; the null framebuffer then leads into the set-up below.
        Target& entry = targets[target];
        // A differing owner means the address now belongs to another target, so the old
        // framebuffer and its picture are replaced.
        if (entry.owner.GetObject() != target || !entry.framebuffer) {
            entry.owner.Set(const_cast<RenderTarget*>(target));
            entry.framebuffer = std::make_unique<GlFramebuffer>();
        }
        framebuffer = entry.framebuffer.get();
    }
    const int depthBits = target ? target->depthBits : 24;
    // The screen is not offered to itself: a camera without a target gets no lender.
    GlFramebuffer* lender =
        target != nullptr && CanBorrowScreen(camera, *framebuffer, width, height, depthBits)
            ? &screen
            : nullptr;
    // Runs on every Render, so a changed size, depth or lender reaches the framebuffer before
    // anything is drawn.
    if (const std::string problem = framebuffer->Prepare(width, height, depthBits, samples, lender);
        !problem.empty()) {
        Log::Error("GlRenderer::Render(): " + problem + " for " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels",
                   &camera);
        return nullptr;
    }
    return framebuffer;
}

// A target of the screen's format (a screenshot) draws into the screen's multisampled buffers
// when neither needs what they hold: the screen is between frames and its next frame clears
// first, and the target either continues the picture it drew there last or starts one afresh.
bool GlRenderer::State::CanBorrowScreen(const Camera& camera, const GlFramebuffer& framebuffer,
                                        int width, int height, int depthBits) const {
    if (inFrame || !screen.CanLend(width, height, depthBits, samples)) {
        return false;
    }
    // Lets a second camera add to a screenshot: the first cleared and borrowed, and the buffers
    // still hold that picture, so a DepthOnly camera can draw over it without clearing.
    if (framebuffer.BorrowsFrom(screen) && screen.HoldsPictureOf(framebuffer)) {
        return true;
    }
    // Starting a new loan destroys what the screen's buffers hold, so both sides must be about to
    // clear: this camera now, and the screen's first camera in its next frame.
    return ClearsEverything(camera) && NextScreenFrameClears(camera, camera.targetTexture.Get());
}

void GlRenderer::State::Clear(const Camera& camera) const {
    GLbitfield mask = 0;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        // Keeps the colours of earlier cameras but forgets their depth, so this camera's objects
        // land on top of them.
        case CameraClearFlags::DepthOnly:
            mask = GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    const Color& background = camera.backgroundColor;
    // Skybox clears to the background colour too; no sky is drawn here.
    glClearColor(background.r, background.g, background.b, background.a);
    // glClear obeys the write masks, so a mask left off by another pass or by the context's owner
    // would leave old depth or colour behind.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (mask != 0) {
        glClear(mask);
    }
}

// Sets what stays the same for all of this camera's meshes. Draw and BindMaterial rely on the
// program bound here, as glUniform calls write to the program in use.
void GlRenderer::State::SetFrameUniforms(const Camera& camera) const {
    shader.Use();
    const GlLitShader::Uniforms& at = shader.Locations();
    const glm::mat4 viewProjection = camera.GetViewProjectionMatrix();
    glUniformMatrix4fv(at.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    const glm::vec3 eye = camera.GetTransform().GetPosition();
    glUniform3fv(at.cameraPosition, 1, glm::value_ptr(eye));
    // A camera outside any world, or a world without a key light, falls back to the default sun.
    const Light* key = camera.GetWorld() ? Light::FindKeyLight(*camera.GetWorld()) : nullptr;
    const glm::vec3 direction =
        key ? glm::normalize(key->GetTransform().Forward()) : kDefaultLightDirection;
    // Intensity multiplies after the conversion to linear, so doubling it doubles the light.
    const glm::vec3 color = key ? ToLinear(key->color) * key->intensity : kDefaultLightColor;
    glUniform3fv(at.lightDirection, 1, glm::value_ptr(direction));
    glUniform3fv(at.lightColor, 1, glm::value_ptr(color));
    glUniform3fv(at.skyColor, 1, glm::value_ptr(kSkyAmbient));
    glUniform3fv(at.groundColor, 1, glm::value_ptr(kGroundAmbient));
    // Set again for each camera because the shadow and UI passes of the previous one, or the
    // context's owner, may have changed it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
}

void GlRenderer::State::Draw(const MeshRenderer& renderer) {
    const Mesh* mesh = renderer.GetMesh();
    // A renderer without a mesh, or one for which the cache returns null, is skipped and the rest
    // of the scene still draws.
    const GlDetail::GlMesh* gpu = mesh ? meshes.Get(*mesh) : nullptr;
    if (gpu == nullptr) {
        return;
    }
    const GlLitShader::Uniforms& at = shader.Locations();
    const glm::mat4 model = renderer.GetTransform().GetLocalToWorldMatrix();
    // Keeps normals perpendicular under uneven scaling: a scale of (2, 1, 1) stretches positions
    // by 2 in x but multiplies the normal's x by 0.5.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix4fv(at.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(at.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // Meshes wind front faces clockwise; a mirroring scale turns that round.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
    glBindVertexArray(gpu->vertexArray);
    // The submesh index also picks the material; one with no material or no indices is left out.
    for (std::size_t s = 0; s < gpu->subMeshes.size(); ++s) {
        const ResolvedProperties resolved = renderer.ResolveProperties(static_cast<int>(s));
        if (resolved.material == nullptr || gpu->subMeshes[s].count == 0) {
            continue;
        }
        BindMaterial(resolved.properties);
        glUniform1i(shader.Locations().unlit, resolved.shader == "Unlit" ? 1 : 0);
        // With a buffer bound, the last argument is a byte offset, not a pointer: a submesh
        // starting at index 6 begins at byte 24.
        glDrawElements(GL_TRIANGLES, gpu->subMeshes[s].count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(
                           static_cast<std::size_t>(gpu->subMeshes[s].first) * sizeof(GLuint)));
    }
}

// Writes every material uniform and texture slot on each call, so nothing carries over from the
// submesh drawn before.
void GlRenderer::State::BindMaterial(const MaterialProperties& properties) {
    const GlLitShader::Uniforms& at = shader.Locations();
    const Color& color = properties.color;
    glUniform4f(at.color, color.r, color.g, color.b, color.a);
    const glm::vec4 mainSt = TilingOf(properties, ShaderProperty::kMainTexture);
    const glm::vec4 occlusionSt = TilingOf(properties, ShaderProperty::kOcclusionMap);
    const glm::vec4 bumpSt = TilingOf(properties, ShaderProperty::kBumpMap);
    glUniform4fv(at.mainSt, 1, glm::value_ptr(mainSt));
    glUniform4fv(at.occlusionSt, 1, glm::value_ptr(occlusionSt));
    glUniform4fv(at.bumpSt, 1, glm::value_ptr(bumpSt));
    // Properties the material does not set get a fixed default here, since a uniform would
    // otherwise keep the previous material's value.
    glUniform1f(at.bumpScale, FloatOr(properties, "_BumpScale", 1.0f));
    glUniform1f(at.occlusionStrength, FloatOr(properties, "_OcclusionStrength", 1.0f));
    glUniform1f(at.glossiness, FloatOr(properties, "_Glossiness", 0.25f));
    // Pairs a texture unit with its property and the texture to use when the material has none, so
    // the shader can sample all three without branching.
    const struct {
        GLint unit;
        const char* name;
        GLuint fallback;
    } slots[] = {{GlLitShader::kMainUnit, ShaderProperty::kMainTexture, textures.White()},
                 {GlLitShader::kOcclusionUnit, ShaderProperty::kOcclusionMap, textures.White()},
                 {GlLitShader::kBumpUnit, ShaderProperty::kBumpMap, textures.FlatNormal()}};
    for (const auto& slot : slots) {
        // Uploads bind to the active unit, so select the slot's unit first.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + slot.unit));
        glBindTexture(GL_TEXTURE_2D, textures.Get(properties.GetTexture(slot.name), slot.fallback));
    }
}

// Draws the roots assigned to this camera and passes over the others. The target's own size is
// passed on, as a render target may differ from the screen.
void GlRenderer::State::DrawUi(const Camera& camera, const GlFramebuffer& target) {
    const World* world = camera.GetWorld();
    if (world == nullptr) {
        return;
    }
    for (const UiRoot* root : world->FindAll<UiRoot>()) {
        if (root->camera.Get() != &camera) {
            continue;
        }
        const std::vector<UiDrawItem> items = BuildUiDrawList(*root);
        ui.Draw(items, ScreenToClip(*root, camera), {target.Width(), target.Height()}, textures);
    }
}

// Drops the framebuffers of targets that no longer exist. erase returns the following iterator, so
// the loop advances by hand instead of stepping from an erased entry.
void GlRenderer::State::CollectTargets() {
    for (auto it = targets.begin(); it != targets.end();) {
        it = it->second.owner.GetObject() != it->first ? targets.erase(it) : std::next(it);
    }
}

}  // namespace Engine
