// Reading the capture mode's input script.
#include "platform/display/input_script.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace display {
namespace {

// Turns the text of an input script into a list of events in frame order. ParseInputScript takes
// each line as a frame number, a verb, and then a key name or X and Y, as in "120 move 300 200";
// AddKey and KeyByName deal with the keys. Text after # is ignored, and the first malformed line
// stops the parse with an exception that quotes it.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

[[noreturn]] void Fail(int line, const std::string& text, const std::string& why) {
  throw std::runtime_error("input script line " + std::to_string(line) + " (\"" + text + "\"): " + why);
}

// A key event pair: pressed, then released.
void AddKey(std::vector<ScriptEvent>& out, int frame, std::string name, int line, const std::string& text) {
  name = Lower(name);
  app::TShiftState shift = 0;
  // Searching back from position 0 matches only a prefix. "ctrl+a" becomes "a" with ssCtrl set on
  // both events; Ctrl gets no events of its own.
  if (name.rfind("ctrl+", 0) == 0) {
    shift = app::ssCtrl;
    name = name.substr(5);
  }
  const app::TKey key = KeyByName(name);
  if (key == 0) Fail(line, text, "unknown key '" + name + "'");
  for (auto kind : {app::InputEvent::KeyDown, app::InputEvent::KeyUp}) {
    ScriptEvent e;
    e.frame = frame;
    e.event.kind = kind;
    e.event.key = key;
    e.event.shift = shift;
    out.push_back(e);
  }
}

}  // namespace

// Letters give their upper-case character code, so "q" and "Q" both return 0x51, and digits give
// their own. 0 means the name is unknown, which AddKey turns into an error.
app::TKey KeyByName(std::string name) {
  name = Lower(name);
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) return static_cast<app::TKey>(std::toupper(name[0]));
  if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) return static_cast<app::TKey>(name[0]);
  if (name == "escape" || name == "esc") return app::VK_ESCAPE;
  if (name == "up") return app::VK_UP;
  if (name == "down") return app::VK_DOWN;
  if (name == "left") return app::VK_LEFT;
  if (name == "right") return app::VK_RIGHT;
  if (name == "return" || name == "enter") return app::VK_RETURN;
  if (name == "space") return app::VK_SPACE;
  return 0;
}

std::vector<ScriptEvent> ParseInputScript(std::istream& in) {
  std::vector<ScriptEvent> events;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::istringstream words(text.substr(0, text.find('#')));
    int frame = 0;
    std::string verb;
    if (!(words >> frame)) {
      // Only a line with nothing but blanks left is skipped; counting \r as blank covers empty
      // lines with Windows line ends.
      if (words.eof() && words.str().find_first_not_of(" \t\r") == std::string::npos) continue;
      Fail(line, text, "expected a frame number");
    }
    if (frame < 0) Fail(line, text, "negative frame number");
    if (!(words >> verb)) Fail(line, text, "expected key, move, down or up");
    verb = Lower(verb);
    if (verb == "key") {
      std::string name, extra;
      if (!(words >> name)) Fail(line, text, "expected a key name");
      // Lets "ctrl a" mean the same as "ctrl+a". A lone "ctrl" stays as it is and AddKey rejects
      // it as unknown.
      if (Lower(name) == "ctrl" && (words >> extra)) name = "ctrl+" + extra;
      AddKey(events, frame, name, line, text);
      continue;
    }
    ScriptEvent e;
    e.frame = frame;
    if (verb == "move") e.event.kind = app::InputEvent::MouseMove;
    else if (verb == "down") e.event.kind = app::InputEvent::MouseDown;
    else if (verb == "up") e.event.kind = app::InputEvent::MouseUp;
    else Fail(line, text, "unknown event '" + verb + "'");
    if (!(words >> e.event.x >> e.event.y)) Fail(line, text, "expected X and Y");
    events.push_back(e);
  }
  // CaptureDisplay stops at the first event not yet due, so frames must ascend. The stable sort
  // keeps script order within a frame, and with it each key press before its release.
  std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  return events;
}

}  // namespace display
