/*
 * Appends the text of a node tree to a string. The node overload of Append picks the form by node
 * type, and an element calls it again for its children one level deeper, so the two recurse
 * together down the tree. Text already in the string is kept.
 */
#include "core/XmlPrinter.h"

namespace zelxml {

namespace {

void Indent(std::string& out, int depth) {
  for (int i = 0; i < depth; ++i) out += "    ";
}

void AppendElement(std::string& out, const ::TiXmlElement& element, int depth) {
  Indent(out, depth);
  out += '<';
  out += element.ValueStr();
  for (const ::TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
    out += ' ';
    CXmlPrinter::Append(out, *attribute);
  }
  const ::TiXmlNode* first = element.FirstChild();
  if (!first) {
    out += " />";
    return;
  }
  out += '>';
  // A lone text child stays on one line with both tags, because a line break or indent added there
  // would be read back as part of the text.
  if (first == element.LastChild() && first->ToText()) {
    CXmlPrinter::Append(out, *first, depth + 1);
  } else {
    for (const ::TiXmlNode* child = first; child; child = child->NextSibling()) {
      // Text in mixed content follows directly on what precedes it; other children start a new
      // line and indent themselves.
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
  // CDATA is written raw, since entities are not decoded inside it; other text is encoded, so an
  // ampersand becomes an entity.
  if (text.CDATA()) {
    out += '\n';
    Indent(out, depth);
    out += "<![CDATA[";
    out += text.ValueStr();
    out += "]]>\n";
    return;
  }
  std::string encoded;
  ::TiXmlBase::EncodeString(text.ValueStr(), &encoded);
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
    // With a null stream the library writes to the string alone.
    case ::TiXmlNode::TINYXML_DECLARATION: node.ToDeclaration()->Print(nullptr, depth, &out); break;
    default:
      Indent(out, depth);
      out += '<';
      out += node.ValueStr();
      out += '>';
      break;
  }
}

void CXmlPrinter::Append(std::string& out, const ::TiXmlAttribute& attribute) { attribute.Print(nullptr, 0, &out); }

}  // namespace zelxml
