// The glyph outlines of the display font, as strokes on a 10 x 10 grid. Shapes are written as
// text: points "x,y", "|" starts a new stroke, and "Ccx,cy,rx,ry,a0,a1" adds an elliptic arc from
// angle a0 to a1 in degrees (0 right, 90 down).
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "tools/assetgen/glyphs.h"

namespace assetgen {
namespace {

// Turns a character into polylines by looking up its text in a table and parsing that text afresh
// on each call; only the table is kept, built on first use. GlyphStrokes folds the case and finds
// the entry, Parse splits it at white space into strokes, and AddArc expands a curve into points
// of the current stroke. Results stay in grid units, and the renderer scales them to the cell. A
// few shapes leave the 0..10 range on purpose, such as the comma's tail at y 11.6.
const std::map<char, const char*>& Shapes() {
  static const std::map<char, const char*> shapes = {
      {'A', "0,10 5,0 10,10 | 2.2,6.6 7.8,6.6"},
      {'B', "0,10 0,0 6,0 C6,2.5,3.5,2.5,-90,90 0,5 | 0,5 6.5,5 C6.5,7.5,3.5,2.5,-90,90 0,10"},
      {'C', "C5,5,5,5,-40,-320"},
      {'D', "0,0 0,10 4,10 C4,5,6,5,90,-90 0,0"},
      {'E', "10,0 0,0 0,10 10,10 | 0,5 7,5"},
      {'F', "10,0 0,0 0,10 | 0,5 7,5"},
      {'G', "C5,5,5,5,-40,-360 5.5,5"},
      {'H', "0,0 0,10 | 10,0 10,10 | 0,5 10,5"},
      {'I', "5,0 5,10 | 1.5,0 8.5,0 | 1.5,10 8.5,10"},
      {'J', "10,0 10,6.5 C5,6.5,5,3.5,0,180"},
      {'K', "0,0 0,10 | 10,0 0,6.2 | 3.5,4 10,10"},
      {'L', "0,0 0,10 10,10"},
      {'M', "0,10 0,0 5,6.5 10,0 10,10"},
      {'N', "0,10 0,0 10,10 10,0"},
      {'O', "C5,5,5,5,0,360"},
      {'P', "0,10 0,0 6,0 C6,2.75,4,2.75,-90,90 0,5.5"},
      {'Q', "C5,5,5,5,0,360 | 6,6.5 10.3,10.3"},
      {'R', "0,10 0,0 6,0 C6,2.75,4,2.75,-90,90 0,5.5 | 5,5.5 10,10"},
      {'S', "C5,2.6,4.8,2.6,-20,-270 C5,7.4,4.8,2.6,-90,160"},
      {'T', "0,0 10,0 | 5,0 5,10"},
      {'U', "0,0 0,6 C5,6,5,4,180,0 10,0"},
      {'V', "0,0 5,10 10,0"},
      {'W', "0,0 2.5,10 5,3 7.5,10 10,0"},
      {'X', "0,0 10,10 | 10,0 0,10"},
      {'Y', "0,0 5,5 10,0 | 5,5 5,10"},
      {'Z', "0,0 10,0 0,10 10,10"},
      {'0', "C5,5,5,5,0,360 | 7.6,2.4 2.4,7.6"},
      {'1', "2,2.5 5.5,0 5.5,10 | 2,10 9,10"},
      {'2', "C5,3,5,3,-160,20 0,10 10,10"},
      {'3', "C5,2.6,4.6,2.6,-160,90 C5,7.3,5,2.7,-90,160"},
      {'4', "7.5,10 7.5,0 0,7 10,7"},
      {'5', "9.5,0 1,0 0.3,4.6 C5,6.8,5,3.2,-125,160"},
      {'6', "C5,6.8,5,3.2,0,360 | 0,6.8 0,4 C5,4,5,4,180,300"},
      {'7', "0,0 10,0 4,10"},
      {'8', "C5,2.6,4.2,2.6,0,360 | C5,7.3,5,2.7,0,360"},
      {'9', "C5,3.2,5,3.2,0,360 | 10,3.2 10,6 C5,6,5,4,0,120"},
      {'!', "5,0 5,6.5 | 5,9.7 5,10"},
      {'"', "3,0 3,3 | 7,0 7,3"},
      {'#', "3.5,1 2,9 | 8,1 6.5,9 | 0,3.5 10,3.5 | 0,6.5 10,6.5"},
      {'$', "C5,2.9,4.8,2.3,-20,-270 C5,7.1,4.8,2.3,-90,160 | 5,-0.8 5,10.8"},
      {'%', "10,0 0,10 | C2,2,2,2,0,360 | C8,8,2,2,0,360"},
      {'&', "10,10 2.6,3.8 2,1.8 3,0.3 4.6,0.2 5.8,1.2 5.6,2.8 3.6,4.6 1,6.6 0.6,8.4 1.6,9.8 4,10.1 6.4,9.2 9,6"},
      {'\'', "5,0 5,3"},
      {'(', "C9,5,7,5.5,240,120"},
      {')', "C1,5,7,5.5,-60,60"},
      {'*', "5,1 5,7 | 2,2.5 8,5.5 | 8,2.5 2,5.5"},
      {'+', "5,2.5 5,8.5 | 1,5.5 9,5.5"},
      {',', "6,9 4,11.6"},
      {'-', "1.5,5.5 8.5,5.5"},
      {'.', "5,9.7 5,10"},
      {'/', "10,0 0,10"},
      {':', "5,2.7 5,3 | 5,9.7 5,10"},
      {';', "5,2.7 5,3 | 6,9 4,11.6"},
      {'<', "10,1 0,5.5 10,10"},
      {'=', "0,3.5 10,3.5 | 0,7 10,7"},
      {'>', "0,1 10,5.5 0,10"},
      {'?', "C5,2.8,5,2.8,-170,90 5,6.5 | 5,9.7 5,10"},
      {'@', "C5,5,2.2,2.5,0,360 | 7.2,2.6 7.2,7 9,7 10,5 C5,5,5,5,0,-300"},
      {'[', "7,0 3,0 3,10 7,10"},
      {'\\', "0,0 10,10"},
      {']', "3,0 7,0 7,10 3,10"},
      {'^', "1,4 5,0 9,4"},
      {'_', "0,10.6 10,10.6"},
      {'`', "3.5,0 6.5,2.5"},
      {'{', "7,0 5,0.5 5,4.5 3,5 5,5.5 5,9.5 7,10"},
      {'|', "5,-0.5 5,10.5"},
      {'}', "3,0 5,0.5 5,4.5 7,5 5,5.5 5,9.5 3,10"},
      {'~', "0,6 2.5,4 5,5.5 7.5,7 10,5"},
  };
  return shapes;
}

// Appends to the stroke in progress, so straight segments join the arc to the points before and
// after it. In 'D' the arc runs from (4,10) round to (4,0), and the next point, 0,0, closes the
// shape.
void AddArc(Polyline& line, const std::string& arc) {
  float v[6] = {};
  std::stringstream in(arc);
  // A missing field leaves part empty and so reads as 0.
  for (float& f : v) {
    std::string part;
    std::getline(in, part, ',');
    f = std::strtof(part.c_str(), nullptr);
  }
  // About one step per 12 degrees: a full circle gets 30. The minimum of 4 keeps short arcs round
  // and avoids dividing by zero when both angles are equal.
  const int steps = std::max(4, static_cast<int>(std::fabs(v[5] - v[4]) / 12));
  // Both ends are included, so a full circle ends where it began and closes.
  for (int i = 0; i <= steps; ++i) {
    // The sign of a1 - a0 sets the direction: 'C' goes from -40 down to -320, over the top and
    // round the left, leaving the right side open.
    const float a = (v[4] + (v[5] - v[4]) * i / steps) * 3.14159265f / 180;
    line.push_back({v[0] + v[2] * std::cos(a), v[1] + v[3] * std::sin(a)});
  }
}

std::vector<Polyline> Parse(const char* text) {
  // One empty stroke exists from the start, so the first point or arc has somewhere to go.
  std::vector<Polyline> strokes(1);
  std::stringstream in(text);
  std::string token;
  // Tokens end at white space, so an arc must contain none and "|" needs a space on both sides.
  while (in >> token) {
    if (token == "|") {
      strokes.emplace_back();
    } else if (token[0] == 'C') {
      AddArc(strokes.back(), token.substr(1));
    } else {
      const auto comma = token.find(',');
      strokes.back().push_back({std::strtof(token.substr(0, comma).c_str(), nullptr),
                                std::strtof(token.substr(comma + 1).c_str(), nullptr)});
    }
  }
  return strokes;
}

}  // namespace

// The caller owns the returned strokes and may change them, as Place does when it scales them to
// pixels. The cast keeps toupper defined for negative char values.
std::vector<Polyline> GlyphStrokes(char c) {
  const char key = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto it = Shapes().find(key);
  return it == Shapes().end() ? std::vector<Polyline>{} : Parse(it->second);
}

}  // namespace assetgen
