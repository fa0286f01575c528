// Small X files of our own for the reader's tests.
#include "tests/platform/xfile/fixtures.h"

#include "platform/xfile/binary_writer.h"
#include "platform/xfile/text_lexer.h"

namespace xfile::testing {

// Builds the same small model twice, once as text and once as a binary token stream, so that one
// set of expectations can serve both readers. Each form declares the Sample template, then a
// material, then an object that uses the template and refers back to the material by name. The
// header is a parameter, so the same body can follow a different header.
std::string SampleText(const char* header) {
  return std::string(header) + R"(
// A comment, and another kind:
# the sample template
template Sample {
 <11111111-2222-3333-4444-555555555555>
 WORD w;
 DWORD n;
 array FLOAT values[n];
 STRING label;
 Vector where;
 array Coords2d uv[2];
 DOUBLE d;
 [...]
}
Material red {
 1.0;0.0;0.0;1.0;;
 5.0;
 0.0;0.0;0.0;;
 0.0;0.0;0.0;;
}
Sample thing {
 7;
 3;
 1.5, 2.5, 3.5;
 "hello";
 1.0;2.0;3.0;;
 0.25;0.5;, 0.75;1.0;;
 4.5;
 Frame inner-frame { }
 { red }
}
)";
}

// Emits tokens in the order of the text form; a change to either has to be made in both, and in
// the block constants of the header.
std::vector<std::uint8_t> SampleBinary(bool doubles) {
  win::GUID sample{};
  ParseGuidText("11111111-2222-3333-4444-555555555555", sample);
  BinaryWriter w(doubles);
  w.Token(Tok::Template).Name("Sample").Token(Tok::OBrace).Guid(sample);
  w.Token(Tok::Word).Name("w").Token(Tok::Semicolon);
  w.Token(Tok::Dword).Name("n").Token(Tok::Semicolon);
  w.Token(Tok::Array).Token(Tok::Float).Name("values").Token(Tok::OBracket).Name("n").Token(Tok::CBracket).Token(Tok::Semicolon);
  w.Token(Tok::Lpstr).Name("label").Token(Tok::Semicolon);
  w.Name("Vector").Name("where").Token(Tok::Semicolon);
  w.Token(Tok::Array).Name("Coords2d").Name("uv").Token(Tok::OBracket).Integer(2).Token(Tok::CBracket).Token(Tok::Semicolon);
  w.Token(Tok::Double).Name("d").Token(Tok::Semicolon);
  w.Token(Tok::OBracket).Token(Tok::Dot).Token(Tok::Dot).Token(Tok::Dot).Token(Tok::CBracket);
  w.Token(Tok::CBrace);
  // One list runs across member borders: four colour values, the power, then two triples, 11
  // floats in all.
  const float red[] = {1, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0};
  w.Open("Material", "red").Floats(red).Token(Tok::CBrace);
  // Fills w and then n, and n = 3 sets how many values follow.
  const std::uint32_t counts[] = {7, 3};
  const float values[] = {1.5f, 2.5f, 3.5f};
  // Three floats for where, four for uv and one for d; each is exact in binary, so no rounding
  // separates the encodings.
  const float rest[] = {1, 2, 3, 0.25f, 0.5f, 0.75f, 1, 4.5f};
  w.Open("Sample", "thing").Integers(counts).Floats(values).String("hello").Floats(rest);
  w.Open("Frame", "inner-frame").Token(Tok::CBrace);
  w.Reference("red");
  w.Token(Tok::CBrace);
  return w.Bytes();
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

}  // namespace xfile::testing
