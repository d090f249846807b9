// What the cursor and hint tests share: the render system on the recording device with its log
// captured, a scratch data folder with the file system rooted there, the test render settings
// and a description parsed from text.
#pragma once

#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "render/RenderSystemFixture.h"

namespace moru_test {

class CCursorTest : public CRenderSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A 32-bit TGA of (frames * 32) x 32 in the scratch folder, frame k filled with colour k of
  // kFrameColours; its full path.
  std::string Strip(const std::string& name, int frames);
  // The root element of the parsed text (kept until the next Parse).
  zelxml::TiXmlElement* Parse(const std::string& xml);

  static const uint32_t kFrameColours[4];  // B in the low byte, as the file stores it
  std::unique_ptr<CScratchDir> m_data;
  zelxml::TiXmlDocument m_doc;
};

}  // namespace moru_test
