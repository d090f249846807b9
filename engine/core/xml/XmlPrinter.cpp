/*
 * Turns a TinyXML tree or a single attribute into text at the end of the caller's string. The
 * public Append picks the form by node type. An element writes its attributes and then hands each
 * child back to Append one level deeper, so control alternates between the two until the leaves
 * are reached. Attribute names, attribute values and plain texts pass through ValidUtf8 before the
 * library escapes them. The only state is the growing string.
 */
#include "core/xml/XmlPrinter.h"

#include <cstdint>

namespace zelxml {

namespace {

// The text with every byte that starts no valid UTF-8 sequence (a stray continuation byte, a cut
// or overlong sequence, a surrogate, a value past U+10FFFF) written as U+FFFD: a document read
// from damaged bytes is saved as one that reads again.
std::string ValidUtf8(const std::string& in) {
  std::string out;
  out.reserve(in.size());
  const size_t n = in.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    size_t length = 0;
    uint32_t code = 0;
    // Lead bytes 0xC0, 0xC1, 0x80 to 0xBF and 0xF5 and up match no branch, so length stays 0 and
    // the byte is refused below. For E2 82 AC the lead gives 2, the next byte 0x82 and the last
    // 0x20AC.
    if (c < 0x80) length = 1, code = c;
    else if (c >= 0xC2 && c <= 0xDF) length = 2, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) length = 3, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) length = 4, code = c & 0x07;
    bool valid = length > 0 && i + length <= n;
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char d = static_cast<unsigned char>(in[i + k]);
      if ((d & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (d & 0x3F);
    }
    // Right in shape but not in value: E0 80 80 spells 0 in three bytes, and ED A0 80 gives the
    // surrogate 0xD800.
    if (valid && length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
    if (valid && length == 4 && (code < 0x10000 || code > 0x10FFFF)) valid = false;
    if (!valid) {
      out += "\xEF\xBF\xBD";
      // Only the bad lead is skipped, so what follows is tried afresh: E2 41 becomes U+FFFD and
      // then 'A'.
      ++i;
      continue;
    }
    out.append(in, i, length);
    i += length;
  }
  return out;
}

void AppendAttribute(std::string& out, const ::TiXmlAttribute& attribute) {
  // EncodeString appends to its target, so both strings must start empty.
  std::string name, value;
  ::TiXmlBase::EncodeString(ValidUtf8(attribute.NameTStr()), &name);
  ::TiXmlBase::EncodeString(ValidUtf8(attribute.ValueStr()), &value);
  // As the parser's own printer: single quotes around a value that holds a double one.
  const char quote = attribute.ValueStr().find('"') == std::string::npos ? '"' : '\'';
  out += name;
  out += '=';
  out += quote;
  out += value;
  out += quote;
}

void Indent(std::string& out, int depth) {
  for (int i = 0; i < depth; ++i) out += "    ";
}

void AppendElement(std::string& out, const ::TiXmlElement& element, int depth) {
  Indent(out, depth);
  out += '<';
  out += element.ValueStr();
  for (const ::TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
    out += ' ';
    AppendAttribute(out, *attribute);
  }
  const ::TiXmlNode* first = element.FirstChild();
  if (!first) {
    out += " />";
    return;
  }
  out += '>';
  // A lone text stays on the line of its tags, as in <a>text</a>, since a line break or indent
  // here would be read back as part of the text.
  if (first == element.LastChild() && first->ToText()) {
    CXmlPrinter::Append(out, *first, depth + 1);
  } else {
    for (const ::TiXmlNode* child = first; child; child = child->NextSibling()) {
      // Text among other children follows directly, without a line break; other nodes start a line
      // of their own.
      if (!child->ToText()) out += '\n';
      CXmlPrinter::Append(out, *child, depth + 1);
    }
    out += '\n';
    Indent(out, depth);
  }
  out += "</";
  out += element.ValueStr();
  out += '>';
}

void AppendText(std::string& out, const ::TiXmlText& text, int depth) {
  if (text.CDATA()) {
    out += '\n';
    Indent(out, depth);
    out += "<![CDATA[";
    // Written raw: entities are not resolved inside CDATA, so escaping would change the content.
    out += text.ValueStr();
    out += "]]>\n";
    return;
  }
  std::string encoded;
  ::TiXmlBase::EncodeString(ValidUtf8(text.ValueStr()), &encoded);
  out += encoded;
}

}  // namespace

void CXmlPrinter::Append(std::string& out, const ::TiXmlNode& node, int depth) {
  switch (node.Type()) {
    case ::TiXmlNode::TINYXML_DOCUMENT:
      for (const ::TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        Append(out, *child, depth);
        out += '\n';
      }
      break;
    case ::TiXmlNode::TINYXML_ELEMENT: AppendElement(out, *node.ToElement(), depth); break;
    case ::TiXmlNode::TINYXML_TEXT: AppendText(out, *node.ToText(), depth); break;
    case ::TiXmlNode::TINYXML_COMMENT:
      Indent(out, depth);
      out += "<!--";
      out += node.ValueStr();
      out += "-->";
      break;
    // With a null stream the library's Print writes to the string alone.
    case ::TiXmlNode::TINYXML_DECLARATION: node.ToDeclaration()->Print(nullptr, depth, &out); break;
    default:
      Indent(out, depth);
      out += '<';
      out += node.ValueStr();
      out += '>';
      break;
  }
}

void CXmlPrinter::Append(std::string& out, const ::TiXmlAttribute& attribute) { AppendAttribute(out, attribute); }

}  // namespace zelxml
