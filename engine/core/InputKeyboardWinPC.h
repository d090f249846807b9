// zelcore::CInputKeyboardWinPC: polls the platform's keyboard state once a frame and keeps the
// display lit while keys are in use.
#pragma once

#include "core/BaseInputKeyboard.h"

namespace zelcore {

class CInputKeyboardWinPC : public CBaseInputKeyboard {
 public:
  CInputKeyboardWinPC() = default;

  HRESULT Init() override { return S_OK; }
  HRESULT ReInit() override { return CBaseInputKeyboard::Init(); }
  HRESULT Update() override;
  HRESULT Release() override { return CBaseInputKeyboard::Release(); }
};

// The keyboard, created on first use; null when allocation fails. Main thread only.
CBaseInputKeyboard* CGlobalKeyboardGetInstance();
CInputKeyboardWinPC* CGlobalKeyboardGetInstance2();
void GlobalKeyboardDestroy();
// Whether the singleton exists, without making it.
bool GlobalKeyboardExists();

}  // namespace zelcore
