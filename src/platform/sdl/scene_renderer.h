// Draws the 3D scene: instanced flat-shaded meshes, the sun, fog, the water surface with its
// whirlpools, particles, and the camera's post-processing look folded into the shaders.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/flat_mesh.h"
#include "platform/math.h"
#include "platform/sdl/gl_state.h"
#include "platform/window.h"

namespace eng {
class Scene;
class MeshRenderer;
class Animator;
class Camera;
struct ModelInfo;
}  // namespace eng

namespace eng::gfx {

class SceneRenderer {
  public:
    bool init();
    void shutdown();
    // Draws into the bound framebuffer of w x h pixels. `seconds` animates the water.
    void render(Scene& scene, int w, int h, float seconds, const RenderPasses& passes, GlState& gl,
                RenderStats& stats);

  private:
    struct GpuModel {
        std::uint64_t revision = 0;
        GLint first = 0;          // first vertex of skin 0 in the shared buffer
        GLsizei vertexCount = 0;  // of one skin; the skins follow one another
        GLint firstIndex = 0;     // in the shared index buffer
        GLsizei indexCount = 0;
        // Levels of detail: the triangles are stored largest first, so a level is a shorter
        // draw of the same list. Level k draws lodIndices[k] indices and leaves out only
        // triangles of less than lodArea[k] (in the model's square units).
        static constexpr int kLods = FlatMesh::kLevels;
        GLsizei lodIndices[kLods] = {};
        float lodArea[kLods] = {};
        int skins = 0;
        int parts = 0;
        Vec3 centre{0.0f};
        float radius = 0.0f;
        float thinHalf = 0.0f;  // the smallest half-extent of its rest bounds: an outline grows it
    };
    // The level of detail of model `g` at `distance` for a world scale of `scale`.
    int lodFor(const GpuModel& g, float distance, float scale, float unitsPerPixel,
               float detailPixels) const;
    struct Instance {
        // model, skin, see-through, outline: instances of one key are drawn at once
        std::uint64_t key;
        float distance;  // along the view, for near-first order
        MeshRenderer* renderer;
        Animator* animator;
        Mat4 world;
    };
    struct Group {
        int model;
        int skin;
        bool transparent;
        bool outline;
        bool marks;  // draws itself into the stencil: outlines of its model and skin follow
        int lod;     // level of detail
        int base;    // first texel in the instance buffer
        int stride;  // texels per instance
        int count;
    };

    void syncModels();
    enum class Pass { Opaque, Transparent, Outline };
    // `unitsPerPixel` is the size of a pixel one unit in front of the camera.
    void collect(Scene& scene, const Mat4& viewProj, Vec3 camPos, Vec3 camForward,
                 float unitsPerPixel, float detailPixels);
    void writeInstances();
    void drawGroups(Pass pass, GlState& gl, RenderStats& stats);
    // The outlined models' rims: their grown copies, kept off the models' own pixels.
    void drawOutlines(GlState& gl, RenderStats& stats);

    GLuint meshProgram_ = 0, waterProgram_ = 0, whirlpoolProgram_ = 0, skyProgram_ = 0;
    GLuint skyBelowProgram_ = 0;
    GLuint particleProgram_ = 0;
    GLuint meshVao_ = 0, meshVbo_ = 0, meshIbo_ = 0;
    GLuint instanceBuffer_ = 0, instanceTexture_ = 0;
    GLuint emptyVao_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLuint frameUbo_ = 0;
    GLint meshBaseLoc_ = -1, meshStrideLoc_ = -1, meshUnlitLoc_ = -1, meshOutlineLoc_ = -1;
    GLint waterWhirlLoc_ = -1, waterWhirlCountLoc_ = -1;
    GLint skyBandLoc_ = -1, skyBelowBandLoc_ = -1;
    std::uint64_t registryGeneration_ = 0;
    std::vector<GpuModel> gpuModels_;
    std::vector<Instance> instances_;
    std::vector<Group> groups_;
    std::vector<glm::vec4> texels_;
    std::vector<Mat4> partLocal_, partModel_;
    std::vector<float> particleData_;
    std::size_t instanceCapacity_ = 0;
    std::size_t particleCapacity_ = 0;
    bool ok_ = false;
    GLint stencilTarget_ = -1;  // the framebuffer last asked about its stencil
    bool stencil_ = false;
};

}  // namespace eng::gfx
