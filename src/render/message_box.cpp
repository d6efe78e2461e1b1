/*
 * Lays out a modal box with wrapped text and one button, centred in the window. LayoutMessageBox
 * wraps the text with WrapText, splits it into lines, cuts those the height cannot hold and
 * derives panel, text and button positions from what remains. All sizes come from the font at its
 * own scale, so the result is in window pixels and has to be drawn unscaled.
 */
#include "render/message_box.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

constexpr float kMargin = 16;     // least room between the window's edge and the panel
constexpr float kPadding = 20;    // between the panel's edge and what it holds
constexpr float kLineGap = 4;     // between two lines of text
constexpr float kButtonGap = 16;  // between the text and the button
constexpr float kButtonWidth = 96;
constexpr float kButtonPadding = 8;  // above and below the button's label
constexpr std::string_view kButtonText = "OK";
constexpr std::string_view kMore = "...";

// Returns at least one line, an empty one for empty text, which lets the caller use back() and
// count lines without a check.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

std::string WrapText(std::string_view text, float width,
                     const std::function<float(std::string_view)>& measure) {
  std::string out;
  size_t line_start = 0;  // where the line being written starts in `out`
  const auto new_line = [&] {
    out += '\n';
    line_start = out.size();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      new_line();
      ++i;
      continue;
    }
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view word = text.substr(i, end - i);
    // With room for four characters, "abcdefghij" becomes "abcd", "efgh" and "ij". The cut starts
    // at 1, so the loop advances even if a single character is too wide.
    while (!word.empty() && measure(word) > width) {  // a word wider than a line
      if (out.size() > line_start) new_line();
      size_t cut = 1;
      while (cut < word.size() && measure(word.substr(0, cut + 1)) <= width) ++cut;
      out.append(word.substr(0, cut));
      new_line();
      word.remove_prefix(cut);
    }
    if (out.size() > line_start) {
      // The joined line is measured as a whole, so the space and the gaps between characters count
      // too.
      const std::string longer = out.substr(line_start) + ' ' + std::string(word);
      if (measure(longer) > width)
        new_line();
      else
        out += ' ';
    }
    out += word;
    // Skips one space but leaves a newline for the next round. Further spaces come through as
    // empty words: kept inside a line, dropped at its start.
    i = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

MessageBoxLayout LayoutMessageBox(std::string_view text, const FontAtlas& font, int width, int height) {
  const auto measure = [&font](std::string_view s) { return static_cast<float>(font.TextWidth(s)); };
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float char_height = static_cast<float>(font.CharHeight());
  const float line_height = char_height + kLineGap;
  const float button_height = char_height + 2 * kButtonPadding;

  const float text_width = std::max(1.0f, std::min(kMessageBoxTextWidth, w - 2 * (kMargin + kPadding)));
  std::vector<std::string> lines = SplitLines(WrapText(text, text_width, measure));
  // As many lines as the window's height leaves room for, at least one.
  const float room = h - 2 * (kMargin + kPadding) - kButtonGap - button_height + kLineGap;
  // With a character height of 16 and a window height of 200, room is 200 - 72 - 16 - 32 + 4 = 84,
  // and 84 / 20 gives 4 lines. The extra gap is added because n lines have only n - 1 gaps. The
  // minimum of 1 also keeps a negative value out of the unsigned cast.
  const auto fit = static_cast<size_t>(std::max(1.0f, std::floor(room / line_height)));
  if (lines.size() > fit) {
    lines.resize(fit);
    std::string& last = lines.back();
    while (!last.empty() && measure(last + std::string(kMore)) > text_width) last.pop_back();
    last += kMore;
  }

  // Starting from the button's width keeps the panel wide enough for it under a very short text.
  float widest = kButtonWidth;
  for (const std::string& line : lines) widest = std::max(widest, measure(line));
  const float n = static_cast<float>(lines.size());
  const float panel_w = widest + 2 * kPadding;
  // Adds up the same parts that room subtracts above, so the two must change together.
  const float panel_h = n * line_height - kLineGap + kButtonGap + button_height + 2 * kPadding;

  MessageBoxLayout out;
  out.window = {0, 0, w, h};
  // Whole-pixel positions keep the linearly filtered glyphs sharp.
  out.panel = {std::floor((w - panel_w) / 2), std::floor((h - panel_h) / 2), panel_w, panel_h};
  float y = out.panel.y + kPadding;
  for (std::string& line : lines) {
    // Moves the strings out, so lines must not be read after this loop.
    out.lines.push_back({std::move(line), out.panel.x + kPadding, y});
    y += line_height;
  }
  out.button = {std::floor(out.panel.x + (panel_w - kButtonWidth) / 2),
                out.panel.y + panel_h - kPadding - button_height, kButtonWidth, button_height};
  out.button_label = {std::string(kButtonText),
                      std::floor(out.button.x + (kButtonWidth - measure(kButtonText)) / 2),
                      out.button.y + kButtonPadding};
  return out;
}

}  // namespace zv
