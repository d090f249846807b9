/*
 * Holds a customer's id, channel and two progress marks in one object made on first use, and
 * manages the single HTTPHelper the same way. While m_enabled is false the setters change nothing;
 * the progress methods can raise a mark but not lower it.
 */
#include "app/ZELCustomer.h"

#include <algorithm>

#include "app/PathText.h"
#include "core/DebugLog.h"

namespace {

const wchar_t* const kSource = L"..\\Engine\\Helpers\\source\\ZELCustomer";
ZELCustomer* g_customer = nullptr;
HTTPHelper* g_http = nullptr;

}  // namespace

ZELCustomer* ZELCustomer::GetInstance() {
  if (!g_customer) g_customer = new ZELCustomer();
  return g_customer;
}

void ZELCustomer::DestroyInstance() {
  delete g_customer;
  g_customer = nullptr;
}

void ZELCustomer::CheckEnabled() {
  if (!m_enabled) ZEL_LOG_INFO("", kSource, L"ZELCustomer disabled");
}

void ZELCustomer::SetCustomerId(const wchar_t* id, int32_t channel) {
  if (!m_enabled) return;
  // Room for 1000 bytes and the terminator; a longer id is cut before the unit that would not fit.
  char narrow[1001];
  WideToUtf8(id ? id : L"", narrow, sizeof(narrow));
  m_id = narrow;
  static const char* const kChannels[] = {"default", "facebook", "subscribe"};
  // Channels out of range are clamped: -1 gives "default", 7 gives "subscribe".
  m_channel = kChannels[std::min(std::max(channel, 0), 2)];
}

void ZELCustomer::NoteProgressA() {
  if (m_enabled) m_progressA = std::max(m_progressA, 1);
}

void ZELCustomer::NoteProgressB() {
  if (m_enabled) m_progressB = std::max(m_progressB, 1);
}

void ZELCustomer::RaiseProgressA(int32_t value) {
  if (m_enabled) m_progressA = std::max(m_progressA, value);
}

void ZELCustomer::RaiseProgressB(int32_t value) {
  if (m_enabled) m_progressB = std::max(m_progressB, value);
}

HTTPHelper* HTTPHelper::GetInstance() {
  if (!g_http) g_http = new HTTPHelper();
  return g_http;
}

// Unlike GetInstance this makes nothing, so it answers null before the first GetInstance and after
// DestroyInstance.
HTTPHelper* HTTPHelper::Instance() { return g_http; }

void HTTPHelper::DestroyInstance() {
  delete g_http;
  g_http = nullptr;
}
