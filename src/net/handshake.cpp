/*
 * Builds a side's identity text from its build and program version, and words the refusal when two
 * such texts differ.
 */
#include "net/handshake.h"

#include "core/echo.h"
#include "core/version.h"

namespace zv::net {

std::string Identity(Build build) {
  return std::string(build == Build::Duel ? "duel" : "full") + " build " + std::string(ProgramVersion());
}

std::string IdentityProblem(std::string_view ours, std::string_view theirs, std::string_view peer) {
  // Whole texts are compared, so a differing version alone is enough.
  if (ours == theirs) return {};
  return "the " + std::string(peer) + " runs the " + Echo(theirs) + ", this is the " + Echo(ours) +
         ": both must run the same build of the same version";
}

}  // namespace zv::net
