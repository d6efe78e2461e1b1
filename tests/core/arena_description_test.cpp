/*
 * Tests the arena's text description in two stages: ReadDescription splits the text into
 * declarations with line, depth and settings, and BuildArena makes objects, materials, sounds and
 * timers from them. Good input is checked by its results, bad input by the DescriptionError it
 * must raise. BuildArena gets its samples from TinyWav, so no real sound file is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "arena/arena.h"
#include "arena/description_reader.h"

namespace zv {
namespace {

TEST(DescriptionReader, ReadsNamesKindsSettingsAndNesting) {
  const auto decls = ReadDescription(
      "# comment\n"
      "\n"
      "World dummy\n"
      ". . cam dummy position=0,0,1 text=\"a \\\"quoted\\\" b\" material=GLMatLib2:\"ЗВЕЗДЫ1\"\n"
      "sample \"uderzenie w metal 2.wav\"\n");
  ASSERT_EQ(decls.size(), 3u);
  EXPECT_EQ(decls[0].line, 3);
  // Two leading dots make depth 2, though the object before it has depth 0: the reader accepts the
  // jump and leaves refusing it to BuildArena.
  EXPECT_EQ(decls[1].depth, 2);
  EXPECT_EQ(decls[1].first, "cam");
  EXPECT_EQ(decls[1].second, "dummy");
  ASSERT_EQ(decls[1].settings.size(), 3u);
  EXPECT_EQ(decls[1].settings[1].second, "a \"quoted\" b");
  // Quotes may start in the middle of a value; they are removed and the library prefix stays.
  EXPECT_EQ(decls[1].settings[2].second, "GLMatLib2:ЗВЕЗДЫ1");
  EXPECT_EQ(decls[2].second, "uderzenie w metal 2.wav");
}

TEST(DescriptionReader, LinesEndAtNewlineCarriageReturnOrBoth) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const std::string text = std::string("a dummy") + end + end + "b dummy x=1" + end + "c dummy";
    const auto decls = ReadDescription(text);
    ASSERT_EQ(decls.size(), 3u);
    EXPECT_EQ(decls[1].line, 3);
    // A carriage return left on the value would show here.
    EXPECT_EQ(decls[1].settings.at(0).second, "1");
    EXPECT_EQ(decls[2].line, 4);
  }
}

TEST(DescriptionReader, RejectsMalformedLines) {
  // In turn: an unclosed quote, a word that is no setting, a setting without a name, and a
  // backslash before a letter n, an escape the reader does not take.
  for (const char* bad : {"x dummy text=\"open", "x dummy a=1 junk", "x dummy =1", "x dummy t=\"\\n\""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ReadDescription(bad), DescriptionError);
  }
}

// A sample lookup that answers with a minimal valid WAV for every name.
std::span<const unsigned char> TinyWav(std::string_view) {
  // Static, because the returned span only points at the bytes. They hold two silent samples at
  // 44100 Hz, and the RIFF size of 40 is the 48 bytes less the first 8.
  static const unsigned char wav[] = {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                                      16,  0,   0,   0,   1,  0, 1, 0, 0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0,
                                      2,   0,   16,  0,   'd', 'a', 't', 'a', 4, 0, 0, 0, 0, 0, 0, 0};
  return wav;
}

TEST(Arena, TheCarriedDescriptionBuildsTheWholeArena) {
  const auto arena = BuildArena(ArenaDescription(), TinyWav);
  // Top-level objects, first to last.
  const char* top[] = {"Light01", "World", "Storage", "DCMain", "HUD1", "Hud2", "GLGameMenu1", "WinText"};
  // Stops before the loop asks for children that are not there.
  ASSERT_EQ(arena->scene->Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(arena->scene->Child(i)->Name(), top[i]);

  const auto& net = arena->Get<PlaneNode>("net");
  EXPECT_EQ(net.x_tiles, 99);
  EXPECT_EQ(net.material.material->name, "NET");
  EXPECT_FLOAT_EQ(net.Up().z, -1);
  EXPECT_FALSE(arena->Get<PlaneNode>("Zvezdi2").visible);
  // Compares addresses: the camera must aim at the very object in the arena, not at an equal one.
  EXPECT_EQ(arena->Get<CameraNode>("GLCamera1").target, &arena->Get<DummyCube>("cam"));
  EXPECT_EQ(arena->Get<HudSprite>("Fuels1").Parent()->Name(), "Life1");

  const auto& menu = arena->Get<GameMenu>("GLGameMenu1");
  ASSERT_EQ(menu.items.size(), 6u);
  EXPECT_EQ(menu.items[4], "Go to \"kavi;)\"");
  EXPECT_EQ(menu.selected, 1);
  EXPECT_TRUE(menu.visible);

  EXPECT_EQ(arena->Get<HudText>("Time_z").text, "time- 300");
  EXPECT_EQ(arena->Get<HudText>("WinText").text, "Zorvane");
  EXPECT_EQ(arena->window.caption, "Zorvane(от kavi)");
  EXPECT_EQ(arena->Library("GLMatLib2").Materials().size(), 10u);
  EXPECT_EQ(arena->Library("GLMatForHud").Materials().size(), 5u);
  EXPECT_EQ(arena->sounds->Samples().size(), 9u);
  ASSERT_EQ(arena->timers.size(), 4u);
  EXPECT_EQ(arena->timers[2].interval_ms, 100000);
}

TEST(Arena, ReportsTheLineOfWhatItCannotBuild) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"scene S\nX spaceship\n", "line 2: unknown object kind spaceship"},
      {"scene S\nX dummy\n. . . Y dummy\n", "line 3: object nested too deep"},
      {"library L\nmaterial \"m\" blending=glow\n", "line 2: unknown value glow for blending"},
      {"scene S\nX dummy position=1,2\n", "line 2: position needs 3 numbers"},
      {"scene S\nX hud_sprite material=Nope:\"m\"\n", "line 2: no material library Nope"},
      {"scene S\nC camera target=nowhere\n", "line 2: no object nowhere to aim at"},
      {"sample \"a.wav\"\n", "line 1: sample outside a sound library"},
      {"scene S\nX dummy colour=1,1,1,1\n", "line 2: unknown setting colour"},
  };
  // Each text has one fault, and the message must name its line. Searching for the message inside
  // what() allows further text around it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      BuildArena(c.text, TinyWav);
      ADD_FAILURE() << "no error";
    } catch (const DescriptionError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zv
