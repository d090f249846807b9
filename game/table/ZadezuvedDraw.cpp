// Drawing the table in its layers, and fitting the layout to the screen: the stock and open
// places put back to their height less the screen offset, the tableau moved so that it clears
// the stock by 160 units, and scaled down on x and z when it is still too tall.
//
// The fit gives every table object the identity before it decides, and also sets the table
// matrix back to the identity, so that the face-up pass and the auto-player always use the
// matrix the table is drawn with. The screen height is the render system's orthographic view;
// without a render system the tableau is left where it lies.
#include <algorithm>
#include <cmath>

#include "effects/MaxAnim.h"
#include "progress/Player.h"
#include "table/TableServices.h"
#include "table/Zadezuved.h"
#include "render/BaseRenderSystem.h"

namespace {

using V = zelmath::Vec3<float>;

// The gap the fit leaves between the stock and the lowest tableau card.
const float kStockGap = 150.0f;
// How far the highest card may come to the top of the screen, and the top margin.
const float kTopReach = 75.0f;
const float kTopMargin = 90.0f;

// Half the orthographic view height; 0 when there is no render system.
float HalfScreenHeight() {
  if (!zelcore::GlobalRenderSystemExists()) return 0.0f;
  return zelcore::CGlobalRenderSystemGetInstance()->GetOrthoFovY() * 0.5f;
}

}  // namespace

ITableModel* CZadezuved::BackModel() const {
  return m_cardModels.empty() ? nullptr : m_cardModels.back();
}

void CZadezuved::DrawFaceOrBack(CCard& card) {
  ITableModel* back = BackModel();
  card.Draw(card.IsFaceUp() || !back ? ModelOf(card) : back);
}

void CZadezuved::Render() {
  if (!m_cardModels.empty()) {
    ITableModel* back = BackModel();
    for (CCard& card : m_stock) {
      if (!card.IsFaceUp()) card.Draw(back);
    }

    // Closed tableau cards; while bonus 101 shows them, the face under a fading back.
    for (CCard& card : m_tableau) {
      if (card.IsFaceUp() || card.GetKind() == CCard::KIND_NONE || card.IsMoving()) continue;
      if (m_showClosedLevel <= 0.0f) {
        card.Draw(back);
        continue;
      }
      ITableModel* face = ModelOf(card);
      if (face) {
        const float depth = back ? back->GetPosition3D().y : 0.0f;
        face->SetAlpha(0.5f + 0.08f * depth);
        card.Draw(face);
        face->SetAlpha(1.0f);
      }
      if (back) {
        back->SetAlpha(1.0f - m_showClosedLevel);
        card.Draw(back);
        back->SetAlpha(1.0f);
      }
    }

    // Open tableau cards with their bombs and overlays; dimmed while the closed ones show.
    ITableModel* chain = m_cardModels.size() > CCard::PICTURE_CHAIN ? m_cardModels[CCard::PICTURE_CHAIN] : nullptr;
    ITableModel* turnover = m_cardModels.size() > CCard::PICTURE_TURNOVER ? m_cardModels[CCard::PICTURE_TURNOVER] : nullptr;
    for (CCard& card : m_tableau) {
      if (!card.IsFaceUp() || card.GetKind() == CCard::KIND_NONE || card.IsMoving()) continue;
      ITableModel* face = ModelOf(card);
      if (face && m_showClosedLevel > 0.0f) {
        face->SetAlpha((1.0f - m_showClosedLevel) * 0.85f + 0.15f);
        card.Draw(face);
        face->SetAlpha(1.0f);
      } else {
        card.Draw(face);
      }
      card.DrawBomb(m_bombModels);
      if (card.GetBombTimer().m_exploded && m_cardsTimeEffect) {
        m_cardsTimeEffect->SetPosition3DWithParticles(card.GetPosition());
        m_cardsTimeEffect->Render();
      }
      if (card.IsChained()) {
        card.Draw(chain);
      } else if (card.GetAdditionalKind() != CCard::KIND_NONE) {
        card.Draw(turnover);
      }
    }

    if (m_cardEffect) m_cardEffect->Render();

    // The open pile from its bottom: only the top card, or, while cards fly in, everything
    // from the card under the lowest moving one.
    std::vector<CCard*> pile;
    for (auto it = m_openPile.rbegin(); it != m_openPile.rend(); ++it) pile.push_back(&*it);
    size_t from = pile.empty() ? 0 : pile.size() - 1;
    for (size_t i = 0; i < pile.size(); ++i) {
      if (!pile[i]->IsMoving()) continue;
      from = i > 0 ? i - 1 : 0;
      break;
    }
    for (size_t i = from; i < pile.size(); ++i) DrawFaceOrBack(*pile[i]);

    for (CCard& card : m_stock) {
      if (card.IsFaceUp()) card.Draw(ModelOf(card));
    }

    // Moving tableau cards: during the deal the last dealt first.
    auto drawMoving = [&](CCard& card) {
      if (card.IsMoving() && card.GetKind() != CCard::KIND_NONE) DrawFaceOrBack(card);
    };
    if (m_dealt) {
      for (CCard& card : m_tableau) drawMoving(card);
    } else {
      for (auto it = m_tableau.rbegin(); it != m_tableau.rend(); ++it) drawMoving(*it);
    }
    for (SChainFlight& flight : m_chainFlights) flight.Render();
    for (SLockKeyFlight& flight : m_lockKeyFlights) flight.Render();
  }

  for (std::vector<CMaxAnim*>& group : m_blockerAnims) {
    for (CMaxAnim* anim : group) {
      if (anim) anim->Render();
    }
  }

  if (m_showPlaces) {
    for (ITablePlace* place : m_places) {
      if (place) place->Render();
    }
  }
  m_scoreEffect.Render();
  m_flyingPoints.Render();
  for (SCardTrail& trail : m_cardTrails) trail.Render();
  RenderLevelCompleted();
  if (m_jokerCard.IsMoving()) m_jokerCard.Draw(ModelOf(m_jokerCard));
}

void CZadezuved::RenderLevelCompleted() {
  if (m_winEffect) m_winEffect->Render();
  m_levelCompletedGreeting.Render();
  if (m_winEffect2) m_winEffect2->Render();
}

void CZadezuved::FitToScreen() {
  const STableServices& services = TableServices();
  if (m_deckModel && m_openCardModel) {
    const float offset = services.screenOffsetY ? services.screenOffsetY() : 0.0f;
    for (ITablePlace* place : {m_deckModel, m_openCardModel}) {
      place->LoadPosZ();
      place->AddPositionZ3D(-offset);
    }
    SetTableScale(1.0f);

    const V stock = m_deckModel->GetPosition3D();
    const V open = m_openCardModel->GetPosition3D();
    if (m_cardEffect) m_cardEffect->SetPosition3D(open);
    m_placesMin.z = stock.z;
    if (!m_stock.empty()) {
      for (CCard& card : m_stock) {
        V p = card.GetPosition();
        p.z = stock.z;
        card.SetPosition(p);
      }
      for (CCard& card : m_openPile) {
        V p = card.GetPosition();
        p.z = open.z;
        card.SetPosition(p);
      }
    }

    const float h = HalfScreenHeight();
    if (!m_tableau.empty() && h > 0.0f) {
      float lowest = 0.0f, highest = 0.0f;
      bool first = true;
      for (const CCard& card : m_tableau) {
        const float z = card.IsMoving() ? card.GetMoveTarget().z : card.GetPosition().z;
        lowest = first ? z : std::min(lowest, z);
        highest = first ? z : std::max(highest, z);
        first = false;
      }
      const float d = lowest - stock.z;
      const float top = h - kTopMargin;
      if (d < kStockGap || highest + kTopReach > top) {
        const float shift = (kStockGap - d) + 10.0f;
        if (std::fabs(shift) > 5.0f) {
          for (CCard& card : m_tableau) {
            card.SetPosition(card.GetPosition() + V(0.0f, 0.0f, shift));
            card.ShiftHome(0.0f, shift);
          }
          highest += shift;
        }
        // A screen too low for the top margin would give no scale or a mirrored one.
        const float scale = (h + top) / (h + highest + kTopReach);
        if (highest + kTopReach > top && scale > 0.0f) SetTableScale(scale);
      }
    }
  }

  if (services.reanchorTableWindows) {
    const CPlayer* player = TableCurrentPlayer();
    services.reanchorTableWindows(player && !player->tutorialDone);
  }
}

void CZadezuved::SetTableScale(float scale) {
  // Scaled about the height k: at scale 1 the identity.
  const float k = (m_deckModel ? m_deckModel->GetPosition3D().z + 70.0f : 70.0f) - HalfScreenHeight();
  zelmath::Mat4<float> matrix;
  matrix(0, 0) = scale;
  matrix(2, 2) = scale;
  matrix(3, 2) = k * scale - (k * scale) * scale;
  for (ITablePlace* place : m_places) {
    if (place) place->SetWorldMatrix3D(matrix);
  }
  for (const std::vector<ITableModel*>* models : {&m_cardModels, &m_bombModels}) {
    for (ITableModel* model : *models) {
      if (model) model->SetWorldMatrix3D(matrix);
    }
  }
  if (m_deckModel) m_deckModel->SetWorldMatrix3D(matrix);
  if (m_openCardModel) m_openCardModel->SetWorldMatrix3D(matrix);
  if (m_cardEffect) m_cardEffect->SetWorldMatrix3D(matrix);
  m_flyingPoints.SetWorldMatrix(matrix);
  for (std::vector<CMaxAnim*>& group : m_blockerAnims) {
    for (CMaxAnim* anim : group) {
      if (anim) anim->SetWorldMatrix3D(matrix);
    }
  }
  m_screenTransform = matrix;
}

zelmath::Vec3<float> CZadezuved::GetObjectPosition(const std::wstring& name) const {
  if (name == L"Deck" && m_deckModel) return m_deckModel->GetPosition3D();
  for (const ITablePlace* place : m_places) {
    if (place && place->GetNameModel() == name) return place->GetPosition3D();
  }
  return V();
}
