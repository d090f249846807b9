// Feeds arbitrary bytes to the XML loader, as a plain file and as the same bytes packed, then
// walks what was parsed through the layer's lookups, wide copies and typed reads, and prints it.
// Faults it traps on: the two forms giving different trees, and the layer's printing differing
// from the parser's own printing into a C stream.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlPack.h"

namespace {

using zelxml::TiXmlDocument;
using zelxml::TiXmlElement;
using zelxml::TiXmlNode;

std::string PrintedByParser(const TiXmlNode& node) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&buffer, &size);
  if (!stream) return std::string();
  node.Print(stream, 0);
  std::fclose(stream);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

std::string Printed(const TiXmlNode& node) {
  std::string text;
  node.Print(text, 0);
  return text;
}

// The bits of a read number: a cast of any float to an integer would be undefined for most.
uint32_t Bits(float number) {
  uint32_t bits = 0;
  std::memcpy(&bits, &number, sizeof bits);
  return bits;
}

void Exercise(TiXmlNode& node, int depth) {
  if (depth > 64) return;
  volatile uint32_t sink = 0;
  sink += node.ValueUtf8()[0];
  sink += node.GetTextDword() + static_cast<uint32_t>(node.GetTextInt()) + node.GetTextBool();
  sink += node.GetTextUtf8()[0] + Bits(node.GetTextFloat());
  if (TiXmlElement* element = node.ToElement()) {
    for (zelxml::TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
      const std::string name = a->Name();
      uint32_t dword = 0;
      bool flag = false;
      float number = 0;
      sink += a->DwordValue() + a->ColorValue() + a->BoolValue() + a->NameUtf8()[0] + a->ValueUtf8()[0];
      sink += a->QueryDwordValue(&dword) + a->QueryBoolValue(&flag) + a->QueryFloatValue(&number);
      sink += element->AttributeUpper(name.c_str(), &dword) != nullptr;
      sink += element->Attribute(a->NameUtf8(), &flag) != nullptr;
      sink += element->FindAttributeUpper(name) == a;
    }
  }
  for (TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
    const std::string value = child->Value();
    sink += node.FirstChildUpper(value) != nullptr;
    sink += node.FirstChildElementUpper(child->ValueUtf8()) != nullptr;
    sink += node.LastChild(value) != nullptr;
    Exercise(*child, depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TiXmlDocument plain;
  plain.LoadFromMemory(bytes.data(), bytes.size());
  // The same bytes packed: unless they already are packed, both forms hold one text.
  const std::string packed = zelxml::CXmlPack::Pack(bytes);
  TiXmlDocument unpacked;
  unpacked.LoadFromMemory(packed.data(), packed.size());
  const bool alreadyPacked = zelxml::CXmlPack::IsPacked(bytes.data(), bytes.size());
  // (An empty input packs to the magic alone, which is read as text.)
  if (size && !alreadyPacked && (Printed(plain) != Printed(unpacked) || plain.Error() != unpacked.Error())) __builtin_trap();
  if (Printed(plain) != PrintedByParser(plain)) __builtin_trap();

  Exercise(plain, 0);
  // Edits through wrappers that are still held.
  if (TiXmlElement* root = plain.RootElement()) {
    TiXmlNode* copy = root->Clone();
    if (TiXmlNode* first = root->FirstChild()) root->RemoveChild(first);
    root->SetAttribute(L"added", L"\x00E9");
    root->RemoveAttributeUpper("ADDED");
    plain.LinkEndChild(copy);
    root->Clear();
  }
  TiXmlDocument again;
  const std::string text = Printed(plain);
  again.LoadFromMemory(text.data(), text.size());
  return 0;
}
