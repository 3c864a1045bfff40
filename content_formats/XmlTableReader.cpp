#include "content_formats/XmlTableReader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/AsciiCase.h"
#include "base/DecimalText.h"
#include "base/HexDigits.h"
#include "content_formats/ExpatTableReader.h"

namespace content {

namespace {

// What a byte may be where the scanner looks at it. Every byte of 0x80 and above is "other":
// the document is checked as UTF-8 before the scan, and names with such bytes are left to
// expat (its name rules for letters beyond ASCII are its own).
enum CharClass : std::uint8_t {
  kNameStart = 1 << 0,  // A-Z a-z _ :
  kNameChar = 1 << 1,   // the above, digits, '.', '-'
  kSpace = 1 << 2,      // the XML white space: space, tab, CR, LF
  kTextStop = 1 << 3,   // ends a run of character data: '<', '&', ']'
  kValueStop = 1 << 4,  // ends a run of an attribute value: '<', '&', '"', '\'', tab, CR, LF
};

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
  std::array<std::uint8_t, 256> classes{};
  for (int c = 'A'; c <= 'Z'; ++c) {
    classes[c] |= kNameStart | kNameChar;
    classes[c + ('a' - 'A')] |= kNameStart | kNameChar;
  }
  for (int c = '0'; c <= '9'; ++c) {
    classes[c] |= kNameChar;
  }
  for (const char c : {'_', ':'}) {
    classes[static_cast<unsigned char>(c)] |= kNameStart | kNameChar;
  }
  for (const char c : {'.', '-'}) {
    classes[static_cast<unsigned char>(c)] |= kNameChar;
  }
  for (const char c : {' ', '\t', '\r', '\n'}) {
    classes[static_cast<unsigned char>(c)] |= kSpace;
  }
  for (const char c : {'<', '&', ']'}) {
    classes[static_cast<unsigned char>(c)] |= kTextStop;
  }
  for (const char c : {'<', '&', '"', '\'', '\t', '\r', '\n'}) {
    classes[static_cast<unsigned char>(c)] |= kValueStop;
  }
  return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

bool Is(char c, CharClass what) { return (kClasses[static_cast<unsigned char>(c)] & what) != 0; }

// A byte below 0x20 other than tab, LF and CR, in any of the 8 bytes (all below 0x80).
bool HasControlByte(std::uint64_t word)
{
  return ((word - 0x2020202020202020ULL) & ~word & 0x8080808080808080ULL) != 0;
}

// The document is UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF) and holds
// only characters XML 1.0 allows: no control characters but tab, LF and CR, no U+FFFE or
// U+FFFF.
bool IsXmlText(std::string_view text)
{
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      if ((word & 0x8080808080808080ULL) == 0 && !HasControlByte(word)) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        return false;
      }
      ++p;
      continue;
    }
    int more = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c == 0xE0) {
      more = 2;
      low = 0xA0;
    } else if (c == 0xED) {
      more = 2;
      high = 0x9F;  // no surrogates
    } else if (c >= 0xE1 && c <= 0xEF) {
      more = 2;
    } else if (c == 0xF0) {
      more = 3;
      low = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      more = 3;
    } else if (c == 0xF4) {
      more = 3;
      high = 0x8F;
    } else {
      return false;
    }
    if (end - p <= more || p[1] < low || p[1] > high) {
      return false;
    }
    for (int i = 2; i <= more; ++i) {
      if (p[i] < 0x80 || p[i] > 0xBF) {
        return false;
      }
    }
    if (c == 0xEF && p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF)) {
      return false;  // U+FFFE, U+FFFF
    }
    p += more + 1;
  }
  return true;
}

bool IsXmlChar(std::uint32_t c)
{
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool SameText(std::string_view a, std::string_view b)
{
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// One pass over a document already known to be XML text in UTF-8. Every method answers false
// as soon as the document is anything it does not take, and the caller leaves it to expat.
class FastScan {
public:
  FastScan(std::string_view rowElement, std::string_view xml, StringPool& strings, DataTable& table)
      : rowElement_(rowElement), p_(xml.data()), end_(xml.data() + xml.size()), strings_(strings), table_(table)
  {
  }

  bool Run()
  {
    if (Starts("\xEF\xBB\xBF")) {
      p_ += 3;
    }
    if (Starts("<?xml") && p_ + 5 < end_ && Is(p_[5], kSpace) && !XmlDeclaration()) {
      return false;
    }
    if (!Misc() || !Starts("<") || !Element()) {
      return false;
    }
    return Misc() && p_ == end_;
  }

private:
  struct Attribute {
    std::string_view name;
    std::string_view value;  // into the document, or interned when it had to be decoded
    bool interned = false;
    std::uint64_t hash = 0;
  };

  bool Starts(std::string_view text) const
  {
    return static_cast<std::size_t>(end_ - p_) >= text.size() && std::memcmp(p_, text.data(), text.size()) == 0;
  }

  void SkipSpace()
  {
    while (p_ < end_ && Is(*p_, kSpace)) {
      ++p_;
    }
  }

  // The '=' between a name and its value, with any white space around it.
  bool Equals()
  {
    SkipSpace();
    if (p_ == end_ || *p_ != '=') {
      return false;
    }
    ++p_;
    SkipSpace();
    return true;
  }

  // Comments and white space between the parts of the prolog and after the root element;
  // processing instructions and document types are expat's.
  bool Misc()
  {
    for (;;) {
      SkipSpace();
      if (Starts("<!--")) {
        if (!Comment()) {
          return false;
        }
        continue;
      }
      return !Starts("<?") && !Starts("<!");
    }
  }

  bool Comment()
  {
    p_ += 4;
    for (;;) {
      const void* dash = std::memchr(p_, '-', static_cast<std::size_t>(end_ - p_));
      if (dash == nullptr) {
        return false;
      }
      p_ = static_cast<const char*>(dash);
      if (p_ + 1 < end_ && p_[1] == '-') {
        // "--" ends the comment, and only as "-->".
        if (p_ + 2 < end_ && p_[2] == '>') {
          p_ += 3;
          return true;
        }
        return false;
      }
      ++p_;
    }
  }

  bool Name(std::string_view& name)
  {
    const char* start = p_;
    if (p_ == end_ || !Is(*p_, kNameStart)) {
      return false;
    }
    ++p_;
    while (p_ < end_ && Is(*p_, kNameChar)) {
      ++p_;
    }
    // A name going on in bytes beyond ASCII is one for expat to judge.
    if (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x80) {
      return false;
    }
    name = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
  }

  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, as the table tools write it.
  bool XmlDeclaration()
  {
    p_ += 5;
    std::string_view name;
    std::string_view value;
    const auto pseudo = [&](std::string_view expected) {
      const char* at = p_;
      SkipSpace();
      if (p_ == at || !Name(name) || name != expected) {
        p_ = at;
        return false;
      }
      if (!Equals() || p_ == end_ || (*p_ != '"' && *p_ != '\'')) {
        return false;
      }
      const char quote = *p_++;
      const char* start = p_;
      while (p_ < end_ && *p_ != quote && *p_ != '<' && *p_ != '>') {
        ++p_;
      }
      if (p_ == end_ || *p_ != quote) {
        return false;
      }
      value = std::string_view(start, static_cast<std::size_t>(p_ - start));
      ++p_;
      return true;
    };
    if (!pseudo("version") || value != "1.0") {
      return false;
    }
    const char* afterVersion = p_;
    if (pseudo("encoding")) {
      if (base::ToLowerAscii(value) != "utf-8") {
        return false;
      }
    } else if (p_ != afterVersion) {
      return false;
    }
    const char* afterEncoding = p_;
    if (pseudo("standalone")) {
      if (value != "yes" && value != "no") {
        return false;
      }
    } else if (p_ != afterEncoding) {
      return false;
    }
    SkipSpace();
    if (!Starts("?>")) {
      return false;
    }
    p_ += 2;
    return true;
  }

  // The root element and everything in it, without recursion: a stack of open names.
  bool Element()
  {
    std::vector<std::string_view> open;
    for (;;) {
      // At a '<'.
      ++p_;
      if (p_ < end_ && *p_ == '/') {
        ++p_;
        std::string_view name;
        if (open.empty() || !Name(name) || !SameText(name, open.back())) {
          return false;
        }
        SkipSpace();
        if (p_ == end_ || *p_ != '>') {
          return false;
        }
        ++p_;
        open.pop_back();
      } else if (p_ < end_ && *p_ == '!') {
        --p_;
        if (!Starts("<!--") || open.empty() || !Comment()) {
          return false;  // CDATA sections and the like are expat's
        }
      } else {
        std::string_view name;
        bool empty = false;
        if (!Name(name) || !StartTag(name, empty)) {
          return false;
        }
        if (!empty) {
          open.push_back(name);
        }
      }
      if (open.empty()) {
        return true;
      }
      if (!CharacterData()) {
        return false;
      }
    }
  }

  // Text between tags, up to the next '<': checked, never kept.
  bool CharacterData()
  {
    for (;;) {
      while (p_ < end_ && !Is(*p_, kTextStop)) {
        ++p_;
      }
      if (p_ == end_) {
        return false;
      }
      if (*p_ == '<') {
        return true;
      }
      if (*p_ == ']') {
        if (Starts("]]>")) {
          return false;
        }
        ++p_;
        continue;
      }
      std::string ignored;
      if (!Reference(ignored)) {
        return false;
      }
    }
  }

  // At '&': one of the five predefined entities or a character reference, appended decoded.
  bool Reference(std::string& out)
  {
    ++p_;
    const void* semicolon = std::memchr(p_, ';', static_cast<std::size_t>(std::min<std::ptrdiff_t>(end_ - p_, 12)));
    if (semicolon == nullptr) {
      return false;
    }
    const std::string_view body(p_, static_cast<std::size_t>(static_cast<const char*>(semicolon) - p_));
    p_ = static_cast<const char*>(semicolon) + 1;
    if (body.size() > 1 && body[0] == '#') {
      const bool hex = body[1] == 'x';
      const std::string_view digits = body.substr(hex ? 2 : 1);
      if (digits.empty() || digits.size() > 8) {
        return false;
      }
      std::uint32_t code = 0;
      for (const char c : digits) {
        const int radix = hex ? 16 : 10;
        const int digit = base::HexDigitValue(c);
        if (digit < 0 || digit >= radix) {
          return false;
        }
        code = code * radix + static_cast<std::uint32_t>(digit);
      }
      if (!IsXmlChar(code)) {
        return false;
      }
      AppendUtf8(out, code);
      return true;
    }
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& [entity, c] : kEntities) {
      if (body == entity) {
        out += c;
        return true;
      }
    }
    return false;  // no document type declares other entities
  }

  // After the element's name: its attributes up to '>' or "/>"; a row is added when the
  // element is one.
  bool StartTag(std::string_view name, bool& empty)
  {
    attributes_.clear();
    const bool row = SameText(name, rowElement_);
    for (;;) {
      const char* before = p_;
      SkipSpace();
      if (p_ == end_) {
        return false;
      }
      if (*p_ == '>') {
        ++p_;
        break;
      }
      if (*p_ == '/') {
        if (p_ + 1 == end_ || p_[1] != '>') {
          return false;
        }
        p_ += 2;
        empty = true;
        break;
      }
      // Attributes are set apart from the name and from each other by white space.
      Attribute attribute;
      if (p_ == before || !Name(attribute.name)) {
        return false;
      }
      if (!Equals() || p_ == end_ || !Value(attribute, row)) {
        return false;
      }
      attributes_.push_back(attribute);
    }
    if (!DistinctNames()) {
      return false;
    }
    return !row || AddRow();
  }

  // A quoted value, normalised as XML does for attributes: references decoded, every tab, LF
  // and CR (a CR LF pair counting as one) turned into a space.
  bool Value(Attribute& attribute, bool keep)
  {
    const char quote = *p_;
    if (quote != '"' && quote != '\'') {
      return false;
    }
    const char* start = ++p_;
    while (p_ < end_ && !Is(*p_, kValueStop)) {
      ++p_;
    }
    if (p_ < end_ && *p_ == quote) {
      attribute.value = std::string_view(start, static_cast<std::size_t>(p_ - start));
      ++p_;
      if (keep) {
        attribute.hash = strings_.Prepare(attribute.value);
      }
      return true;
    }
    // The slow way, for a value with references or line ends.
    decoded_.assign(start, static_cast<std::size_t>(p_ - start));
    for (;;) {
      if (p_ == end_) {
        return false;
      }
      const char c = *p_;
      if (c == quote) {
        ++p_;
        break;
      }
      if (c == '<') {
        return false;
      }
      if (c == '&') {
        if (!Reference(decoded_)) {
          return false;
        }
        continue;
      }
      if (c == '\r' || c == '\n' || c == '\t') {
        decoded_ += ' ';
        p_ += c == '\r' && p_ + 1 < end_ && p_[1] == '\n' ? 2 : 1;
        continue;
      }
      decoded_ += c;  // the other quote
      ++p_;
    }
    if (keep) {
      attribute.value = strings_.Intern(decoded_);
      attribute.interned = true;
    }
    return true;
  }

  // No name twice in one element. Rows repeat the names of the row before in the same order;
  // those need no comparing again.
  bool DistinctNames()
  {
    const std::size_t count = attributes_.size();
    if (count == lastNames_.size()) {
      bool same = true;
      for (std::size_t i = 0; i < count && same; ++i) {
        same = SameText(attributes_[i].name, lastNames_[i]);
      }
      if (same) {
        return true;
      }
    }
    for (std::size_t i = 1; i < count; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (SameText(attributes_[i].name, attributes_[j].name)) {
          return false;
        }
      }
    }
    lastNames_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
      lastNames_[i] = attributes_[i].name;
    }
    return true;
  }

  bool AddRow()
  {
    if (attributes_.empty()) {
      return false;
    }
    const auto key = base::ParseDecimal<std::int32_t>(attributes_[0].value);
    if (!key) {
      return false;
    }
    DataRow row;
    row.Reserve(attributes_.size() - 1);
    for (std::size_t i = 1; i < attributes_.size(); ++i) {
      const Attribute& attribute = attributes_[i];
      const std::string_view value =
          attribute.interned ? attribute.value : strings_.Intern(attribute.value, attribute.hash);
      row.Add(ColumnName(i - 1, attribute.name), value);
    }
    // The same key twice is a fault expat words with both lines.
    return table_.Insert(*key, std::move(row));
  }

  std::string_view ColumnName(std::size_t index, std::string_view name)
  {
    if (index < columns_.size() && SameText(columns_[index], name)) {
      return columns_[index];
    }
    const std::string_view interned = strings_.Intern(name);
    if (index < columns_.size()) {
      columns_[index] = interned;
    } else {
      columns_.push_back(interned);
    }
    return interned;
  }

  std::string_view rowElement_;
  const char* p_;
  const char* end_;
  StringPool& strings_;
  DataTable& table_;
  std::vector<Attribute> attributes_;
  // The attribute names of the last element checked (views into the document) and the
  // interned column names of the last row.
  std::vector<std::string_view> lastNames_;
  std::vector<std::string_view> columns_;
  std::string decoded_;
};

}  // namespace

std::optional<DataTable> XmlTableReader::ReadFast(std::string_view tableName, std::string_view xml,
                                                  const std::shared_ptr<StringPool>& strings)
{
  DataTable table{std::string(tableName), strings};
  if (!IsXmlText(xml)) {
    return std::nullopt;
  }
  FastScan scan(tableName, xml, *strings, table);
  if (!scan.Run()) {
    return std::nullopt;
  }
  return table;
}

DataTable XmlTableReader::Read(std::string_view tableName, std::string_view xml, std::shared_ptr<StringPool> strings)
{
  if (!strings) {
    strings = std::make_shared<StringPool>();
  }
  if (std::optional<DataTable> table = ReadFast(tableName, xml, strings)) {
    return std::move(*table);
  }
  return ExpatTableReader::Read(tableName, xml, std::move(strings));
}

}  // namespace content
