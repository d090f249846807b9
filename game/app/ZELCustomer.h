// ZELCustomer: the customer record for shop and progress statistics, switched off in this
// program (nothing enables it). The one piece others read is its cheat-allowed flag, which
// stays false, so the developer mode can never be switched on through the configuration.
// HTTPHelper: the web helper whose every request fails; nothing in this program creates it.
#pragma once

#include <cstdint>
#include <string>

class ZELCustomer {
 public:
  static ZELCustomer* GetInstance();
  static void DestroyInstance();

  virtual ~ZELCustomer() = default;
  // Logs "ZELCustomer disabled" when not enabled.
  virtual void CheckEnabled();
  virtual void Unused1(int) {}
  virtual const std::string& GetInfoText() const { return m_infoText; }
  // Only when enabled: the id (narrowed, at most 1000 characters) and the channel name for the
  // channel clamped to 0..2: "default", "facebook", "subscribe".
  virtual void SetCustomerId(const wchar_t* id, int32_t channel);
  virtual void Unused4() {}
  virtual void NoteProgressA();
  virtual void NoteProgressB();
  virtual void RaiseProgressA(int32_t value);
  virtual void RaiseProgressB(int32_t value);
  virtual void Unused9(int, int) {}
  virtual void Unused10(int, int) {}
  virtual void Unused11(int, int) {}
  virtual void SetNotified() { m_notified = 1; }

  bool IsCheatAllowed() const { return m_cheatAllowed != 0; }
  // For tests only (no file, setting or input reaches it): a record that allows the developer
  // mode.
  void SetCheatAllowedForTest(bool allowed) { m_cheatAllowed = allowed ? 1 : 0; }
  // For tests: the record as an enabled build would have it.
  void SetEnabledForTest(bool enabled) { m_enabled = enabled ? 1 : 0; }
  const std::string& GetId() const { return m_id; }
  const std::string& GetChannel() const { return m_channel; }
  int32_t GetProgressMaxA() const { return m_progressA; }
  int32_t GetProgressMaxB() const { return m_progressB; }

 private:
  int32_t m_enabled = 0;
  std::string m_id;
  std::string m_infoText;
  std::string m_channel;
  int32_t m_progressA = 0;
  int32_t m_progressB = 0;
  uint8_t m_cheatAllowed = 0;
  uint8_t m_notified = 0;
};

class HTTPHelper {
 public:
  static HTTPHelper* GetInstance();
  // The helper when it was created, else null (the loading screen asks this way).
  static HTTPHelper* Instance();
  static void DestroyInstance();

  virtual ~HTTPHelper() = default;
  virtual int Request6(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int, void*) { return 0; }
  virtual int Request5(const wchar_t*, const wchar_t*, const wchar_t*, int, void*) { return 0; }
  virtual int Request4a(const wchar_t*, const wchar_t*, int, void*) { return 0; }
  virtual int Request4b(const wchar_t*, const wchar_t*, int, void*) { return 0; }
  virtual void Update() {}
};
