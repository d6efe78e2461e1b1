// Builds the scene, libraries and settings of the arena from its description.
#include <array>
#include <charconv>
#include <cstdlib>

#include "arena/arena.h"
#include "arena/description_reader.h"

namespace zv {
namespace {

// Reads the settings of one declaration; every setting must be used.
class Settings {
 public:
  // Keeps a reference to the declaration, which must outlive this object. No setting counts as
  // used until one of the readers below asks for it.
  explicit Settings(const Declaration& d) : d_(d), used_(d.settings.size(), false) {}

  bool Has(std::string_view key) const {
    for (const auto& [k, v] : d_.settings)
      if (k == key) return true;
    return false;
  }
  // Marks only the first setting with this key, so a key given twice leaves its second copy unused
  // and Finish rejects the declaration. The returned pointer refers into the declaration; null
  // means the key is absent.
  const std::string* Find(std::string_view key) {
    for (size_t i = 0; i < d_.settings.size(); ++i)
      if (d_.settings[i].first == key) {
        used_[i] = true;
        return &d_.settings[i].second;
      }
    return nullptr;
  }
  // For keys that may repeat, such as the menu's "item": marks every match as used and keeps the
  // order of the description.
  std::vector<std::string> All(std::string_view key) {
    std::vector<std::string> out;
    for (size_t i = 0; i < d_.settings.size(); ++i)
      if (d_.settings[i].first == key) {
        used_[i] = true;
        out.push_back(d_.settings[i].second);
      }
    return out;
  }
  std::string Text(std::string_view key, std::string fallback = {}) {
    const std::string* v = Find(key);
    return v ? *v : fallback;
  }
  float Number(std::string_view key, float fallback) {
    const std::string* v = Find(key);
    return v ? ParseNumber(*v) : fallback;
  }
  // A whole number of at most a million in size (pixels, counts,
  // milliseconds).
  int Whole(std::string_view key, int fallback) {
    const std::string* v = Find(key);
    return v ? ToWhole(ParseNumber(*v), *this) : fallback;
  }
  // The range test comes first because converting a float outside the range of int is undefined;
  // written as a negation, it also catches NaN. Up to a million a float holds whole numbers
  // exactly, so the round trip through int detects fractions: 2.5 becomes 2 and is refused, while
  // "1e3" passes as 1000. The Settings argument serves only to put the line into the error.
  static int ToWhole(float value, const Settings& s) {
    if (!(value >= -1e6f && value <= 1e6f) || value != static_cast<float>(static_cast<int>(value)))
      throw s.Fail("expected a whole number of at most a million, not " + std::to_string(value));
    return static_cast<int>(value);
  }
  // Only the exact words true and false are accepted; "True" or "1" stops the build instead of
  // silently taking the fallback.
  bool Flag(std::string_view key, bool fallback) {
    const std::string* v = Find(key);
    if (!v) return fallback;
    if (*v == "true") return true;
    if (*v == "false") return false;
    throw Fail("expected true or false for " + std::string(key));
  }
  // An empty result means the key is absent, and callers test for that to keep their defaults. A
  // key that is present gives exactly `count` numbers or throws, so callers may index the result
  // without a further check.
  std::vector<float> Numbers(std::string_view key, size_t count) {
    const std::string* v = Find(key);
    if (!v) return {};
    std::vector<float> out;
    for (const std::string& part : Split(*v, ',')) out.push_back(ParseNumber(part));
    if (out.size() != count) throw Fail(std::string(key) + " needs " + std::to_string(count) + " numbers");
    return out;
  }
  Colour ColourOf(std::string_view key, Colour fallback) {
    const auto n = Numbers(key, 4);
    return n.empty() ? fallback : Colour{n[0], n[1], n[2], n[3]};
  }
  // Turns a misspelt key, or one that does not belong to this kind of declaration, into an error
  // instead of ignoring it. It must run after the handler has read everything it accepts.
  void Finish() const {
    for (size_t i = 0; i < used_.size(); ++i)
      if (!used_[i]) throw Fail("unknown setting " + d_.settings[i].first);
  }
  // Returns the error rather than throwing it, so each call site carries its own visible throw and
  // the compiler knows that the path ends there.
  DescriptionError Fail(const std::string& what) const { return DescriptionError(d_.line, what); }

  // Keeps empty parts and does not trim: "1,,2" gives three parts, and "1, 2" gives "1" and " 2".
  // The result has at least one part, even for an empty input.
  static std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
      const size_t end = s.find(sep, start);
      out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) return out;
      start = end + 1;
    }
  }

 private:
  // The whole text must be consumed, so "12px" is refused. from_chars skips no leading blanks, so
  // a number list must be written without spaces after its commas.
  float ParseNumber(const std::string& s) const {
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) throw Fail("not a number: " + s);
    return value;
  }

  const Declaration& d_;
  std::vector<bool> used_;
};

// A table of the names a setting may take and the values they stand for.
template <class E, size_t N>
using NameTable = std::array<std::pair<std::string_view, E>, N>;

// The result points into the table, so the table must outlive it; the constants below last for the
// whole program. Null means that the name is not in the table.
template <class E, size_t N>
const E* Lookup(const NameTable<E, N>& names, std::string_view name) {
  for (const auto& [n, value] : names)
    if (n == name) return &value;
  return nullptr;
}

// Falls back only when the key is absent. A value that is present but missing from the table is an
// error carrying the line of the declaration.
template <class E, size_t N>
E Enum(Settings& s, std::string_view key, const NameTable<E, N>& names, E fallback) {
  const std::string* v = s.Find(key);
  if (!v) return fallback;
  const E* found = Lookup(names, *v);
  if (!found) throw s.Fail("unknown value " + *v + " for " + std::string(key));
  return *found;
}

// In this and the next tables the stated size must match the number of rows: too small does not
// compile, but too large does and leaves blank rows at the end.
constexpr NameTable<Blending, 4> kBlending{{{"opaque", Blending::Opaque},
                                            {"transparency", Blending::Transparency},
                                            {"additive", Blending::Additive},
                                            {"alpha_test", Blending::AlphaTest50}}};
constexpr NameTable<AlphaRule, 6> kAlpha{{{"opaque", AlphaRule::Opaque},
                                          {"as_stored", AlphaRule::AsStored},
                                          {"intensity", AlphaRule::Intensity},
                                          {"sqrt_intensity", AlphaRule::SqrtIntensity},
                                          {"black_transparent", AlphaRule::BlackTransparent},
                                          {"top_left_transparent", AlphaRule::TopLeftTransparent}}};
constexpr NameTable<TextureMode, 4> kMode{{{"decal", TextureMode::Decal},
                                           {"modulate", TextureMode::Modulate},
                                           {"blend", TextureMode::Blend},
                                           {"replace", TextureMode::Replace}}};
constexpr NameTable<TextLayout, 3> kLayout{
    {{"top", TextLayout::Top}, {"center", TextLayout::Center}, {"bottom", TextLayout::Bottom}}};

// Fills an existing arena in one pass over the declarations, then resolves names that may refer
// forward. Order matters in the first pass: a material joins the latest library, a sample needs
// its sound library, and an object hangs below the nearest shallower one before it.
class Builder {
 public:
  Builder(Arena& arena, const AssetLookup& assets) : a_(arena), assets_(assets) {}

  void Build(const std::vector<Declaration>& decls) {
    for (const Declaration& d : decls) {
      Settings s(d);
      if (d.depth > 0 && !in_scene_) throw s.Fail("nested object outside the scene");
      // Keywords are tested before objects, so a scene object cannot be named "timer" or "panel",
      // for example. In a line that declares an object, the first word is its name and the second
      // its kind.
      if (d.first == "window") Window(d, s);
      else if (d.first == "viewer") Viewer(d, s);
      else if (d.first == "panel") Panel(d, s);
      else if (d.first == "library") Library(d, s);
      else if (d.first == "material") MaterialDecl(d, s);
      else if (d.first == "sounds") Sounds(d, s);
      else if (d.first == "sample") SampleDecl(d, s);
      else if (d.first == "sound_manager") SoundManager(d, s);
      else if (d.first == "font") Font(d, s);
      else if (d.first == "scene") Scene(d, s);
      else if (d.first == "frame_driver") FrameDriverDecl(d, s);
      else if (d.first == "timer") Timer(d, s);
      else if (d.first == "navigation") Navigation(d, s);
      else if (in_scene_) Object(d, s);
      else throw s.Fail("unknown declaration " + d.first);
      // A handler therefore has to read every setting it permits, even one whose value it has no
      // use for.
      s.Finish();
    }
    // References between objects are bound once everything exists.
    for (auto& [camera, target, line] : camera_targets_) {
      // Waiting until now lets a camera aim at an object declared after it. The stored line number
      // lets the error still point at the camera's own declaration.
      camera->target = a_.FindNode(target);
      if (!camera->target) throw DescriptionError(line, "no object " + target + " to aim at");
    }
    // These names stay plain text in the settings. Only their existence is checked here, not their
    // kind; Arena::Get checks the kind when an object is fetched.
    for (const auto& [name, line] : required_nodes_)
      if (!a_.FindNode(name)) throw DescriptionError(line, "no object " + name);
  }

 private:
  void Window(const Declaration& d, Settings& s) {
    a_.window.name = d.second;
    a_.window.caption = s.Text("caption");
    a_.window.icon = s.Text("icon");
    a_.window.width = s.Whole("width", 0);
    a_.window.height = s.Whole("height", 0);
  }
  void Viewer(const Declaration& d, Settings& s) {
    a_.viewer.camera = s.Text("camera");
    // The viewer may be declared before the scene, so the camera's name is queued for the check at
    // the end of Build.
    required_nodes_.emplace_back(a_.viewer.camera, d.line);
    // Passing the current value as the fallback keeps the default from ViewerSettings when the key
    // is absent; without fog_start, for example, it stays 10.
    a_.viewer.background = s.ColourOf("background", a_.viewer.background);
    a_.viewer.fog_start = s.Number("fog_start", a_.viewer.fog_start);
    a_.viewer.fog_end = s.Number("fog_end", a_.viewer.fog_end);
    a_.viewer.fog_colour = s.ColourOf("fog_colour", a_.viewer.fog_colour);
    a_.viewer.ambient = s.ColourOf("ambient", a_.viewer.ambient);
  }
  void Panel(const Declaration& d, Settings& s) {
    a_.panel.name = d.second;
    a_.panel.left = s.Whole("left", 0);
    a_.panel.top = s.Whole("top", 0);
    a_.panel.width = s.Whole("width", 0);
    a_.panel.height = s.Whole("height", 0);
    a_.panel.caption = s.Text("caption");
    a_.panel.visible = s.Flag("visible", true);
  }
  void Library(const Declaration& d, Settings& s) {
    if (d.second.empty()) throw s.Fail("library without a name");
    a_.libraries.push_back(std::make_unique<MaterialLibrary>(d.second));
    a_.libraries.back()->texture_folder = s.Text("texture_folder");
  }
  void MaterialDecl(const Declaration& d, Settings& s) {
    // The description has no closing mark for a library: materials go into the last one declared,
    // so at least one must exist by now.
    if (a_.libraries.empty()) throw s.Fail("material outside a library");
    Material m;
    m.name = d.second;
    ReadMaterial(m, s);
    a_.libraries.back()->Add(std::move(m));
  }
  // Most members serve as their own fallback, so the defaults of Material hold for absent keys.
  // The two picture names become empty and bump_shader false instead.
  static void ReadMaterial(Material& m, Settings& s) {
    m.blending = Enum(s, "blending", kBlending, m.blending);
    m.picture = s.Text("picture");
    m.alpha = Enum(s, "alpha", kAlpha, m.alpha);
    m.mode = Enum(s, "mode", kMode, m.mode);
    m.ambient = s.ColourOf("ambient", m.ambient);
    m.diffuse = s.ColourOf("diffuse", m.diffuse);
    m.emission = s.ColourOf("emission", m.emission);
    m.specular = s.ColourOf("specular", m.specular);
    m.back_ambient = s.ColourOf("back_ambient", m.back_ambient);
    m.env_colour = s.ColourOf("env_colour", m.env_colour);
    m.shininess = s.Number("shininess", m.shininess);
    m.brightness = s.Number("brightness", m.brightness);
    m.gamma = s.Number("gamma", m.gamma);
    m.texture_scale = s.Number("texture_scale", m.texture_scale);
    m.normal_map_scale = s.Number("normal_map_scale", m.normal_map_scale);
    m.second_texture = s.Text("second_texture");
    m.bump_shader = s.Flag("bump_shader", false);
  }
  void Sounds(const Declaration& d, Settings&) { a_.sounds = std::make_unique<SoundLibrary>(d.second); }
  void SampleDecl(const Declaration& d, Settings& s) {
    if (!a_.sounds) throw s.Fail("sample outside a sound library");
    // The declared name is both the key for the carried data and the name under which the library
    // files the sample, which StartContactSound later looks up.
    const auto wav = assets_(d.second);
    if (wav.empty()) throw s.Fail("no sample " + d.second + " is carried");
    try {
      a_.sounds->Add(d.second, wav);
    } catch (const std::runtime_error& e) {
      // The library's own error knows nothing of the description, so it is rethrown with the
      // sample's name and line.
      throw s.Fail(d.second + ": " + e.what());
    }
  }
  void SoundManager(const Declaration& d, Settings& s) {
    a_.sound_manager.name = d.second;
    a_.sound_manager.channels = s.Whole("channels", 32);
    a_.sound_manager.listener = s.Text("listener");
    required_nodes_.emplace_back(a_.sound_manager.listener, d.line);
    a_.sound_manager.volume = s.Number("volume", 1);
    a_.sound_manager.rolloff = s.Number("rolloff", 1);
    a_.sound_manager.distance_factor = s.Number("distance_factor", 1);
    a_.sound_manager.doppler = s.Number("doppler", 1);
  }
  // Text objects and menus point at this one font inside the arena rather than copying it, so the
  // font may be declared before or after them.
  void Font(const Declaration&, Settings& s) {
    a_.font.font_name = s.Text("face");
    a_.font.char_height = s.Whole("char_height", 16);
    a_.font.first_char = s.Whole("first_char", 32);
    a_.font.last_char = s.Whole("last_char", 125);
    a_.font.h_space = s.Whole("h_space", 1);
    a_.font.v_space = s.Whole("v_space", 1);
  }
  void Scene(const Declaration&, Settings&) {
    in_scene_ = true;
    // The scene root is the bottom of the stack and the parent of every object at depth 0.
    stack_.assign(1, a_.scene.get());
  }
  void FrameDriverDecl(const Declaration& d, Settings& s) {
    // Ends the scene: from here on a line that is no keyword is reported as an unknown declaration
    // instead of being read as an object.
    in_scene_ = false;
    a_.frame_driver.name = d.second;
    // Read only to mark the key as used; otherwise Finish would refuse it. The value is dropped,
    // since the arena holds a single scene.
    s.Text("scene");
    a_.frame_driver.enabled = s.Flag("enabled", true);
  }
  void Timer(const Declaration& d, Settings& s) {
    in_scene_ = false;
    TimerSettings t;
    t.name = d.second;
    t.interval_ms = s.Whole("interval", 1000);
    // Whole already limits the interval to a million milliseconds, or 1000 seconds; zero and
    // negative values are refused here.
    if (t.interval_ms <= 0) throw s.Fail("a timer interval must be positive");
    t.enabled = s.Flag("enabled", true);
    t.on_timer = s.Text("on_timer");
    a_.timers.push_back(std::move(t));
  }
  void Navigation(const Declaration&, Settings& s) {
    in_scene_ = false;
    a_.caption_format = s.Text("caption_format");
  }

  // Creates one object below its parent, reads the settings of its kind, then those common to all
  // kinds. Anything that fails throws, which abandons the whole build.
  void Object(const Declaration& d, Settings& s) {
    // An object may go at most one level below the previous one. After an object at depth 0 the
    // stack holds two entries, so depth 1 passes (2 > 2 is false) and depth 2 fails (3 > 2).
    if (d.depth + 1 > static_cast<int>(stack_.size())) throw s.Fail("object nested too deep");
    // Cuts the stack back so that its top is the parent. After objects at depths 0 and 1 it holds
    // three entries; another at depth 1 cuts it to two, leaving the object at depth 0 on top.
    stack_.resize(static_cast<size_t>(d.depth) + 1);
    // Objects are found by name throughout the tree, so names must be unique in the whole scene
    // and not just among siblings. The root's own name is taken too.
    if (a_.FindNode(d.first)) throw s.Fail("a second object named " + d.first);
    Node& parent = *stack_.back();
    Node* node = nullptr;
    if (d.second == "dummy") {
      auto* n = parent.AddNewChild<DummyCube>(d.first);
      n->cube_size = s.Number("cube_size", 1);
      node = n;
    } else if (d.second == "light") {
      auto* n = parent.AddNewChild<LightNode>(d.first);
      n->ambient = s.ColourOf("ambient", n->ambient);
      n->diffuse = s.ColourOf("diffuse", n->diffuse);
      n->specular = s.ColourOf("specular", n->specular);
      n->spot_cutoff = s.Number("spot_cutoff", 180);
      const auto att = s.Numbers("attenuation", 3);
      if (!att.empty()) {
        n->constant_attenuation = att[0];
        n->linear_attenuation = att[1];
        n->quadratic_attenuation = att[2];
      }
      node = n;
    } else if (d.second == "camera") {
      auto* n = parent.AddNewChild<CameraNode>(d.first);
      n->focal_length = s.Number("focal_length", 50);
      n->depth_of_view = s.Number("depth_of_view", 100);
      // Only noted here; Build sets the pointer once all objects exist.
      if (const std::string* t = s.Find("target")) camera_targets_.push_back({n, *t, d.line});
      node = n;
    } else if (d.second == "plane") {
      auto* n = parent.AddNewChild<PlaneNode>(d.first);
      n->width = s.Number("width", 1);
      n->height = s.Number("height", 1);
      if (const auto t = s.Numbers("tiles", 2); !t.empty()) {
        n->x_tiles = t[0];
        n->y_tiles = t[1];
      }
      n->depth_write = s.Flag("depth_write", true);
      AssignMaterial(n->material, s, "material");
      // A plane can refer to a shared library material, carry a material of its own, or have both
      // settings.
      if (const std::string* own = s.Find("own_material")) n->own_material = OwnMaterial(*own, s);
      node = n;
    } else if (d.second == "hud_sprite") {
      auto* n = parent.AddNewChild<HudSprite>(d.first);
      n->width = s.Number("width", 16);
      n->height = s.Number("height", 16);
      if (const auto t = s.Numbers("tiles", 2); !t.empty()) {
        n->x_tiles = t[0];
        n->y_tiles = t[1];
      }
      AssignMaterial(n->material, s, "material");
      node = n;
    } else if (d.second == "hud_text") {
      auto* n = parent.AddNewChild<HudText>(d.first);
      n->text = s.Text("text");
      n->layout = Enum(s, "layout", kLayout, n->layout);
      n->colour = s.ColourOf("colour", n->colour);
      // The arena has one font, so the presence of the key is what counts and its value is not
      // examined.
      if (s.Find("font")) n->font = &a_.font;
      node = n;
    } else if (d.second == "game_menu") {
      auto* n = parent.AddNewChild<GameMenu>(d.first);
      if (s.Find("font")) n->font = &a_.font;
      AssignMaterial(n->title, s, "title");
      if (const auto t = s.Numbers("title_size", 2); !t.empty()) {
        n->title_width = t[0];
        n->title_height = t[1];
      }
      if (const auto m = s.Numbers("margins", 2); !m.empty()) {
        // Numbers yields floats, so the margins go through the same whole-number check as single
        // settings: "10,2.5" is refused.
        n->margin_horz = Settings::ToWhole(m[0], s);
        n->margin_vert = Settings::ToWhole(m[1], s);
      }
      n->spacing = s.Whole("spacing", 0);
      n->inactive_colour = s.ColourOf("inactive", n->inactive_colour);
      n->active_colour = s.ColourOf("active", n->active_colour);
      n->disabled_colour = s.ColourOf("disabled", n->disabled_colour);
      n->background_colour = s.ColourOf("background", n->background_colour);
      // The order of the items fixes their numbers, and Timer1Timer acts on those numbers: the
      // first item is entry 0, which closes the menu, and the sixth is entry 5, which exits.
      // Reordering items in the description means changing that switch as well.
      n->items = s.All("item");
      n->selected = s.Whole("selected", 0);
      node = n;
    } else {
      throw s.Fail("unknown object kind " + d.second);
    }
    ReadCommon(*node, s);
    // Makes this object the parent of a following one that is a level deeper.
    stack_.push_back(node);
  }

  // HUD objects and the menu take two position numbers and get z = 0, so "400,300" becomes (400,
  // 300, 0); other kinds need three. Absent keys leave position, direction, up and scale as the
  // node was created, while visible is set in every case.
  static void ReadCommon(Node& n, Settings& s) {
    if (const auto p = s.Numbers("position", n.Kind() == NodeKind::HudSprite || n.Kind() == NodeKind::HudText ||
                                                      n.Kind() == NodeKind::GameMenu
                                                  ? 2
                                                  : 3);
        !p.empty())
      n.SetPosition(p[0], p[1], p.size() > 2 ? p[2] : 0.0f);
    if (const auto v = s.Numbers("direction", 3); !v.empty()) n.SetDirection({v[0], v[1], v[2], 0});
    if (const auto v = s.Numbers("up", 3); !v.empty()) n.SetUp({v[0], v[1], v[2], 0});
    if (const auto v = s.Numbers("scale", 3); !v.empty()) n.SetScale(v[0], v[1], v[2]);
    n.visible = s.Flag("visible", true);
  }

  // Resolved at once, unlike camera targets, so the library and its material must be declared
  // before the object. The text is split at the first colon: "A:b:c" means material "b:c" in
  // library "A". An absent key leaves the reference unchanged.
  void AssignMaterial(MaterialRef& ref, Settings& s, std::string_view key) {
    const std::string* v = s.Find(key);
    if (!v) return;
    const size_t colon = v->find(':');
    if (colon == std::string::npos) throw s.Fail(std::string(key) + " must be LIBRARY:MATERIAL");
    const std::string lib = v->substr(0, colon), name = v->substr(colon + 1);
    MaterialLibrary* library = FindLibrary(lib);
    if (!library) throw s.Fail("no material library " + lib);
    ref.Assign(*library, name);
    if (!ref.material) throw s.Fail("no material " + name + " in " + lib);
  }

  // Reads five fields by position, with no defaults, for example
  // "additive,glow,as_stored,replace,texture_on". Each object gets a separate Material, so
  // changing it does not affect other objects.
  static std::unique_ptr<Material> OwnMaterial(const std::string& value, Settings& s) {
    const auto parts = Settings::Split(value, ',');
    if (parts.size() != 5) throw s.Fail("own_material needs blending,picture,alpha,mode,texture_on|texture_off");
    auto m = std::make_unique<Material>();
    m->name = "own";
    // A generic lambda, because the three tables differ in both value type and size.
    auto pick = [&](const auto& names, const std::string& v) {
      const auto* found = Lookup(names, v);
      if (!found) throw s.Fail("unknown value " + v + " in own_material");
      return *found;
    };
    m->blending = pick(kBlending, parts[0]);
    m->picture = parts[1];
    m->alpha = pick(kAlpha, parts[2]);
    m->mode = pick(kMode, parts[3]);
    if (parts[4] != "texture_on" && parts[4] != "texture_off") throw s.Fail("own_material ends with texture_on|off");
    m->texture_enabled = parts[4] == "texture_on";
    return m;
  }

  // Returns null instead of throwing, as Arena::Library does, so that the caller can report the
  // line of the description.
  MaterialLibrary* FindLibrary(std::string_view name) const {
    for (const auto& l : a_.libraries)
      if (l->Name() == name) return l.get();
    return nullptr;
  }

  struct CameraTarget {
    CameraNode* camera;
    std::string target;
    int line;
  };

  Arena& a_;
  const AssetLookup& assets_;
  bool in_scene_ = false;
  // Entry 0 is the scene root and entry k the most recent object at depth k - 1, along the path to
  // the last object built.
  std::vector<Node*> stack_;
  std::vector<CameraTarget> camera_targets_;
  std::vector<std::pair<std::string, int>> required_nodes_;
};

}  // namespace

// Returns null when nothing matches. The root itself is searched too. Children are taken from the
// back of the list, so later siblings come first; with unique names this order does not affect the
// result.
Node* Arena::FindNode(std::string_view name) const {
  // Depth-first search from the scene root.
  std::vector<Node*> todo{scene.get()};
  while (!todo.empty()) {
    Node* n = todo.back();
    todo.pop_back();
    if (n->Name() == name) return n;
    for (int i = 0; i < n->Count(); ++i) todo.push_back(n->Child(i));
  }
  return nullptr;
}

// For callers that cannot go on without the library: a missing one throws rather than giving null.
MaterialLibrary& Arena::Library(std::string_view name) const {
  for (const auto& l : libraries)
    if (l->Name() == name) return *l;
  throw std::runtime_error("arena has no material library " + std::string(name));
}

// If reading or building throws, the unique_ptr releases the half-built arena and the caller gets
// only the exception. The arena stays at one heap address, so the font pointers set during the
// build remain valid after the return.
std::unique_ptr<Arena> BuildArena(std::string_view description, const AssetLookup& assets) {
  auto arena = std::make_unique<Arena>();
  Builder(*arena, assets).Build(ReadDescription(description));
  return arena;
}

}  // namespace zv
