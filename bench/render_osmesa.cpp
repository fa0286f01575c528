// OSMesa rendering of the benchmark scene (see render_osmesa.h).
#include "render_osmesa.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdlib>
#include <vector>

namespace bench {

// Keeps the GL types out of the class's header. OSMesa draws straight into pixels, so that vector
// must not be resized while the context is in use. The texture slots are 0 ground, 1 tree, 2
// plant.
struct OsMesaFrame::Context {
  OSMesaContext context = nullptr;
  std::vector<std::uint8_t> pixels;
  GLuint textures[3] = {};
};

namespace {

// z' = 2 z - w: the device's depth range 0..1 becomes GL's -1..1.
d3d::D3DMATRIX GlProjection(const d3d::D3DMATRIX& p) {
  d3d::D3DMATRIX m = p;
  // Vectors are rows here, so column 2 produces z and column 3 produces w. A point on the near
  // plane, z = 0, becomes -w, and one on the far plane, z = w, stays w.
  for (int row = 0; row < 4; ++row) m.at(row, 2) = 2 * p.at(row, 2) - p.at(row, 3);
  return m;
}

GLuint Upload(const std::vector<std::uint32_t>& texels) {
  // Texels are 0xAARRGGBB and GL gets them as separate bytes, whatever the machine's byte order:
  // 0xFF336699 becomes 33 66 99 FF.
  std::vector<std::uint8_t> rgba;
  for (std::uint32_t c : texels)
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, RenderScene::kTextureSize, RenderScene::kTextureSize, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, rgba.data());
  // Only level 0 is uploaded. GL's default minifying filter uses mipmaps, and with it the texture
  // would be incomplete and not applied.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

// GL transforms a light's position by the modelview matrix current at this call, so the view
// matrix must be loaded before it. The fourth coordinate 1 makes it a point light.
void SetLight(GLenum id, const d3d::D3DLIGHT7& l) {
  GLfloat position[] = {l.dvPosition.x, l.dvPosition.y, l.dvPosition.z, 1};
  GLfloat diffuse[] = {l.dcvDiffuse.r, l.dcvDiffuse.g, l.dcvDiffuse.b, 1};
  glLightfv(id, GL_POSITION, position);
  glLightfv(id, GL_DIFFUSE, diffuse);
  glLightf(id, GL_CONSTANT_ATTENUATION, l.dvAttenuation0);
  glLightf(id, GL_LINEAR_ATTENUATION, l.dvAttenuation1);
  glLightf(id, GL_QUADRATIC_ATTENUATION, l.dvAttenuation2);
  glEnable(id);
}

void SetStates(const RenderScene& s) {
  glViewport(0, 0, kFrameWidth, kFrameHeight);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The picture is the same way up in both (GL only stores its rows bottom-up), so the device's
  // clockwise front faces are GL's clockwise ones.
  glFrontFace(GL_CW);
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  GLfloat black[] = {0, 0, 0, 1}, white[] = {1, 1, 1, 1};
  // GL's default global ambient light is 0.2 and would brighten the scene.
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
  glMatrixMode(GL_PROJECTION);
  d3d::D3DMATRIX projection = GlProjection(s.projection);
  // Row-vector matrices stored by rows have the same memory layout as GL's column-vector matrices
  // stored by columns, so no transpose is needed.
  glLoadMatrixf(&projection._11);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&s.view._11);
  SetLight(GL_LIGHT0, s.lights[0]);
  SetLight(GL_LIGHT1, s.lights[1]);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, RenderScene::kFogStart);
  glFogf(GL_FOG_END, RenderScene::kFogEnd);
  // The same colour as the clear in Render; change both together or the fogged distance will stand
  // out from the background.
  GLfloat fog[] = {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1};
  glFogfv(GL_FOG_COLOR, fog);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  // The same threshold as the device's alpha reference of 8.
  glAlphaFunc(GL_GEQUAL, 8 / 255.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Points GL at the interleaved vertices, with the whole vertex as stride. GL keeps the pointers
// and reads through them when drawing, so the array must stay alive until then.
void Arrays(const d3d::D3DVERTEX* v) {
  glVertexPointer(3, GL_FLOAT, sizeof(d3d::D3DVERTEX), &v->x);
  glNormalPointer(GL_FLOAT, sizeof(d3d::D3DVERTEX), &v->nx);
  glTexCoordPointer(2, GL_FLOAT, sizeof(d3d::D3DVERTEX), &v->tu);
}

}  // namespace

OsMesaFrame::OsMesaFrame(RenderScene scene) : context_(std::make_unique<Context>()), scene_(std::move(scene)) {
  // Asks for 16 depth bits, as in the device's depth buffer, and no stencil or accumulation
  // buffer.
  context_->context = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  context_->pixels.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight * 4);
  // The context must be current before the uploads and SetStates below, since GL calls act on the
  // current context.
  if (!context_->context ||
      !OSMesaMakeCurrent(context_->context, context_->pixels.data(), GL_UNSIGNED_BYTE, kFrameWidth, kFrameHeight))
    std::abort();
  context_->textures[0] = Upload(scene_.groundTexels);
  context_->textures[1] = Upload(scene_.treeTexels);
  context_->textures[2] = Upload(scene_.plantTexels);
  SetStates(scene_);
}

// The body runs before the members are destroyed, so the context is gone before its pixel buffer
// is freed.
OsMesaFrame::~OsMesaFrame() { OSMesaDestroyContext(context_->context); }

void OsMesaFrame::Render() {
  glClearColor(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_ALPHA_TEST);
  // The last billboard of the previous frame left its world matrix multiplied in, so the view is
  // loaded afresh for the ground.
  glLoadMatrixf(&scene_.view._11);
  glBindTexture(GL_TEXTURE_2D, context_->textures[0]);
  Arrays(scene_.terrain.data());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(scene_.terrainIndices.size()), GL_UNSIGNED_SHORT,
                 scene_.terrainIndices.data());
  glEnable(GL_ALPHA_TEST);
  for (const Billboard& b : scene_.billboards) {
    glLoadMatrixf(&scene_.view._11);
    // Multiplies onto the view, so a vertex goes through the world matrix first and the view
    // second.
    glMultMatrixf(&b.world._11);
    glBindTexture(GL_TEXTURE_2D, context_->textures[b.tree ? 1 : 2]);
    Arrays(b.front.data());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    Arrays(b.back.data());
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  // Waits until the frame is fully drawn, so its whole cost falls inside the timed iteration.
  glFinish();
}

}  // namespace bench
