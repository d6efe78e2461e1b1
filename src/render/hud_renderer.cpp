/*
 * Turns HUD objects, the menu, message boxes, overlays and labels into coloured, textured quads
 * and draws them in the order they were added. The Add overloads and AddLabel work out rectangles
 * and pass them, directly or through Text and MaterialQuad, to Quad, which appends vertices and
 * groups them into batches. Draw uploads the vertices and issues one call per batch. SetWindow has
 * to come before the Adds that depend on the window, because scale and menu room are applied while
 * quads are built. Draw leaves the lists as they are, so Clear starts each new frame.
 */
#include "render/hud_renderer.h"

#include <cstddef>

#include "render/blending.h"
#include "render/shaders.h"

namespace zv {
namespace {

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

constexpr Colour kWhite{1, 1, 1, 1};
constexpr Colour kNoEnv{0, 0, 0, 0};

// The outline's width in pixels: its copies of the text lie within this
// distance of the text, in every direction.
constexpr int kOutlineWidth = 2;

// Relative luminance of a colour, as contrast ratios count it.
float Luminance(const Colour& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

// White around a dark text colour, black around a light one: whichever
// gives the greater contrast ratio against the text.
Colour OutlineColour(const Colour& text) {
  const float l = Luminance(text);
  // The two ratios are equal at a luminance of about 0.18. Pure blue, at 0.0722, gives 8.6 against
  // white and 2.4 against black, so it gets white; pure red, at 0.2126, gives 4.0 and 5.3, so it
  // gets black.
  const bool white = (1.0f + 0.05f) / (l + 0.05f) > (l + 0.05f) / 0.05f;
  // The outline takes the text's alpha, so a faded text does not keep a solid outline.
  return white ? Colour{1, 1, 1, text[3]} : Colour{0, 0, 0, text[3]};
}

}  // namespace

HudRenderer::HudRenderer(TextureCache& textures, const BitmapFont& font)
    : textures_(textures), font_(font, kFontFile), program_("hud", HudVertexShader(), HudFragmentShader()) {
  // The font is filtered linearly without mipmaps and never repeats.
  font_texture_ = TextureCache::Upload(font_.Atlas());
  // These calls act on whichever texture is bound, so they rely on Upload leaving the new one
  // bound.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // Each pointer call records the buffer bound at that moment in the vertex array. Draw may later
  // give the buffer new storage without repeating this setup, because the buffer's name stays the
  // same.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, colour)));
  glBindVertexArray(0);
  vertices_.reserve(4096);
  batches_.reserve(64);
}

// Needs the GL context to be current. The font texture is kept here, outside the cache's lookup by
// material, so it is deleted here too.
HudRenderer::~HudRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
  glDeleteTextures(1, &font_texture_);
}

// Batches index into the vertex list, so both must be emptied together. The vectors keep their
// memory for the next frame.
void HudRenderer::Clear() {
  vertices_.clear();
  batches_.clear();
}

void HudRenderer::Quad(const PixelRect& r, const UV& uv, const Colour& colour, GLuint texture, int mode,
                       Blending blending, const Colour& env) {
  // Without a texture the requested mode has nothing to sample; forcing one mode also lets all
  // untextured quads with equal blending and env colour share a batch.
  if (!texture) mode = kNoTexture;
  const auto first = static_cast<GLint>(vertices_.size());
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
  vertices_.push_back({x0, y0, uv.u0, uv.v0, colour});
  vertices_.push_back({x0, y1, uv.u0, uv.v1, colour});
  vertices_.push_back({x1, y1, uv.u1, uv.v1, colour});
  vertices_.push_back({x0, y0, uv.u0, uv.v0, colour});
  vertices_.push_back({x1, y1, uv.u1, uv.v1, colour});
  vertices_.push_back({x1, y0, uv.u1, uv.v0, colour});
  if (!batches_.empty()) {
    Batch& last = batches_.back();
    // Only the last batch may grow: joining an earlier one would draw this quad beneath things
    // added before it. A plain panel followed by two glyphs gives the batches (first 0, count 6)
    // and (first 6, count 12).
    if (last.texture == texture && last.mode == mode && last.blending == blending && last.env == env) {
      last.count += 6;
      return;
    }
  }
  batches_.push_back({texture, mode, blending, env, first, 6});
}

void HudRenderer::MaterialQuad(const PixelRect& r, const UV& uv, const MaterialRef& ref) {
  if (!ref.material) {
    Quad(r, uv, kWhite, 0, kNoTexture, Blending::Opaque, kNoEnv);
    return;
  }
  const Material& m = *ref.material;
  // Lighting is off for HUD objects: the colour is the material's diffuse.
  Quad(r, uv, m.diffuse, textures_.Texture(ref.library, m), static_cast<int>(m.mode), m.blending, m.env_colour);
}

void HudRenderer::Add(const HudSprite& sprite) {
  if (sprite.width <= 0 || sprite.height <= 0) return;
  const PixelRect r = HudSpriteRect(sprite);
  // v runs from y_tiles at the top edge to 0 at the bottom, so v grows upwards although window y
  // grows downwards.
  MaterialQuad({r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_}, {0, sprite.y_tiles, sprite.x_tiles, 0},
               sprite.material);
}

void HudRenderer::Text(std::string_view text, float x, float y, float sx, float sy, const Colour& colour) {
  const float h = static_cast<float>(font_.CharHeight()) * sy;
  // The byte is read as unsigned so that codes above 127 do not turn negative. A character without
  // a glyph is skipped and takes up no width.
  for (unsigned char c : text) {
    const Glyph* g = font_.Find(c);
    if (!g) continue;
    const float w = static_cast<float>(g->width) * sx;
    Quad({x, y, w, h}, {g->u0, g->v0, g->u1, g->v1}, colour, font_texture_, static_cast<int>(TextureMode::Modulate),
         Blending::Transparency, kNoEnv);
    x += w + static_cast<float>(font_.HSpace()) * sx;
  }
}

void HudRenderer::OutlinedText(std::string_view text, float x, float y, float scale, const Colour& colour) {
  const Colour outline = OutlineColour(colour);
  // The + 1 in the limit admits offsets such as (2, 1), where 4 + 1 = 5, while the corners, at 8,
  // stay out. That leaves 20 copies, so each glyph costs 21 quads with the text itself, which goes
  // last to lie on top. Offsets are window pixels and do not grow with the scale.
  for (int dy = -kOutlineWidth; dy <= kOutlineWidth; ++dy)
    for (int dx = -kOutlineWidth; dx <= kOutlineWidth; ++dx)
      if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= kOutlineWidth * kOutlineWidth + 1)
        Text(text, x + static_cast<float>(dx), y + static_cast<float>(dy), scale, scale, outline);
  Text(text, x, y, scale, scale, colour);
}

void HudRenderer::AddLabel(std::string_view text, float x, float y, const Colour& colour) {
  constexpr float kScale = 2, kGap = 10;  // pixels between the point and the label
  const float w = static_cast<float>(font_.TextWidth(text)) * kScale;
  const float h = static_cast<float>(font_.CharHeight()) * kScale;
  OutlinedText(text, x - w / 2, y - kGap - h, kScale, colour);
}

void HudRenderer::Add(const HudText& text) {
  // The layout is worked out at the HUD's own size; position and glyph scale are then both
  // multiplied by scale_, which keeps texts aligned with sprites.
  const PixelRect r = HudTextRect(text, font_);
  Text(text.text, r.x * scale_, r.y * scale_, text.Scale().x * scale_, text.Scale().y * scale_, text.colour);
}

void HudRenderer::SetWindow(int width, int height) {
  scale_ = HudScale(width, height);
  menu_room_ = RoomForMenu(width, height, font_);
}

void HudRenderer::Add(const GameMenu& menu) {
  // The room is already in window pixels, so scale_ must not be applied to the result. The layout
  // object is a member so that its entry list can be reused between frames.
  LayoutMenu(menu, font_, menu_room_, menu_layout_);
  if (menu.background_colour[3] > 0)
    Quad(menu_layout_.box, {0, 0, 0, 0}, menu.background_colour, 0, kNoTexture, Blending::Transparency, kNoEnv);
  // MaterialQuad paints a white rectangle when there is no material, so a menu without a title
  // picture has to skip it.
  if (menu.title.material) MaterialQuad(menu_layout_.title, {0, 1, 1, 0}, menu.title);
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const PixelRect& r = menu_layout_.entries[i];
    // A selected value that matches no index leaves every entry in the inactive colour.
    const Colour& colour = static_cast<int>(i) == menu.selected ? menu.active_colour : menu.inactive_colour;
    OutlinedText(menu.items[i], r.x, r.y, menu_layout_.text_scale, colour);
  }
}

void HudRenderer::Add(const MessageBoxLayout& box) {
  constexpr Colour kDimmed{0, 0, 0, 0.55f}, kEdge{0.75f, 0.78f, 0.85f, 1}, kPanel{0.09f, 0.1f, 0.14f, 1},
      kButton{0.2f, 0.32f, 0.6f, 1};
  constexpr float kEdgeWidth = 2;
  const auto solid = [this](const PixelRect& r, const Colour& colour) {
    Quad(r, {0, 0, 0, 0}, colour, 0, kNoTexture, Blending::Transparency, kNoEnv);
  };
  const auto framed = [&](const PixelRect& r, const Colour& fill) {
    // The frame is a larger rectangle under the fill: a 96 by 32 button gets one of 100 by 36, of
    // which a 2 pixel rim stays visible.
    solid({r.x - kEdgeWidth, r.y - kEdgeWidth, r.w + 2 * kEdgeWidth, r.h + 2 * kEdgeWidth}, kEdge);
    solid(r, fill);
  };
  // Dims only what was added earlier, so the box has to be added after everything it should cover.
  solid(box.window, kDimmed);
  framed(box.panel, kPanel);
  // Scale 1 matches the font size LayoutMessageBox measured with; another scale would push lines
  // out of the panel.
  for (const MessageBoxLine& line : box.lines) Text(line.text, line.x, line.y, 1, 1, kWhite);
  framed(box.button, kButton);
  Text(box.button_label.text, box.button_label.x, box.button_label.y, 1, 1, kWhite);
}

void HudRenderer::Add(const Overlay& overlay) {
  for (const OverlayRect& r : overlay.rects)
    Quad(r.rect, {0, 0, 0, 0}, r.colour, 0, kNoTexture, Blending::Transparency, kNoEnv);
  for (const OverlayText& t : overlay.texts) {
    if (t.outlined)
      OutlinedText(t.text, t.x, t.y, t.scale, t.colour);
    else
      Text(t.text, t.x, t.y, t.scale, t.scale, t.colour);
  }
}

void HudRenderer::Draw(int width, int height) {
  draw_calls_ = 0;
  if (vertices_.empty()) return;
  program_.Use();
  glUniform2f(program_.Uniform("uViewport"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Capacity counts vertices and at least doubles when exceeded, so a slowly growing HUD seldom
  // reallocates: from 600, a need for 700 allocates 1200.
  if (vertices_.size() > capacity_) {
    capacity_ = std::max(vertices_.size(), capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());

  // With the depth test off, later quads simply cover earlier ones. Both states are switched on
  // again at the end, whatever they were before.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  const GLint mode_at = program_.Uniform("uTexMode"), env_at = program_.Uniform("uEnvColour"),
              ref_at = program_.Uniform("uAlphaRef");
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glUniform1i(mode_at, b.mode);
    glUniform4fv(env_at, 1, b.env.data());
    glUniform1f(ref_at, ApplyBlending(b.blending));
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++draw_calls_;
  }
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace zv
