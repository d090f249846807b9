// zelgame::CDialogManager: scripted conversations of speech bubbles. It reads a dialogs file
// (named screen positions, opening and closing moves, one bubble style and any number of named
// dialogs), keeps a pool of bubbles and runs one dialog at a time as a queue of steps: messages
// open bubbles; click, time and stop steps close the messages shown before them. Listeners hear
// when a dialog starts, when each bubble opens and closes and when the dialog ends:
//   0x800  the dialog was started          payload: std::wstring* (the dialog name)
//   0x2000 a message's bubble opens         payload: std::pair<std::wstring, std::wstring>*
//                                                    (position name, dialog name)
//   0x4000 a message's bubble closes        payload: the same pair
//   0x1000 the dialog's queue ran empty     payload: std::wstring* (the dialog name)
// The payloads live only for the call. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "platform/os/WinTypes.h"
#include "scene/BaseGeometryObject.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

class CMislya;

class CDialogManager : public CBaseGeometryObject {
 public:
  enum EStepKind : int32_t { STEP_MESSAGE = 0, STEP_CLICK = 1, STEP_TIME = 2, STEP_STOP = 3 };
  enum EEvent : uint32_t {
    EVENT_START = 0x800,
    EVENT_END = 0x1000,
    EVENT_OPEN = 0x2000,
    EVENT_CLOSE = 0x4000,
  };

  struct SPosition {
    zelmath::Vec3<float> position;
    uint32_t hFlags = 1;  // 0 left, 1 centre, 2 right
    uint32_t vFlags = 4;  // 0 top, 4 centre, 8 bottom
  };
  struct SMove {
    float time = 1;
    float alphaBegin = 0, alphaEnd = 1;
    float scaleBegin = 0.1f, scaleEnd = 1;
  };
  struct SMessageInfo {
    std::wstring text;
    std::wstring positionName;
    std::wstring begMove = L"Default";
    std::wstring endMove = L"Default";
    float waitTime = 0;
    int32_t kind = STEP_MESSAGE;
    int32_t slot = -1;  // pool entry of its bubble, -1 none
    float elapsed = 0;
    int32_t wrap = 0;
    std::wstring wrapString;
    float maxLength = 0;  // handed to the bubble as its width
    float width = 0;      // handed to the bubble as its maximum length
    uint32_t dock = 0;
    SInitInfoKeyText textRef;
    // The reference of the start's text when this message showed it (empty otherwise), and that
    // text, so that a language change keeps what the caller asked for.
    SInitInfoKeyText overrideRef;
    std::wstring overrideText;
    bool usedOverride = false;
  };
  enum EPoolState : int32_t { POOL_FREE = 0, POOL_IN_USE = 1, POOL_CLOSING = -1 };
  struct SPoolEntry {
    CMislya* bubble = nullptr;
    uint32_t dock = 0;
    int32_t state = POOL_FREE;
  };

  CDialogManager();
  CDialogManager(const CDialogManager&) = delete;
  CDialogManager& operator=(const CDialogManager&) = delete;
  ~CDialogManager() override;

  using CBaseGeometryObject::Load;
  using CBaseGeometryObject::Stop;

  // Opens the bubble of a message in the first free pool entry; nothing when none is free or
  // the position is unknown (the step then keeps no bubble).
  virtual void InitMislya(SMessageInfo& step);
  // Closes the bubble a message holds; nothing for a step without one.
  virtual void EndMislya(SMessageInfo& step);
  // Hands the event to every listener in order.
  virtual void OnCalculateEvent(unsigned long code, void* payload);
  // Release, then the file. E_FAIL (logged) when the file does not load, else 1 (also without
  // a "Dialogs" root).
  virtual HRESULT Load(const wchar_t* file, unsigned long flags);
  // After a language change: the texts again from the text manager, the open bubbles laid out anew.
  virtual void ReLoadTexts();
  // Starts the named dialog, with `text` (and its reference) replacing the first message's
  // text when given. 0 when no dialog has the name, else 1.
  virtual int StartDialog(const wchar_t* name, const wchar_t* text, SInitInfoKeyText* textRef);
  virtual int GetActive() { return m_active; }
  // Ends the running dialog at once: every bubble stopped and freed.
  virtual void Stop();
  // The name of the dialog started last.
  virtual const wchar_t* GetTempNameDialog() { return m_runningName.c_str(); }
  virtual void ClearListEvent() { m_listeners.clear(); }
  // A null or already listed object is not added; listeners are not owned.
  virtual void PushListEvent(CBaseObject* listener);
  virtual void EraseListEvent(CBaseObject* listener);
  // Lets one Stop step pass.
  virtual void NextMessage() { ++m_releaseCount; }

  // Every pool bubble's Load or UnLoad; 1.
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Render() override;
  HRESULT ReInit() override;
  HRESULT Release(int flags) override;

  // Read-only views for tools and tests.
  const std::vector<SPoolEntry>& GetPool() const { return m_pool; }
  const std::vector<SMessageInfo>& GetQueue() const { return m_queue; }
  const std::map<std::wstring, std::vector<SMessageInfo>>& GetDialogs() const { return m_dialogs; }
  const std::map<std::wstring, SMove>& GetBeginMoves() const { return m_beginMoves; }
  const std::map<std::wstring, SMove>& GetEndMoves() const { return m_endMoves; }
  const std::map<std::wstring, SPosition>& GetPositions() const { return m_positions; }
  int GetReleaseCount() const { return m_releaseCount; }

 protected:
  void ReadMoves(const zelxml::TiXmlElement* root, bool begin);
  void ReadPositions(const zelxml::TiXmlElement* root);
  // The dialog's steps; the most messages stored before a closing step.
  int ReadDialog(const zelxml::TiXmlElement& dialog, const wchar_t* defaultGroup, std::vector<SMessageInfo>& steps);
  void CreatePool(zelxml::TiXmlElement* style, int size, uint32_t flags);
  void FreePool();
  // Lays out a message's text in its bubble at its position, as opening does.
  void LayOut(SMessageInfo& step, SPoolEntry& entry, const SPosition& position, const std::wstring& text);
  void SendPair(uint32_t code, const SMessageInfo& step);
  // Closes the messages before `index` and drops the steps up to and including it. False when
  // a listener started, stopped or released meanwhile (the queue is then no longer this walk's).
  bool CloseBefore(size_t index, uint64_t generation);

  std::map<std::wstring, SPosition> m_positions;
  std::map<std::wstring, SMove> m_beginMoves;
  std::map<std::wstring, SMove> m_endMoves;
  std::map<std::wstring, std::vector<SMessageInfo>> m_dialogs;
  std::vector<SPoolEntry> m_pool;
  std::wstring m_runningName;
  std::vector<SMessageInfo> m_queue;
  std::vector<CBaseObject*> m_listeners;
  int32_t m_active = 0;
  int32_t m_releaseCount = 0;
  int32_t m_wrap = 0;
  std::wstring m_wrapString;
  float m_maxLength = 400;
  std::wstring m_overrideText;
  SInitInfoKeyText m_overrideRef;
  int32_t m_widthScreen = 1024;
  int32_t m_heightScreen = 768;
  // Moves on at every start, stop and release, so that a walk of the queue sees a listener's.
  uint64_t m_generation = 0;
};

}  // namespace zelgame
