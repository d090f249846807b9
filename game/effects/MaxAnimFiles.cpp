// The exported animation's files: the choice between the key file and the description, the key
// file field by field, and the description's nodes down to their sampled transforms.
//
// Key file (little-endian): frame count N, frame rate, ticks per frame, texture-offset flag,
// duration (float), N records of 64 bytes (position, direction, up, scale, alpha, a word that
// is ignored, U, V), the vertices-animated flag, then when it is set the vertex count V and
// V positions a frame. N and V are checked against the file's bytes before anything is sized
// from them, and a frame rate below 1 or a duration that is negative or no number fails.
#include <cmath>
#include <cstring>
#include <limits>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FileWinPC.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "effects/MaxAnim.h"
#include "scene/StaticObject3D.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\MaxAnim";

namespace {

// Five 4-byte fields stand before the first record: frame count, rate, ticks, texture flag and
// duration.
const int64_t kFileHeader = 20;
// Sixteen 4-byte fields: 12 floats for the four vectors, then alpha, the ignored word, U and V.
const int64_t kFrameRecord = 64;
// Caps the description's count attribute, which sizes the frames before any sample is read and,
// unlike the key file's count, is not held against a file size.
const int32_t kMaxSamples = 1000000;

// Little-endian fields read one by one from the file; a short read answers false.
class CFieldReader {
 public:
  explicit CFieldReader(zelfile::CFileWinPC& file) : m_file(file) {}
  bool Int(int32_t& value) {
    uint8_t b[4];
    if (m_file.Read(b, 4, 1) != 1) return false;
    // Built byte by byte, so the result does not depend on the machine's byte order.
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
  }
  bool Float(float& value) {
    int32_t bits = 0;
    if (!Int(bits)) return false;
    std::memcpy(&value, &bits, 4);
    return true;
  }
  bool Vector(zelmath::Vec3<float>& v) {
    // Each read depends on the one before it, so after a short read the remaining components keep
    // their old values.
    const bool x = Float(v.x), y = x && Float(v.y), z = y && Float(v.z);
    return x && y && z;
  }

 private:
  zelfile::CFileWinPC& m_file;
};

// The key file beside the description: its name up to the first '.' (leading dots skipped),
// then ".NODE.anim".
std::wstring KeyFileName(const std::wstring& file, const std::wstring& node) {
  size_t start = 0;
  while (start < file.size() && file[start] == L'.') ++start;
  // The first dot cuts the name, not the last: fish.v2.xml with node Tail gives fish.Tail.anim. A
  // name without a dot is used whole.
  const size_t dot = file.find(L'.', start);
  return file.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start) + L"." + node + L".anim";
}

// Null stands for a null element as well as for an absent attribute, so callers need one test.
const wchar_t* Attr(const zelxml::TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* a = element ? element->Attributes().FindUpper(name) : nullptr;
  return a ? a->ValueUtf8() : nullptr;
}

// The first "Node" of the root whose name is exactly `name`.
const zelxml::TiXmlElement* FindNode(const zelxml::TiXmlElement* root, const std::wstring& name) {
  for (const zelxml::TiXmlElement* node = root->IterateChildrenElementUpper("Node", nullptr); node;
       node = root->IterateChildrenElementUpper("Node", node)) {
    const wchar_t* nodeName = Attr(node, "name");
    if (nodeName && name == nodeName) return node;
  }
  return nullptr;
}

bool IsRoot(const zelxml::TiXmlElement* element) {
  const char* tag = element ? element->Value() : nullptr;
  return tag && zelxml::CXmlName::EqualIgnoringCase(tag, "MaxAnimation");
}

// What a frame holds when the description gives it no usable sample: direction +Z, up +Y, scale 1
// and alpha 1.
SMaxAnimFrame SampleDefaults() {
  SMaxAnimFrame frame;
  frame.direction = zelmath::Vec3<float>(0.0f, 0.0f, 1.0f);
  frame.up = zelmath::Vec3<float>(0.0f, 1.0f, 0.0f);
  frame.scale = zelmath::Vec3<float>(1.0f, 1.0f, 1.0f);
  frame.alpha = 1.0f;
  return frame;
}

}  // namespace

// Tries the key file first and parses the description only when that did not load. The result is 1
// also when the description has no MaxAnimation root or no node of that name; nothing is sampled
// then. Every failure returns 0.
int CMaxAnim::LoadAnimation(const wchar_t* file, const wchar_t* node) {
  if (!file || !node || !*file || !*node)
    return ZEL_FAIL(0, "", kSource, L"FileAnim or NameAnim in MaxAnim is empty");
  ClearAnimation();
  const std::wstring fileName = file;
  const std::wstring nodeName = node;

  const std::wstring keyFile = KeyFileName(fileName, nodeName);
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  // The tests run left to right, so LoadAnimFile is called only for a file that was found. A key
  // file that fails to load does not end the call, since the description is tried next. One with a
  // frame count of 0 counts as loaded, and the description is not read.
  bool loaded = fs && fs->FileExist(keyFile.c_str(), true, zelfile::RESOURCE_ANIMATION, true) && LoadAnimFile(keyFile);
  if (!loaded) {
    ClearAnimation();
    zelxml::TiXmlDocument document(fileName);
    if (!document.LoadFile())
      return ZEL_FAIL(0, "", kSource, L"MaxAnim. Can not load the animation %ls for %ls.", file, node);
    const zelxml::TiXmlElement* root = document.FirstChildElement();
    if (IsRoot(root)) {
      if (const zelxml::TiXmlElement* info = root->FirstChildElementUpper("SceneInfo")) {
        if (const zelxml::TiXmlAttribute* a = info->Attributes().FindUpper("frameRate")) m_frameRate = a->IntValue();
        if (const zelxml::TiXmlAttribute* a = info->Attributes().FindUpper("ticksPerFrame"))
          m_ticksPerFrame = a->IntValue();
      }
      // LoadNode divides by the frame rate, so a value below 1 has to stop here. The bad pair is
      // copied for the message, and the members go back to 30 and 160 so that the object does not
      // keep it.
      if (m_frameRate < 1 || m_ticksPerFrame < 1) {
        const int32_t rate = m_frameRate, ticks = m_ticksPerFrame;
        m_frameRate = 30;
        m_ticksPerFrame = 160;
        return ZEL_FAIL(0, "", kSource, L"MaxAnim. Frame rate %d or ticks per frame %d in %ls is below 1.", rate,
                        ticks, file);
      }
      std::wstring parent;
      if (const zelxml::TiXmlElement* found = FindNode(root, nodeName)) {
        if (const wchar_t* p = Attr(found, "parentNode")) parent = p;
        // Has to come before the parent's turn: this call sizes the frames that the parent's
        // controllers are then applied to.
        if (!LoadNode(found, true)) return 0;
      }
      // An empty or one-character name and the name "Scene Root" count as no parent.
      if (parent.size() > 1 && parent != L"Scene Root") {
        zelxml::TiXmlDocument again(fileName);
        if (!again.LoadFile())
          return ZEL_FAIL(0, "", kSource, L"MaxAnim. Can not load the animation %ls for %ls.", file, parent.c_str());
        const zelxml::TiXmlElement* parentRoot = again.FirstChildElement();
        const zelxml::TiXmlElement* found = IsRoot(parentRoot) ? FindNode(parentRoot, parent) : nullptr;
        // Passing false skips the parent's own Samples, so the frame count and duration set by the
        // node stand.
        if (found) LoadNode(found, false);
      }
    }
  }
  // Reached from both sources. Moving texture offsets can leave the range 0 to 1, where a clamped
  // texture would only repeat its edge.
  if (m_textureOffsetAnimated && m_model) m_model->GetMesh().SetAllTextureClamp(0);
  return 1;
}

// Reads everything into locals and writes the members at the very end, so a failure at any field
// leaves them as they were. A false result sends LoadAnimation on to the description.
bool CMaxAnim::LoadAnimFile(const std::wstring& name) {
  zelfile::CFileWinPC file;
  if (!file.OpenFS(name.c_str(), 1, true, zelfile::RESOURCE_ANIMATION))
    return ZEL_FAIL(false, "", kSource, L"MaxAnim. Can not open %ls.", name.c_str());
  const int64_t size = file.Size();
  CFieldReader in(file);
  int32_t count = 0;
  if (!in.Int(count)) return ZEL_FAIL(false, "", kSource, L"MaxAnim. No frame count in %ls.", name.c_str());
  if (count < 1) {
    // No frames is a valid file: it succeeds before the rest of the header is read and leaves the
    // members alone.
    if (count == 0) return true;
    return ZEL_FAIL(false, "", kSource, L"MaxAnim. Frame count %d in %ls is negative.", count, name.c_str());
  }
  bool ok = true;
  int32_t rate = 0, ticks = 0, textureFlag = 0;
  float duration = 0.0f;
  // The read stands to the left of &&, so it is made whatever ok already holds.
  ok = in.Int(rate) && ok;
  ok = in.Int(ticks) && ok;
  ok = in.Int(textureFlag) && ok;
  ok = in.Float(duration) && ok;
  if (!ok) return ZEL_FAIL(false, "", kSource, L"MaxAnim. %ls ends in its header.", name.c_str());
  if (rate < 1) return ZEL_FAIL(false, "", kSource, L"MaxAnim. Frame rate %d in %ls is below 1.", rate, name.c_str());
  if (!std::isfinite(duration) || duration < 0.0f)
    return ZEL_FAIL(false, "", kSource, L"MaxAnim. Duration in %ls is no length.", name.c_str());
  // The last record must at least begin within the file; a record cut short is read field by
  // field and says which field it lost.
  if (kFileHeader + kFrameRecord * (int64_t(count) - 1) >= size)
    return ZEL_FAIL(false, "", kSource, L"MaxAnim. Frame count %d is more than %ls holds.", count, name.c_str());

  // The check above ties count to the file's size: 3 frames need more than 20 + 64 * 2 = 148
  // bytes. A corrupt count therefore fails before this vector is sized.
  std::vector<SMaxAnimFrame> frames(static_cast<size_t>(count));
  for (SMaxAnimFrame& frame : frames) {
    // Read only to keep in step with the 64-byte record.
    int32_t ignored = 0;
    // A lost field clears ok but does not end the loop, so the log names each field that could not
    // be read.
    if (!in.Vector(frame.position)) ok = ZEL_FAIL(false, "", kSource, L"Error reading Skadr Pos from .anim file.");
    if (!in.Vector(frame.direction)) ok = ZEL_FAIL(false, "", kSource, L"Error reading Skadr Dir from .anim file.");
    if (!in.Vector(frame.up)) ok = ZEL_FAIL(false, "", kSource, L"Error reading Skadr Up from .anim file.");
    if (!in.Vector(frame.scale)) ok = ZEL_FAIL(false, "", kSource, L"Error reading Skadr Scale from .anim file.");
    if (!in.Float(frame.alpha)) ok = ZEL_FAIL(false, "", kSource, L"Error reading Skadr Alpha from .anim file.");
    if (!in.Int(ignored))
      ok = ZEL_FAIL(false, "", kSource, L"Error reading Skadr Vertex poiner from .anim file.");
    const bool u = in.Float(frame.u);
    const bool v = in.Float(frame.v);
    if (!u || !v) ok = ZEL_FAIL(false, "", kSource, L"Error reading Skadr UV from .anim file.");
  }
  int32_t verticesFlag = 0;
  ok = in.Int(verticesFlag) && ok;
  if (ok && verticesFlag) {
    int32_t vertexCount = 0;
    ok = in.Int(vertexCount);
    // The 8 bytes are the vertices flag and the vertex count. A position takes 12 bytes, so 100
    // vertices over 2 frames need 2400 bytes to be left. The sum is done in 64 bits because a
    // corrupt count could wrap a 32-bit product and pass.
    const int64_t left = size - (kFileHeader + kFrameRecord * count + 8);
    if (ok && (vertexCount < 0 || 12 * int64_t(vertexCount) * count > left))
      return ZEL_FAIL(false, "", kSource, L"MaxAnim. Vertex count %d is more than %ls holds.", vertexCount,
                      name.c_str());
    for (SMaxAnimFrame& frame : frames) {
      if (!ok) break;
      frame.vertices.resize(static_cast<size_t>(vertexCount));
      for (zelmath::Vec3<float>& p : frame.vertices) ok = in.Vector(p) && ok;
    }
  }
  file.Close();
  if (!ok) return false;
  // The commit point: every read has succeeded by now, so frames, rate and flags change together.
  EditFrames() = std::move(frames);
  m_frameRate = rate;
  m_ticksPerFrame = ticks;
  m_textureOffsetAnimated = textureFlag != 0 ? 1 : 0;
  m_duration = duration;
  m_verticesAnimated = verticesFlag != 0 ? 1 : 0;
  return true;
}

// With main set, the node's Samples size and fill the frames; in either case its controllers are
// then applied to the frames that exist. Only a samples count out of range returns false.
bool CMaxAnim::LoadNode(const zelxml::TiXmlElement* node, bool main) {
  if (main) {
    if (const zelxml::TiXmlElement* samples = node->FirstChildElementUpper("Samples")) {
      std::vector<SMaxAnimFrame>& frames = EditFrames();
      int64_t count = static_cast<int64_t>(frames.size());
      if (const zelxml::TiXmlAttribute* a = samples->Attributes().FindUpper("count")) count = a->IntValue();
      if (count < 0 || count > kMaxSamples)
        return ZEL_FAIL(false, "", kSource, L"MaxAnim. Samples count %lld is out of range.",
                        static_cast<long long>(count));
      frames.assign(static_cast<size_t>(count), SampleDefaults());
      // N samples span N - 1 intervals: 31 samples at 30 a second last 1 second. LoadAnimation has
      // already made sure that the rate is at least 1.
      m_duration = static_cast<float>(static_cast<double>(count - 1) / static_cast<double>(m_frameRate));
      // Advances only for an S with at least 12 numbers, so a short one is skipped and the next
      // takes its frame. Frames left over at the end keep the defaults, and S elements beyond the
      // count are ignored.
      size_t filled = 0;
      for (const zelxml::TiXmlElement* s = samples->IterateChildrenElementUpper("S", nullptr);
           s && filled < frames.size(); s = samples->IterateChildrenElementUpper("S", s)) {
        const std::vector<float> a = ParseMaxAnimNumbers(s->AttributeUpper("v"));
        if (a.size() < 12) continue;
        SMaxAnimFrame& frame = frames[filled++];
        // The last two components trade places in all three vectors: a stored 1, 2, 3 becomes 1,
        // 3, 2. The first three numbers, a[0] to a[2], are not used.
        frame.direction = zelmath::Vec3<float>(a[3], a[5], a[4]);
        frame.up = zelmath::Vec3<float>(a[6], a[8], a[7]);
        frame.position = zelmath::Vec3<float>(a[9], a[11], a[10]);
      }
    }
  }
  // A node without frames has nothing for its controllers to change.
  if (GetFrames().empty()) return true;
  for (const zelxml::TiXmlElement* controller = node->IterateChildrenElementUpper("Controller", nullptr); controller;
       controller = node->IterateChildrenElementUpper("Controller", controller))
    LoadController(controller);
  // Runs once for the node, after all of its controllers, so a load that also applies a parent can
  // come here twice.
  SampleKeys();
  return true;
}
