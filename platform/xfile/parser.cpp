// The grammar, written once as a template over the text and binary lexers.
#include "platform/xfile/parser.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/xfile/binary_lexer.h"
#include "platform/xfile/file_error.h"
#include "platform/xfile/text_lexer.h"

namespace xfile {

namespace {

// Reads the X-file grammar by recursive descent, choosing each step from a one-token peek.
// Templates go into the target's template set, and each data object is then read by walking its
// template's members and appending their values to a block. Children follow the values and are
// parsed the same way, one level deeper. A template must be declared before a member or an object
// uses it, since names are looked up at once. Errors leave through Fail.
Primitive PrimitiveOf(Tok t) {
  switch (t) {
    case Tok::Word: return Primitive::Word;
    case Tok::Dword: return Primitive::Dword;
    case Tok::Float: return Primitive::Float;
    case Tok::Double: return Primitive::Double;
    case Tok::Char: return Primitive::Char;
    case Tok::Uchar: return Primitive::Uchar;
    case Tok::Sword: return Primitive::Sword;
    case Tok::Sdword: return Primitive::Sdword;
    case Tok::Lpstr:
    case Tok::Unicode:
    case Tok::Cstring: return Primitive::String;
    default: return Primitive::None;
  }
}

// Setting bit 0x20 folds ASCII letters to lower case, so against an all-letter word just its case
// variants match.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

// The lexer is held by value and carries the read position between calls. The target holds
// references, so the containers behind it must outlive the parser.
template <class Lexer>
class GrammarParser final : public Parser {
 public:
  GrammarParser(Lexer lexer, ParseTarget target) : lex_(lexer), out_(target) {}

  // Peeks before choosing because the callees differ: ReadTemplate consumes its own keyword, while
  // ReadDataObject is handed the type name already taken. Stray separators between objects are
  // skipped.
  DataNode* NextTopLevel() override {
    for (;;) {
      Tok kind = lex_.Peek();
      if (kind == Tok::End) return nullptr;
      if (IsSeparator(kind)) {
        lex_.Next();
      } else if (kind == Tok::Template) {
        ReadTemplate();
      } else if (kind == Tok::Name) {
        return ReadDataObject(lex_.Next(), 0);
      } else {
        Fail(DXFILEERR_PARSEERROR, std::string("template or data object expected, found ") + TokenDescription(kind));
      }
    }
  }

 private:
  Token Expect(Tok kind, const char* where) {
    Token t = lex_.Next();
    if (t.kind != kind)
      Fail(DXFILEERR_PARSEERROR, std::string(TokenDescription(kind)) + " expected " + where + ", found " + TokenDescription(t.kind));
    return t;
  }

  void ReadTemplate();
  Member ReadMember(const Template& t);
  void ReadDimensions(Member& m);
  void ReadRestriction(Template& t);
  DataNode* ReadDataObject(const Token& typeName, int depth);
  void ReadChildren(DataNode& node, int depth);
  DataNode* ReadReference();
  void ReadInstance(const Template& t);
  void ReadPrimitives(Primitive p, std::uint64_t n);
  std::uint64_t ElementCount(const Member& m, const std::uint32_t* counts) const;

  Lexer lex_;
  ParseTarget out_;
};

template <class Lexer>
void GrammarParser<Lexer>::ReadTemplate() {
  lex_.Next();
  auto t = std::make_shared<Template>();
  t->name = std::string(Expect(Tok::Name, "after 'template'").text);
  Expect(Tok::OBrace, "after the template name");
  // The GUID is optional; without one the template keeps the zeroed default.
  if (lex_.Peek() == Tok::Guid) t->guid = lex_.Next().guid;
  for (;;) {
    Tok kind = lex_.Peek();
    if (kind == Tok::CBrace) break;
    // A restriction ends the member list, so after it nothing but the closing brace is accepted.
    if (kind == Tok::OBracket) {
      ReadRestriction(*t);
      break;
    }
    t->members.push_back(ReadMember(*t));
    if (t->members.size() > kMaxMembers) Fail(DXFILEERR_BADVALUE, "template " + t->name + " has too many members");
  }
  Expect(Tok::CBrace, "at the end of a template");
  // Derived fields are computed before Add publishes the template as const. Since it is not in the
  // set while its members are read, a template cannot contain itself: its own name finds an
  // earlier template or fails.
  FinishTemplate(*t);
  out_.templates.Add(std::move(t));
}

template <class Lexer>
Member GrammarParser<Lexer>::ReadMember(const Template& t) {
  Member m;
  Token type = lex_.Next();
  // The 'array' keyword stands before the element type and the sizes come after the name, as in
  // "array DWORD values[n];", so the flag is carried across both.
  bool isArray = type.kind == Tok::Array;
  if (isArray) type = lex_.Next();
  m.primitive = PrimitiveOf(type.kind);
  if (m.primitive == Primitive::None) {
    if (type.kind != Tok::Name) Fail(DXFILEERR_PARSEERROR, "member type expected in template " + t.name);
    // Shared ownership keeps this exact template alive for the member even when a later
    // declaration takes over its name.
    m.type = out_.templates.FindShared(type.text);
    if (!m.type) Fail(DXFILEERR_NOTEMPLATE, "template " + t.name + " uses unknown template " + std::string(type.text));
  }
  if (lex_.Peek() == Tok::Name) m.name = std::string(lex_.Next().text);
  if (isArray) ReadDimensions(m);
  Expect(Tok::Semicolon, "after a template member");
  return m;
}

template <class Lexer>
void GrammarParser<Lexer>::ReadDimensions(Member& m) {
  while (lex_.Peek() == Tok::OBracket) {
    lex_.Next();
    Token size = lex_.Next();
    Dimension d;
    // A number is stored as a fixed size. A name is just recorded here, and FinishTemplate later
    // ties it to an earlier member.
    if (size.kind == Tok::Integer) d.fixed = size.integer;
    else if (size.kind == Tok::Name) d.name = std::string(size.text);
    else Fail(DXFILEERR_BADARRAYSIZE, "array size expected for member " + m.name);
    Expect(Tok::CBracket, "after an array size");
    m.dimensions.push_back(std::move(d));
    if (m.dimensions.size() > 8) Fail(DXFILEERR_BADARRAYSIZE, "too many array dimensions for member " + m.name);
  }
  if (m.dimensions.empty()) Fail(DXFILEERR_BADARRAYSIZE, "array member " + m.name + " without a size");
}

template <class Lexer>
void GrammarParser<Lexer>::ReadRestriction(Template& t) {
  lex_.Next();
  // The lexer yields dots one at a time, so "[...]" arrives as three Dot tokens before the
  // bracket.
  if (lex_.Peek() == Tok::Dot) {
    for (int i = 0; i < 3; ++i) Expect(Tok::Dot, "in '[...]'");
    Expect(Tok::CBracket, "after '[...'");
    t.openness = Openness::Open;
    return;
  }
  t.openness = Openness::Restricted;
  for (;;) {
    Token item = lex_.Next();
    // An entry may be a name, a name with a GUID, or a GUID alone, in which case the name stays
    // empty.
    Restriction r;
    if (item.kind == Tok::Name) {
      r.name = std::string(item.text);
      if (lex_.Peek() == Tok::Guid) {
        r.hasGuid = true;
        r.guid = lex_.Next().guid;
      }
    } else if (item.kind == Tok::Guid) {
      r.hasGuid = true;
      r.guid = item.guid;
    } else {
      Fail(DXFILEERR_PARSEERROR, "template name expected in the restriction of " + t.name);
    }
    // The word "binary" sets a flag and is not stored as an allowed template.
    if (EqualsNoCase(r.name, "binary")) t.allowsBinary = true;
    else t.allowed.push_back(std::move(r));
    if (t.allowed.size() > kMaxMembers) Fail(DXFILEERR_BADVALUE, "restriction of " + t.name + " is too long");
    Token next = lex_.Next();
    if (next.kind == Tok::CBracket) return;
    if (next.kind != Tok::Comma) Fail(DXFILEERR_PARSEERROR, "',' or ']' expected in the restriction of " + t.name);
  }
}

template <class Lexer>
DataNode* GrammarParser<Lexer>::ReadDataObject(const Token& typeName, int depth) {
  // Top-level objects start at depth 0 and each child adds one, so depths 0 to 63 are accepted.
  // This bounds the recursion through ReadChildren.
  if (depth >= kMaxObjectDepth) Fail(DXFILEERR_PARSEERROR, "data objects nest too deep");
  const Template* type = out_.templates.Find(typeName.text);
  if (!type) Fail(DXFILEERR_NOTEMPLATE, "unknown template " + std::string(typeName.text));
  // Growing a deque at its end does not move existing elements, so this reference stays valid
  // while children are added to the same container. The parent is stored before its children.
  DataNode& node = out_.nodes.emplace_back();
  node.type = type;
  Token t = lex_.Next();
  if (t.kind == Tok::Name) {
    node.name = std::string(t.text);
    t = lex_.Next();
  }
  if (t.kind == Tok::Guid) {
    node.hasGuid = true;
    node.guid = t.guid;
    t = lex_.Next();
  }
  if (t.kind != Tok::OBrace) Fail(DXFILEERR_PARSEERROR, "'{' expected after data object " + std::string(typeName.text));
  // The arena has one open block at a time. It must be finished before ReadChildren, where each
  // child begins a block of its own.
  out_.blocks.Begin();
  ReadInstance(*type);
  node.block = out_.blocks.Finish();
  lex_.EndData();
  ReadChildren(node, depth);
  // The key is a view of node.name, which works because nodes do not move. emplace keeps an
  // existing entry, so the first object registered under a name wins; children register before
  // their parent, and thus a child beats a parent of the same name.
  if (!node.name.empty()) out_.byName.emplace(node.name, &node);
  return &node;
}

template <class Lexer>
void GrammarParser<Lexer>::ReadChildren(DataNode& node, int depth) {
  // Runs until the parent's closing brace, which it consumes. An opening brace here starts a
  // reference, and a name starts a nested object.
  for (;;) {
    Tok kind = lex_.Peek();
    if (kind == Tok::CBrace) {
      lex_.Next();
      return;
    }
    if (IsSeparator(kind)) {
      lex_.Next();
      continue;
    }
    DataNode* child = nullptr;
    if (kind == Tok::OBrace) {
      child = ReadReference();
    } else if (kind == Tok::Name) {
      child = ReadDataObject(lex_.Next(), depth + 1);
      // Checked after the child has been read, when its template is known. References do not pass
      // through this check.
      if (!node.type->AllowsChild(*child->type))
        Fail(DXFILEERR_BADOBJECT, "template " + node.type->name + " does not allow a child " + child->type->name);
    } else {
      Fail(DXFILEERR_PARSEERROR, std::string("child object or '}' expected in ") + node.type->name + ", found " + TokenDescription(kind));
    }
    node.children.push_back(child);
  }
}

template <class Lexer>
DataNode* GrammarParser<Lexer>::ReadReference() {
  // Stores the name or GUID in a node of its own without looking up the target, so a reference may
  // name an object that comes later in the file.
  lex_.Next();
  DataNode& ref = out_.nodes.emplace_back();
  ref.isReference = true;
  Token t = lex_.Next();
  if (t.kind == Tok::Name) {
    ref.name = std::string(t.text);
    t = lex_.Next();
  }
  if (t.kind == Tok::Guid) {
    ref.hasGuid = true;
    ref.guid = t.guid;
    t = lex_.Next();
  }
  // At least one of name and GUID is required, so "{ }" is rejected.
  if (t.kind != Tok::CBrace || (ref.name.empty() && !ref.hasGuid))
    Fail(DXFILEERR_BADDATAREFERENCE, "malformed data reference");
  return &ref;
}

// Multiplies the dimensions, giving 1 for a single value. The check after each factor stops a huge
// array early: with 100 bytes left, [20][10] passes at 20 and fails at 200.
template <class Lexer>
std::uint64_t GrammarParser<Lexer>::ElementCount(const Member& m, const std::uint32_t* counts) const {
  std::uint64_t n = 1;
  for (const Dimension& d : m.dimensions) {
    n *= d.countSlot >= 0 ? counts[d.countSlot] : d.fixed;
    if (n > lex_.BytesLeft()) Fail(DXFILEERR_BADARRAYSIZE, "array " + m.name + " is larger than the data left");
  }
  return n;
}

// Values are appended in member order; array counts come from members already read.
template <class Lexer>
void GrammarParser<Lexer>::ReadInstance(const Template& t) {
  // Slots belong to one instance, so a nested template's counts cannot disturb those of its
  // parent.
  std::uint32_t counts[kMaxCountSlots] = {};
  for (const Member& m : t.members) {
    std::uint64_t n = ElementCount(m, counts);
    if (m.primitive != Primitive::None) {
      // An offset is kept, not a pointer, because Extend may move the open block to a larger chunk
      // while the values are read.
      std::size_t at = out_.blocks.Size();
      ReadPrimitives(m.primitive, n);
      if (m.countSlot >= 0) {
        // Starts at zero because narrow types copy fewer than four bytes. A signed WORD of -1
        // therefore counts as 65535.
        std::uint32_t value = 0;
        std::memcpy(&value, out_.blocks.Data() + at, PrimitiveSize(m.primitive));
        counts[m.countSlot] = value;
      }
    } else if (m.type->uniform != Primitive::None) {
      // Nested templates of one primitive are flattened: 100 elements of three floats become a
      // single read of 300 floats.
      ReadPrimitives(m.type->uniform, n * m.type->uniformCount);
    } else {
      // At least 1, so the division below cannot be by zero when an element has no guaranteed
      // values. With 90 bytes left and ten values per element, at most nine elements pass.
      // Dividing also avoids overflow in a product.
      std::uint64_t least = std::max<std::uint64_t>(1, m.type->minValues);
      if (n > lex_.BytesLeft() / least) Fail(DXFILEERR_BADARRAYSIZE, "array " + m.name + " is larger than the data left");
      for (std::uint64_t i = 0; i < n; ++i) ReadInstance(*m.type);
    }
  }
}

template <class Lexer>
void GrammarParser<Lexer>::ReadPrimitives(Primitive p, std::uint64_t n) {
  // Repeats the limit because the uniform path multiplies the element count after ElementCount has
  // checked it.
  if (n > lex_.BytesLeft()) Fail(DXFILEERR_BADARRAYSIZE, "array is larger than the data left");
  std::size_t size = PrimitiveSize(p);
  // Space for the whole run is reserved first. Nothing below extends the block again, so dst stays
  // valid through the loop.
  std::uint8_t* dst = out_.blocks.Extend(n * size);
  // Floats and 32-bit integers go to the lexer in one call; other types are converted one by one.
  if (p == Primitive::Float) return lex_.ReadFloats(dst, n);
  if (p == Primitive::Dword || p == Primitive::Sdword) return lex_.ReadIntegers(dst, n);
  for (std::uint64_t i = 0; i < n; ++i, dst += size) {
    if (p == Primitive::Double) {
      double v = lex_.ReadDouble();
      std::memcpy(dst, &v, 8);
    } else if (p == Primitive::String) {
      // The block stores a pointer to the arena's zero-terminated copy, so that arena must live as
      // long as the block is used.
      const char* text = out_.strings.Copy(lex_.ReadString());
      std::memcpy(dst, &text, sizeof text);
    } else {
      std::uint32_t v = lex_.ReadInteger();
      std::memcpy(dst, &v, size);  // little-endian: the low bytes narrow WORD and CHAR values
    }
  }
}

}  // namespace

std::unique_ptr<Parser> MakeTextParser(std::string_view text, ParseTarget target) {
  return std::make_unique<GrammarParser<TextLexer>>(TextLexer(text), target);
}

std::unique_ptr<Parser> MakeBinaryParser(std::span<const std::uint8_t> bytes, bool doubles, ParseTarget target) {
  return std::make_unique<GrammarParser<BinaryLexer>>(BinaryLexer(bytes, doubles), target);
}

// Phrases are worded to fit after "expected" and "found" in error messages. Type keywords share
// the default text.
const char* TokenDescription(Tok t) {
  switch (t) {
    case Tok::End: return "the end of the data";
    case Tok::Name: return "a name";
    case Tok::String: return "a string";
    case Tok::Integer: return "an integer";
    case Tok::Guid: return "a GUID";
    case Tok::IntegerList:
    case Tok::FloatList: return "data values";
    case Tok::OBrace: return "'{'";
    case Tok::CBrace: return "'}'";
    case Tok::OBracket: return "'['";
    case Tok::CBracket: return "']'";
    case Tok::Comma: return "','";
    case Tok::Semicolon: return "';'";
    case Tok::Dot: return "'.'";
    case Tok::Template: return "'template'";
    case Tok::Array: return "'array'";
    default: return "a keyword or symbol";
  }
}

}  // namespace xfile
