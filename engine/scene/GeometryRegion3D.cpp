/*
 * Builds a table of running area shares from a model's triangles and draws random points from it.
 * CreateRegion fills two parallel vectors, one of triangles and one of shares; GenPoint picks a
 * share at random, then a point inside that triangle. SetEtalonPloshad divides by the total area,
 * so it has to follow CreateRegion, which also switches the thinning off.
 */
#include "scene/GeometryRegion3D.h"

#include <cmath>

#include "core/Random.h"
#include "core/Triangle3.h"
#include "mesh/MeshTri.h"

namespace zelgame {

bool CGeometryRegion3D::Empty() const { return m_triangles.empty(); }

int CGeometryRegion3D::CreateRegion(zelcore::CMeshTri& model) {
  if (model.Empty()) return 0;
  unsigned count = model.GetCountTri();
  if (count == 0) return 0;
  std::vector<zelmath::Triangle3<float>> triangles(count);
  model.GetListTri(triangles, count, false);
  m_triangles.clear();
  m_weights.clear();
  if (count == 0) return 0;
  m_totalArea = 0.0f;
  for (unsigned i = 0; i < count && i < triangles.size(); ++i) {
    const zelmath::Triangle3<float>& t = triangles[i];
    const STriangle record{t.a, t.b - t.a, t.c - t.a};
    m_triangles.push_back(record);
    const float q = record.ab.Cross(record.ac).LengthSq();
    const float area = 0.5f * (q == 1.0f ? 1.0f : std::sqrt(q));
    m_weights.push_back(area);
    m_totalArea += area;
  }
  const size_t n = m_weights.size();
  // Areas become running shares of the total: 1, 1 and 2 give 0.25, 0.5 and 1. The last is set to
  // exactly 1, so rounding cannot leave a gap at the top.
  m_weights[0] /= m_totalArea;
  for (size_t i = 1; i + 1 < n; ++i) {
    m_weights[i] = m_weights[i] / m_totalArea + m_weights[i - 1];
    if (m_weights[i] > 1.0f) m_weights[i] = 1.0f;
  }
  m_weights[n - 1] = 1.0f;
  m_etalonRatio = 0.0f;
  m_counter = 0.0f;
  return 1;
}

void CGeometryRegion3D::SetEtalonPloshad(float area) {
  m_etalonRatio = area == 0.0f ? 0.0f : area / m_totalArea;
  if (m_etalonRatio < 1.0f) m_etalonRatio = 0.0f;
  m_counter = 0.0f;
}

size_t CGeometryRegion3D::FindTriangle(float t) const {
  const size_t last = m_weights.empty() ? 0 : m_weights.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    if (m_weights[i] > t) return i;
  }
  return last;
}

bool CGeometryRegion3D::GenPoint(Vec3& out) {
  out = Vec3();
  if (m_etalonRatio != 0.0f) {
    m_counter += 1.0f;
    if (m_counter < m_etalonRatio) return false;
    // Keeping the remainder holds the average: with a ratio of 2.5, calls 3, 5 and 8 give points.
    m_counter -= m_etalonRatio;
  }
  if (m_triangles.empty()) return true;
  const float t = float(zel::Rand() / 32767.0);
  float u = float(zel::Rand() / 32767.0);
  float v = float(zel::Rand() / 32767.0);
  // Folds the far half of the parallelogram back into the triangle: (0.75, 0.5) becomes (0.25,
  // 0.5).
  if (u + v > 1.0f) {
    u = 1.0f - u;
    v = 1.0f - v;
  }
  const STriangle& triangle = m_triangles[FindTriangle(t)];
  out = triangle.a + triangle.ab * u + triangle.ac * v;
  return true;
}

void CGeometryRegion3D::Release() {
  m_triangles.clear();
  m_weights.clear();
}

}  // namespace zelgame
