// A game window whose answers a test chooses and which records what the window stack did to it:
// its Show calls with the previous top window, its updates with or without a cursor, its draws
// (into a shared list, in drawing order) and the close requests it was asked.
#pragma once

#include <string>
#include <vector>

#include "interface/WSBase.h"

namespace interface_test {

class CTestWindow : public Interface::CWSBase {
 public:
  CTestWindow(std::string name, int32_t layer, std::vector<int32_t> states, std::vector<std::string>* drawn = nullptr)
      : m_name(std::move(name)), m_drawn(drawn) {
    m_layer = layer;
    m_states.insert(states.begin(), states.end());
  }

  HRESULT Update(float, zelgame::CMouseCursor* cursor) override {
    ++updates;
    if (cursor) ++updatesWithCursor;
    return updateAnswer;
  }
  HRESULT Render() override {
    if (m_drawn) m_drawn->push_back(m_name);
    return renderAnswer;
  }
  void Show(Interface::CWSBase* previousTop) override {
    shownAfter.push_back(previousTop);
    CWSBase::Show(previousTop);
  }
  void OnActivate() override { ++activations; }
  bool RequestClose() override {
    ++closeRequests;
    return closeAnswer;
  }
  void SetLayer(int32_t layer) { m_layer = layer; }

  int updates = 0;
  int updatesWithCursor = 0;
  int activations = 0;
  int closeRequests = 0;
  HRESULT updateAnswer = 0;
  HRESULT renderAnswer = 0;
  bool closeAnswer = true;
  std::vector<Interface::CWSBase*> shownAfter;

 private:
  std::string m_name;
  std::vector<std::string>* m_drawn;
};

}  // namespace interface_test
