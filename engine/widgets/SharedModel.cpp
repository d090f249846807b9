/*
 * Loads a model into shared ownership; any LoadModel result other than 1 counts as failure.
 */
#include "widgets/SharedModel.h"

namespace zelgame {

SharedModel LoadSharedModel(const std::wstring& file, const wchar_t* name, uint32_t flags) {
  SharedModel model = std::make_shared<CStaticObject3D>();
  if (model->LoadModel(file.c_str(), name ? name : L"", flags) != 1) return SharedModel();
  return model;
}

}  // namespace zelgame
