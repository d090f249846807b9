// zelgame::ETypeText, the text states of a control, and zelgame::CGUITextStyles, the text-style
// accessors of a control that draws its text with one description (SInitInfoText) per state:
// the button, the list box and the edit box. The control says which description a state
// writes and reads; these accessors are the same for all of them.
#pragma once

#include <cstdint>

#include "platform/os/WinTypes.h"
#include "widgets/InitInfoText.h"

namespace zelgame {

enum ETypeText { TXT_DEFAULT = 0, TXT_ACTIVE = 1, TXT_DOWN = 2, TXT_DISABLE = 3, TXT_FOCUS = 4, TXT_COUNT = 5 };

class CGUITextStyles {
 public:
  virtual ~CGUITextStyles() = default;

  // The setters write the state's description and return 0; for a state the control keeps no
  // description for they change nothing. The getters read it, 0 when there is none.
  virtual HRESULT SetEffectText(ETypeText type, uint32_t value);
  virtual HRESULT SetColorText(ETypeText type, uint32_t value);
  virtual HRESULT SetColorEffectText(ETypeText type, uint32_t value);
  virtual HRESULT SetOrientationText(ETypeText type, uint32_t value);
  virtual HRESULT SetEraseRect(ETypeText type, int value);
  virtual uint32_t GetEffectText(ETypeText type) const;
  virtual uint32_t GetColorText(ETypeText type) const;
  virtual uint32_t GetColorEffectText(ETypeText type) const;
  virtual uint32_t GetOrientationText(ETypeText type) const;
  virtual int GetEraseRect(ETypeText type) const;

 protected:
  // The description a setter writes for the state; null when the state keeps none.
  virtual SInitInfoText* TextStyleToWrite(ETypeText type) = 0;
  // The description a getter reads for the state; null when there is none.
  virtual const SInitInfoText* TextStyleToRead(ETypeText type) const = 0;
  // After a setter changed what the text's layout depends on (alignment, erase flag).
  virtual void TextLayoutChanged() {}
};

}  // namespace zelgame
