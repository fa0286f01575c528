// The capture mode's input script: one event a line, "FRAME key NAME", "FRAME key ctrl+NAME",
// "FRAME move X Y", "FRAME down X Y", "FRAME up X Y" (client coordinates); '#' starts a comment.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "platform/app/display_backend.h"

namespace display {

struct ScriptEvent {
  int frame = 0;
  app::InputEvent event;  // without its window; the capture display aims it at the form
};

// Throws std::runtime_error naming the line for anything it cannot read.
std::vector<ScriptEvent> ParseInputScript(std::istream& in);
// The virtual key of a key name ("escape", "up", "down", "left", "right", "return", "space", a letter or a digit); 0 when unknown.
app::TKey KeyByName(std::string name);

}  // namespace display
