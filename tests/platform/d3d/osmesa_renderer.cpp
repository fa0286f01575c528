// OSMesa rendering of an agreement scene (see osmesa_renderer.h).
#include "osmesa_renderer.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "platform/d3d/vertex_stage.h"

namespace d3d::testing {
namespace {

// Owns the context and the memory it draws into; the context is current while this lives.
class Context {
 public:
  Context(int width, int height)
      : context_(OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr)),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    if (!context_) throw std::runtime_error("OSMesa could not create a context");
    if (!OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, width, height)) {
      OSMesaDestroyContext(context_);
      throw std::runtime_error("OSMesa could not make its context current");
    }
  }
  ~Context() {
    OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
    OSMesaDestroyContext(context_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  // GL's rows run bottom-up; RGBA bytes.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  OSMesaContext context_;
  std::vector<std::uint8_t> pixels_;
};

void SetColor(GLfloat out[4], D3DCOLOR c) {
  out[0] = static_cast<GLfloat>((c >> 16) & 0xFF) / 255.0f;
  out[1] = static_cast<GLfloat>((c >> 8) & 0xFF) / 255.0f;
  out[2] = static_cast<GLfloat>(c & 0xFF) / 255.0f;
  out[3] = 1;
}

void LightColors(GLenum id, const D3DLIGHT7& l) {
  GLfloat diffuse[] = {l.dcvDiffuse.r, l.dcvDiffuse.g, l.dcvDiffuse.b, 1};
  GLfloat specular[] = {l.dcvSpecular.r, l.dcvSpecular.g, l.dcvSpecular.b, 1};
  GLfloat ambient[] = {l.dcvAmbient.r, l.dcvAmbient.g, l.dcvAmbient.b, 1};
  glLightfv(id, GL_DIFFUSE, diffuse);
  glLightfv(id, GL_SPECULAR, specular);
  glLightfv(id, GL_AMBIENT, ambient);
}

// GL's spot has only a hard cut-off and a cosine power; the device's has an inner cone (theta), an
// outer cone (phi) and a falloff between them. The two agree when the cones coincide and the
// power is zero: full light inside, none outside.
void SpotCone(GLenum id, const D3DLIGHT7& l) {
  if (l.dltType != D3DLIGHT_SPOT) {
    glLightf(id, GL_SPOT_CUTOFF, 180);
    return;
  }
  if (l.dvTheta != l.dvPhi) throw std::invalid_argument("a spot light with a soft edge (theta < phi) has no GL equivalent");
  GLfloat direction[] = {l.dvDirection.x, l.dvDirection.y, l.dvDirection.z};
  glLightfv(id, GL_SPOT_DIRECTION, direction);
  glLightf(id, GL_SPOT_CUTOFF, l.dvPhi * 0.5f * 180.0f / std::numbers::pi_v<float>);
  glLightf(id, GL_SPOT_EXPONENT, 0);
}

// Call with the view matrix loaded: GL keeps light positions in eye space as they are set.
void SetLight(GLenum id, const D3DLIGHT7& l) {
  bool directional = l.dltType == D3DLIGHT_DIRECTIONAL;
  if (!directional && !(l.dvAttenuation0 + l.dvAttenuation1 + l.dvAttenuation2 > 0))
    throw std::invalid_argument("a light without attenuation factors divides by zero in GL");
  // GL's directional light is given by the direction towards it, D3D's by the way it shines.
  GLfloat position[] = {l.dvPosition.x, l.dvPosition.y, l.dvPosition.z, 1};
  if (directional) {
    position[0] = -l.dvDirection.x, position[1] = -l.dvDirection.y, position[2] = -l.dvDirection.z, position[3] = 0;
  }
  glLightfv(id, GL_POSITION, position);
  LightColors(id, l);
  SpotCone(id, l);
  glLightf(id, GL_CONSTANT_ATTENUATION, directional ? 1 : l.dvAttenuation0);
  glLightf(id, GL_LINEAR_ATTENUATION, directional ? 0 : l.dvAttenuation1);
  glLightf(id, GL_QUADRATIC_ATTENUATION, directional ? 0 : l.dvAttenuation2);
  glEnable(id);
}

D3DVECTOR WorldPosition(const D3DVERTEX& v, const D3DMATRIX& m) {
  return {v.x * m._11 + v.y * m._21 + v.z * m._31 + m._41, v.x * m._12 + v.y * m._22 + v.z * m._32 + m._42,
          v.x * m._13 + v.y * m._23 + v.z * m._33 + m._43};
}

// GL lights have no range: a scene whose vertices lie beyond a light's range would be lit by GL and
// not by the device, so it is refused.
void CheckWithinRange(const AgreementScene& scene, const D3DLIGHT7& l) {
  if (l.dltType == D3DLIGHT_DIRECTIONAL) return;
  for (const SceneDraw& draw : scene.draws)
    for (const D3DVERTEX& v : draw.vertices) {
      D3DVECTOR p = WorldPosition(v, draw.world);
      float dx = p.x - l.dvPosition.x, dy = p.y - l.dvPosition.y, dz = p.z - l.dvPosition.z;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) > l.dvRange)
        throw std::invalid_argument("a vertex lies beyond a light's range, which GL lights do not have");
    }
}

void SetLighting(const AgreementScene& s) {
  if (!s.lighting) {
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);  // the device's diffuse colour for unlit vertices without colours
    return;
  }
  if (s.lights.size() > 8) throw std::invalid_argument("more than eight lights");
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);  // the device lights with unit normals
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);  // added after texturing
  GLfloat ambient[4];
  SetColor(ambient, s.ambient);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  for (std::size_t i = 0; i < s.lights.size(); ++i) {
    CheckWithinRange(s, s.lights[i]);
    SetLight(GL_LIGHT0 + static_cast<GLenum>(i), s.lights[i]);
  }
}

void SetMaterial(const D3DMATERIAL7& m, bool specular) {
  if (m.power > 128) throw std::invalid_argument("GL's specular power stops at 128");
  GLfloat diffuse[] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
  GLfloat ambient[] = {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a};
  GLfloat emission[] = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
  // Without the specular render state the device computes no specular at all.
  GLfloat shine[] = {m.specular.r, m.specular.g, m.specular.b, m.specular.a}, none[] = {0, 0, 0, 1};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular ? shine : none);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m.power);
}

// The device's culling names the winding it removes as seen on the screen. GL's window y runs
// bottom-up, but so does its storage, so the picture and every winding look the same: the device's
// clockwise (its front) is GL's clockwise.
void SetCulling(DWORD cull) {
  if (cull == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(cull == D3DCULL_CCW ? GL_BACK : GL_FRONT);
}

GLenum GlCompare(DWORD compare) {
  switch (compare) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

void SetPixelStates(const AgreementScene& s) {
  glDisable(GL_DITHER);
  SetCulling(s.cull);
  if (s.depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  if (s.alphaTest) glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GlCompare(s.alphaFunc), static_cast<GLfloat>(s.alphaRef) / 255.0f);
  if (!s.fog) return;
  // GL's fog distance defaults to |z| in eye space, the device's view-space depth.
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, s.fogStart);
  glFogf(GL_FOG_END, s.fogEnd);
  GLfloat color[4];
  SetColor(color, s.fogColor);
  glFogfv(GL_FOG_COLOR, color);
}

GLuint UploadTexture(const SceneTexture& t) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(t.texels.size() * 4);
  for (std::uint32_t c : t.texels)
    rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)});
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The device's texture rows run top-down from v = 0, as GL's run from t = 0.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  GLint filter = t.filter == TextureFilter::kPoint ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(GL_TEXTURE_2D);
  return name;
}

void DrawAll(const AgreementScene& s) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  for (const SceneDraw& draw : s.draws) {
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&s.view._11);
    glMultMatrixf(&draw.world._11);  // world first, then view, as the device's row vectors have it
    if (s.lighting) SetMaterial(draw.material, s.specular);
    const D3DVERTEX* v = draw.vertices.data();
    glVertexPointer(3, GL_FLOAT, sizeof(D3DVERTEX), &v->x);
    glNormalPointer(GL_FLOAT, sizeof(D3DVERTEX), &v->nx);
    glTexCoordPointer(2, GL_FLOAT, sizeof(D3DVERTEX), &v->tu);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(draw.vertices.size()));
  }
}

void Clear(D3DCOLOR color) {
  GLfloat c[4];
  SetColor(c, color);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClearDepth(1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<std::uint8_t> TopDownRgb(const std::vector<std::uint8_t>& rgba, int width, int height) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
      rgb.insert(rgb.end(), {p[0], p[1], p[2]});
    }
  return rgb;
}

}  // namespace

D3DMATRIX GlProjection(const D3DMATRIX& p, int width, int height) {
  D3DMATRIX m = p;
  for (int row = 0; row < 4; ++row) {
    float w = p.at(row, 3);
    m.at(row, 0) = p.at(row, 0) + w / static_cast<float>(width);
    m.at(row, 1) = p.at(row, 1) - w / static_cast<float>(height);
    m.at(row, 2) = 2 * p.at(row, 2) - w;
  }
  return m;
}

std::vector<std::uint8_t> RenderWithOsMesa(const AgreementScene& scene, int width, int height) {
  Context context(width, height);
  glViewport(0, 0, width, height);
  Clear(scene.clear);
  glMatrixMode(GL_PROJECTION);
  D3DMATRIX projection = GlProjection(scene.projection, width, height);
  glLoadMatrixf(&projection._11);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&scene.view._11);
  SetLighting(scene);
  SetPixelStates(scene);
  GLuint texture = scene.texture ? UploadTexture(*scene.texture) : 0;
  DrawAll(scene);
  glFinish();
  if (texture) glDeleteTextures(1, &texture);
  if (GLenum error = glGetError(); error != GL_NO_ERROR)
    throw std::runtime_error("GL reported error " + std::to_string(error));
  return TopDownRgb(context.Pixels(), width, height);
}

}  // namespace d3d::testing
