// The engine's scene objects behind the table's two contracts: a static model (card faces,
// digits, greetings) and a triangle object of a layout or of "DeckOfCards.ZELT" (a place).
// The loaders give an owned adapter, or null when the model did not load; they are the table's
// default services.
#pragma once

#include <string>

#include "table/TableObjects.h"

namespace zelgame {
class CTriangleObject3D;
}

ITableModel* LoadStaticTableModel(const std::wstring& file, const std::wstring& name, unsigned flags);
ITablePlace* LoadTrianglePlace(const std::wstring& file, const std::wstring& name, unsigned flags);
// The triangle object behind a place made by LoadTrianglePlace (not owned), else null.
zelgame::CTriangleObject3D* TrianglePlaceObject(ITablePlace* place);
