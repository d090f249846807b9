// The display-adapter mode list: grouping of the adapter's modes by resolution, ordering,
// the largest resolution, searches with their filters, and a second enumeration.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d9/D3D9.h"
#include "render/AddapterInfoWinPC.h"

namespace {

// A Direct3D object that reports a fixed list of modes.
class CModesD3D : public IDirect3D9 {
 public:
  explicit CModesD3D(std::vector<D3DDISPLAYMODE> modes) : m_modes(std::move(modes)) {}
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  UINT GetAdapterCount() override { return 1; }
  // Reports more modes than the list holds when m_extraCount is set, so a caller that walks the
  // full count reaches indices for which EnumAdapterModes fails.
  UINT GetAdapterModeCount(UINT, D3DFORMAT) override { return UINT(m_modes.size()) + m_extraCount; }
  HRESULT EnumAdapterModes(UINT, D3DFORMAT, UINT mode, D3DDISPLAYMODE* out) override {
    if (mode >= m_modes.size()) return D3DERR_INVALIDCALL;  // the extra indices fail
    *out = m_modes[mode];
    return D3D_OK;
  }
  HRESULT GetAdapterDisplayMode(UINT, D3DDISPLAYMODE*) override { return D3DERR_INVALIDCALL; }
  HRESULT CheckDeviceType(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, BOOL) override { return m_typeResult; }
  HRESULT CheckDepthStencilMatch(UINT, D3DDEVTYPE, D3DFORMAT, D3DFORMAT, D3DFORMAT) override { return D3D_OK; }
  HRESULT GetDeviceCaps(UINT, D3DDEVTYPE, D3DCAPS9*) override { return D3DERR_INVALIDCALL; }
  HRESULT CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*, IDirect3DDevice9**) override {
    return D3DERR_INVALIDCALL;
  }
  std::vector<D3DDISPLAYMODE> m_modes;
  UINT m_extraCount = 0;
  // Answers CheckDeviceType whatever the formats; an error here makes the adapter look unable to
  // use the display format while its modes are still listed.
  HRESULT m_typeResult = D3D_OK;
};

// Replaces the source of the Direct3D object with the one given, or with null. The pointer is
// borrowed, so the object must outlive the adapter; AddRef and Release above count nothing, which
// lets the tests keep it on the stack.
class CTestAdapter : public zelcore::CAddapterInfoWinPC {
 public:
  explicit CTestAdapter(IDirect3D9* d3d) : m_d3d(d3d) {}
  IDirect3D9* GetD3D() override { return m_d3d; }
  IDirect3D9* m_d3d;
};

// The format is the same for all modes built here, so they differ in size and rate alone.
D3DDISPLAYMODE Mode(UINT w, UINT h, UINT hz) {
  D3DDISPLAYMODE m;
  m.Width = w;
  m.Height = h;
  m.RefreshRate = hz;
  m.Format = D3DFMT_X8R8G8B8;
  return m;
}

struct SRes {
  int w, h;
  std::vector<uint32_t> rates;
};

// The order of resolutions and of rates both count. The size check must stay fatal, because the
// loop indexes got by the length of want; it leaves only this helper, and the calling test goes
// on.
void ExpectModes(const zelcore::SDisplayModes& got, const std::vector<SRes>& want) {
  ASSERT_EQ(got.Modes.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.Modes[i].Width, want[i].w);
    EXPECT_EQ(got.Modes[i].Height, want[i].h);
    EXPECT_EQ(got.Modes[i].Entries, want[i].rates);
  }
}

// A limit of 0 means no limit. In the cases below, selection 0 keeps all rates of a resolution,
// while 1 and 2 keep that many of the highest.
zelcore::SFindModeParams Params(int selection, int minW = 0, int minH = 0, int maxW = 0, int maxH = 0,
                                int only4x3 = 0) {
  zelcore::SFindModeParams p;
  p.EntrySelection = selection;
  p.MinWidth = minW;
  p.MinHeight = minH;
  p.MaxWidth = maxW;
  p.MaxHeight = maxH;
  p.Only4x3 = only4x3;
  return p;
}

}  // namespace

// The three 800x600 entries arrive as 75, 60, 72 and must come out as one resolution with 60, 72,
// 75. The 0x0 mode is dropped, and 1280x720 gets 50 and 60 from reported rates of 0 and 50.
TEST(AddapterInfoWinPCTest, GroupsModesByResolutionWithAscendingRates) {
  CModesD3D d3d({Mode(1024, 768, 60), Mode(800, 600, 75), Mode(800, 600, 60), Mode(0, 0, 60),
                 Mode(1280, 720, 0), Mode(1280, 720, 50), Mode(800, 600, 72)});
  d3d.m_extraCount = 2;  // enumeration failures are skipped
  CTestAdapter adapter(&d3d);
  zelcore::SDisplayModes* all = adapter.FindMode(Params(0));
  ASSERT_NE(all, nullptr);
  // A first mode of 0 Hz counts as 60; a later 0 Hz is taken as reported.
  ExpectModes(*all, {{800, 600, {60, 72, 75}}, {1024, 768, {60}}, {1280, 720, {50, 60}}});
  EXPECT_EQ(all->MaxMode.Width, 0) << "a search result has no largest resolution";
  // ReleaseMode takes the pointer's address so that it can null it. A second release of the nulled
  // pointer, and a null address, must both be harmless.
  adapter.ReleaseMode(&all);
  EXPECT_EQ(all, nullptr);
  adapter.ReleaseMode(&all);
  adapter.ReleaseMode(nullptr);

  // The largest mode comes from the adapter's own list, so it is still there after the search
  // result is released. It carries a size only, with no rates.
  const zelcore::SBackBufferFormatInfo largest = adapter.GetMaxMode();
  EXPECT_EQ(largest.Width, 1280);
  EXPECT_EQ(largest.Height, 720);
  EXPECT_TRUE(largest.Entries.empty());
}

TEST(AddapterInfoWinPCTest, SearchesFilterAndSelectRates) {
  CModesD3D d3d({Mode(640, 480, 60), Mode(800, 600, 60), Mode(800, 600, 75), Mode(800, 600, 85),
                 Mode(1024, 768, 60), Mode(1280, 720, 60), Mode(768, 1024, 60)});
  CTestAdapter adapter(&d3d);
  struct SCase {
    const char* what;
    zelcore::SFindModeParams params;
    std::vector<SRes> want;
  };
  // Results are ordered by width first, which puts 768x1024 between 640x480 and 800x600. A minimum
  // of 800x600 drops 768x1024 for its width although it is tall enough, and a maximum height of
  // 800 drops it for its height. Selection 5 keeps the resolution but leaves its rate list empty.
  const SCase cases[] = {
      {"highest rate from 800x600", Params(1, 800, 600),
       {{800, 600, {85}}, {1024, 768, {60}}, {1280, 720, {60}}}},
      {"highest two", Params(2, 800, 600, 800, 600), {{800, 600, {75, 85}}}},
      {"no rates", Params(5, 0, 0, 700), {{640, 480, {}}}},
      {"4:3 only, portrait too", Params(0, 0, 0, 0, 0, 1),
       {{640, 480, {60}}, {768, 1024, {60}}, {800, 600, {60, 75, 85}}, {1024, 768, {60}}}},
      {"height limits", Params(1, 0, 700, 0, 800), {{1024, 768, {60}}, {1280, 720, {60}}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    zelcore::SDisplayModes* got = adapter.FindMode(c.params);
    ASSERT_NE(got, nullptr);
    ExpectModes(*got, c.want);
    adapter.ReleaseMode(&got);
  }
}

TEST(AddapterInfoWinPCTest, IsFindModeNeedsTheRefreshRate) {
  CModesD3D d3d({Mode(800, 600, 60), Mode(800, 600, 75), Mode(1024, 768, 60)});
  CTestAdapter adapter(&d3d);
  zelcore::SDisplayModes* modes = adapter.FindMode(Params(0));
  adapter.ReleaseMode(&modes);
  SDisplayMode asked;
  asked.Width = 1024;
  asked.Height = 768;
  asked.RefreshRate = 60;
  EXPECT_TRUE(adapter.IsFindMode(asked));
  // 75 Hz exists in the list, but for 800x600 only, so the rate has to be looked up within the
  // matching resolution.
  asked.RefreshRate = 75;
  EXPECT_FALSE(adapter.IsFindMode(asked));
  asked.Width = 800;
  asked.Height = 600;
  EXPECT_TRUE(adapter.IsFindMode(asked));
}

TEST(AddapterInfoWinPCTest, ASecondEnumerationKeepsEachResolutionOnce) {
  CModesD3D d3d({Mode(1024, 768, 60), Mode(800, 600, 60), Mode(1920, 1080, 60)});
  CTestAdapter adapter(&d3d);
  zelcore::SDisplayModes* modes = adapter.FindMode(Params(0));
  adapter.ReleaseMode(&modes);
  // Repeated resets must rebuild the list and not append to it: three resolutions stay three, each
  // with a single 60.
  adapter.Reset();
  adapter.Reset();
  ExpectModes(adapter.GetModes(), {{800, 600, {60}}, {1024, 768, {60}}, {1920, 1080, {60}}});
}

// Callers may rely on FindMode returning an object even when there is nothing to list, and they
// still have to release it. Both ways of getting no modes are tried: no Direct3D object, and a
// device type check that fails.
TEST(AddapterInfoWinPCTest, NoDirect3DOrAnUnusableFormatLeavesTheListEmpty) {
  CTestAdapter none(nullptr);
  zelcore::SDisplayModes* modes = none.FindMode(Params(0));
  ASSERT_NE(modes, nullptr);
  EXPECT_TRUE(modes->Modes.empty());
  none.ReleaseMode(&modes);

  CModesD3D d3d({Mode(800, 600, 60)});
  d3d.m_typeResult = D3DERR_NOTAVAILABLE;
  CTestAdapter refused(&d3d);
  modes = refused.FindMode(Params(0));
  ASSERT_NE(modes, nullptr);
  EXPECT_TRUE(modes->Modes.empty());
  refused.ReleaseMode(&modes);
  // With an empty list the largest mode has a width of 0, which callers can test for.
  EXPECT_EQ(refused.GetMaxMode().Width, 0);
}
