// The HUD pass: sprites, texts and the game menu in window pixels, drawn
// over the 3D scene without depth test, in scene order. Quads go into one
// vertex buffer per frame; neighbours with the same texture and blending
// share a draw call.
#pragma once

#include <epoxy/gl.h>

#include <string_view>
#include <vector>

#include "core/scene_objects.h"
#include "render/font_atlas.h"
#include "render/gl_program.h"
#include "render/hud_layout.h"
#include "render/message_box.h"
#include "render/overlay.h"
#include "render/texture_cache.h"

namespace zv {

class HudRenderer {
 public:
  HudRenderer(TextureCache& textures, const BitmapFont& font);
  ~HudRenderer();
  HudRenderer(const HudRenderer&) = delete;
  HudRenderer& operator=(const HudRenderer&) = delete;

  const FontAtlas& Font() const { return font_; }

  void Clear();
  // The window drawn into: HUD sprites and texts are drawn at HudScale
  // about its top-left corner, the menu fits the room the HUD leaves.
  void SetWindow(int width, int height);
  void Add(const HudSprite& sprite);
  void Add(const HudText& text);
  void Add(const GameMenu& menu);
  // A message box over everything else, the window dimmed around it.
  void Add(const MessageBoxLayout& box);
  // An overlay's rectangles, then its texts.
  void Add(const Overlay& overlay);
  // A short label centred above the window point (x, y), at twice the
  // font's size in an outline, whatever the HUD's scale.
  void AddLabel(std::string_view text, float x, float y, const Colour& colour);
  void Draw(int width, int height);
  int DrawCalls() const { return draw_calls_; }

 private:
  struct Vertex {
    float x, y, u, v;
    Colour colour;
  };
  struct Batch {
    GLuint texture;
    int mode;
    Blending blending;
    Colour env;
    GLint first;
    GLsizei count;
  };
  struct UV {
    float u0, v0, u1, v1;  // left, top, right, bottom
  };
  void Quad(const PixelRect& r, const UV& uv, const Colour& colour, GLuint texture, int mode, Blending blending,
            const Colour& env);
  void MaterialQuad(const PixelRect& r, const UV& uv, const MaterialRef& ref);
  void Text(std::string_view text, float x, float y, float sx, float sy, const Colour& colour);
  // Text in a contrasting outline, readable on any background (the menu's
  // entries, the labels).
  void OutlinedText(std::string_view text, float x, float y, float scale, const Colour& colour);

  TextureCache& textures_;
  FontAtlas font_;
  GLuint font_texture_ = 0;
  GlProgram program_;
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  MenuLayout menu_layout_;
  int draw_calls_ = 0;
  float scale_ = 1;
  MenuRoom menu_room_;
};

}  // namespace zv
