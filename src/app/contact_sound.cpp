/*
 * Looks a sample up in the main window's sound library, records it as an emitter on the node, and
 * starts it through the sound service if one exists.
 */
#include "app/contact_sound.h"

#include <stdexcept>
#include <string>

#include "app/MainForm.h"

namespace zv {

void StartContactSound(Node& at, std::string_view sample, float min_distance, float max_distance) {
  const Sample* s = Form1->GLSoundLibrary1->Find(sample);
  if (!s) throw std::runtime_error("no sound sample " + std::string(sample));
  at.emitters.push_back({s, min_distance, max_distance, s->duration});
  if (Form1->services.sound) Form1->services.sound->Start(s->name, at, min_distance, max_distance);
}

}  // namespace zv
