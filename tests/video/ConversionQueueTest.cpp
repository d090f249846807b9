// The colour conversion of decoded pictures into the output layouts, and the frame queue's
// order of free, ready and shown frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "VideoFixture.h"
#include "video/TheoraDecodedFrame.h"
#include "video/TheoraDecodedFrameQueue.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"

namespace {

// A picture of 4 by 2 pixels with planes of the given chroma size.
struct SPicture {
  std::vector<unsigned char> y, cb, cr;
  th_ycbcr_buffer buffer;
  // The planes are packed, so each stride equals its width. The pointers are taken from the
  // members after the moves, not from the emptied parameters. A copy of the struct would still
  // point into the vectors of the one it was copied from, so pass it by reference.
  SPicture(std::vector<unsigned char> luma, int cw, int ch, std::vector<unsigned char> b, std::vector<unsigned char> r)
      : y(std::move(luma)), cb(std::move(b)), cr(std::move(r)) {
    buffer[0] = {4, 2, 4, y.data()};
    buffer[1] = {cw, ch, cw, cb.data()};
    buffer[2] = {cw, ch, cw, cr.data()};
  }
};

// The stride counts pixels, not bytes: TH_RGB with a stride of 8 gives 3 * 8 * 2 = 48 bytes for
// the two rows. The buffer starts filled with 255, so a byte the conversion leaves alone reads 255
// afterwards.
std::vector<unsigned char> Convert(TheoraOutputMode mode, SPicture& picture, int stride = 4) {
  std::vector<unsigned char> out(static_cast<size_t>(TheoraBytesPerPixel(mode)) * stride * 2, 255);
  TheoraConvertPicture(mode, picture.buffer, out.data(), stride, 4, 2);
  return out;
}

class ConversionTest : public ::testing::Test {
 protected:
  // The tests here call the conversion directly without opening a clip, so the tables are filled
  // first.
  void SetUp() override { TheoraFillConversionTables(); }
};

TEST_F(ConversionTest, NeutralChromaGivesTheGreyOfTheLuma) {
  // With neutral chroma only the luma term is left, (luma - 16) * 9536 >> 13. For 235 that is
  // 2088384 >> 13 = 254, for 128 it is 130, and for 255 it is 278, which is clamped to 255.
  const struct {
    unsigned char luma;
    unsigned char grey;
  } cases[] = {{16, 0}, {235, 254}, {255, 255}, {128, 130}};
  for (const auto& c : cases) {
    SPicture picture(std::vector<unsigned char>(8, c.luma), 2, 1, {128, 128}, {128, 128});
    const std::vector<unsigned char> out = Convert(TH_BGRA, picture);
    for (size_t i = 0; i < out.size(); ++i) {
      // Mode 5 writes B, G, R and keeps the fourth byte of every pixel.
      EXPECT_EQ(out[i], i % 4 == 3 ? 255 : c.grey) << "luma " << int(c.luma) << " byte " << i;
    }
  }
}

TEST_F(ConversionTest, ModesByteForByte) {
  // Luma rows 16 235 255 128 / 128 16 235 255; chroma pairs (128, 128) and (90, 200).
  const std::vector<unsigned char> luma = {16, 235, 255, 128, 128, 16, 235, 255};
  // The colour pixels can be checked by hand. Luma 128 with chroma (90, 200) has a luma term of
  // 1068032 and chroma offsets of -38 and 72. Red is (1068032 + 72 * 13075) >> 13 = 245, green
  // (1068032 + 38 * 3204 - 72 * 6661) >> 13 = 86 and blue (1068032 - 38 * 16532) >> 13 = 53. The
  // grey and YUV modes pass the samples through without scaling them.
  const struct {
    TheoraOutputMode mode;
    int cw, ch;
    std::vector<unsigned char> cb, cr, expected;
  } cases[] = {
      {TH_RGB, 2, 1, {128, 90}, {128, 200},
       {0, 0, 0, 254, 254, 254, 255, 234, 201, 245, 86, 53,
        130, 130, 130, 0, 0, 0, 255, 211, 178, 255, 234, 201}},
      {TH_GREY, 2, 1, {128, 90}, {128, 200}, {16, 235, 255, 128, 128, 16, 235, 255}},
      {TH_GREY3, 2, 1, {128, 90}, {128, 200},
       {16, 16, 16, 235, 235, 235, 255, 255, 255, 128, 128, 128,
        128, 128, 128, 16, 16, 16, 235, 235, 235, 255, 255, 255}},
      {TH_YUV, 2, 1, {128, 90}, {128, 200},
       {16, 128, 128, 235, 128, 128, 255, 90, 200, 128, 90, 200,
        128, 128, 128, 16, 128, 128, 235, 90, 200, 255, 90, 200}},
      // 4:2:2: each row has its own chroma row.
      {TH_YUV, 2, 2, {128, 90, 60, 70}, {128, 200, 160, 170},
       {16, 128, 128, 235, 128, 128, 255, 90, 200, 128, 90, 200,
        128, 60, 160, 16, 60, 160, 235, 70, 170, 255, 70, 170}},
      // 4:4:4: each pixel has its own chroma sample.
      {TH_YUV, 4, 2, {1, 2, 3, 4, 5, 6, 7, 8}, {11, 12, 13, 14, 15, 16, 17, 18},
       {16, 1, 11, 235, 2, 12, 255, 3, 13, 128, 4, 14,
        128, 5, 15, 16, 6, 16, 235, 7, 17, 255, 8, 18}},
  };
  for (const auto& c : cases) {
    SPicture picture(luma, c.cw, c.ch, c.cb, c.cr);
    EXPECT_EQ(Convert(c.mode, picture), c.expected) << "mode " << c.mode << " chroma " << c.cw << "x" << c.ch;
  }
}

// Whole 4:2:0 rows into the four-byte colour layouts, wide enough for the vector path and its
// tail (38 pixels), with every luma and chroma value passing through: each pixel as the whole
// multiples give it, and the kept byte as the row held it.
TEST_F(ConversionTest, FourByteLayoutsOnWholeRowsMatchThePixelFormula) {
  const int w = 38, h = 4, cw = w / 2, ch = h / 2;
  std::vector<unsigned char> y(w * h), cb(cw * ch), cr(cw * ch);
  // The factors 37, 113 and 71 are odd, so modulo 256 no sample repeats within its plane, and a
  // pixel read from the wrong place shows up as a wrong colour.
  for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<unsigned char>(i * 37 + 5);
  for (size_t i = 0; i < cb.size(); ++i) {
    cb[i] = static_cast<unsigned char>(i * 113 + 7);
    cr[i] = static_cast<unsigned char>(255 - i * 71);
  }
  th_ycbcr_buffer buffer;
  buffer[0] = {w, h, w, y.data()};
  buffer[1] = {cw, ch, cw, cb.data()};
  buffer[2] = {cw, ch, cw, cr.data()};
  // Drops the 13 fraction bits first and clamps afterwards. The shift rounds negative sums down,
  // so they stay negative and end at 0.
  const auto level = [](int v) {
    v >>= 13;
    return v < 0 ? 0 : v > 255 ? 255 : v;
  };
  // The numbers are byte offsets within a pixel. In TH_BGRA blue is at 0, green at 1, red at 2,
  // and byte 3 is the one left alone.
  const struct {
    TheoraOutputMode mode;
    int r, g, b, kept;
  } layouts[] = {{TH_RGBA, 0, 1, 2, 3}, {TH_ARGB, 1, 2, 3, 0}, {TH_BGRA, 2, 1, 0, 3}, {TH_ABGR, 3, 2, 1, 0}};
  for (const auto& l : layouts) {
    std::vector<unsigned char> out(size_t(w) * h * 4);
    // A changing pattern instead of a constant: a conversion that wrote a fixed 255 or 0 into the
    // kept byte would not match it.
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<unsigned char>(i * 7 + 1);
    const std::vector<unsigned char> before = out;
    TheoraConvertPicture(l.mode, buffer, out.data(), w, w, h);
    for (int row = 0; row < h; ++row) {
      for (int x = 0; x < w; ++x) {
        const int yy = (y[row * w + x] - 16) * 9536;
        // Two rows and two columns share one chroma sample: row 3, column 5 reads index 1 * 19 + 2
        // = 21.
        const int u = cb[(row / 2) * cw + x / 2] - 128, v = cr[(row / 2) * cw + x / 2] - 128;
        const size_t at = (size_t(row) * w + x) * 4;
        // For the first pixel luma is 5, cb 7 and cr 255, so the luma term is -104896 and the
        // offsets are -121 and 127. Red comes to 1555629 >> 13 = 189, while green and blue are
        // negative and become 0.
        EXPECT_EQ(out[at + l.r], level(yy + v * 13075)) << l.mode << " " << row << "," << x;
        EXPECT_EQ(out[at + l.g], level(yy - u * 3204 - v * 6661)) << l.mode << " " << row << "," << x;
        EXPECT_EQ(out[at + l.b], level(yy + u * 16532)) << l.mode << " " << row << "," << x;
        EXPECT_EQ(out[at + l.kept], before[at + l.kept]) << l.mode << " " << row << "," << x;
      }
    }
  }
}

TEST_F(ConversionTest, RowsFollowTheOutputStrideAndTheRestIsKept) {
  SPicture picture(std::vector<unsigned char>(8, 235), 2, 1, {128, 128}, {128, 128});
  // Four pixels are written into rows of eight, so the second row starts at byte 24. The written
  // level 254 differs from the fill of 255, which is what tells converted pixels from untouched
  // ones.
  const std::vector<unsigned char> out = Convert(TH_RGB, picture, 8);
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 8; ++x) {
      for (int k = 0; k < 3; ++k) EXPECT_EQ(out[(row * 8 + x) * 3 + k], x < 4 ? 254 : 255) << row << "," << x;
    }
  }
}

// The conversion as the five tables of 13 fraction bits give it, pixel by pixel: what the
// pictures looked like before the conversion ran on whole rows.
void TableBgra(const unsigned char* yuv, unsigned char* bgra) {
  // Each term is cut to a whole number before the sum, so the result can fall just under a level
  // that the whole multiples reach. Luma 144 with neutral chroma gives 1220606 >> 13 = 148 here,
  // but 128 * 9536 = 1220608 gives 149. The clip test below therefore allows a difference of one
  // level.
  const auto term = [](int sample, int zero, double k) { return static_cast<int>((sample - zero) * k); };
  const int y = term(yuv[0], 16, 9535.988), cb = yuv[1], cr = yuv[2];
  const auto clamp = [](int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); };
  bgra[2] = clamp((y + term(cr, 128, 13074.932)) >> 13);
  bgra[1] = clamp((y - term(cb, 128, 3203.572) - term(cr, 128, 6660.596)) >> 13);
  bgra[0] = clamp((y + term(cb, 128, 16531.956)) >> 13);
}

// Every file is opened twice and both clips are decoded in step. The TH_YUV clip delivers the
// samples behind each pixel, from which the expected colour of the TH_BGRA pixel is worked out.
TEST(ConversionOnClipsTest, PicturesWithinOneLevelOfTheTableConversion) {
  TheoraFillConversionTables();
  // Odd sizes and the other chroma layouts take the pixel-by-pixel path, even 4:2:0 the rows.
  for (const char* name : {"noise480", "ramp480", "flat30_narrow", "p420", "p422", "p444"}) {
    TheoraVideoManager manager;
    TheoraVideoClip* bgra = manager.openClip(video_test::WideClip(name), TH_BGRA);
    TheoraVideoClip* yuv = manager.openClip(video_test::WideClip(name), TH_YUV);
    ASSERT_TRUE(bgra && yuv) << name;
    bgra->startPlayback(nullptr);
    yuv->startPlayback(nullptr);
    int pictures = 0, worst = 0;
    for (;; ++pictures) {
      bgra->decodeNextFrame();
      yuv->decodeNextFrame();
      TheoraDecodedFrame* a = bgra->getFrameQueue()->getFirstReadyFrame();
      TheoraDecodedFrame* b = yuv->getFrameQueue()->getFirstReadyFrame();
      // Both clips must run out at the same picture; otherwise the pairs would no longer match, or
      // one of the pointers read below would be null.
      ASSERT_EQ(a == nullptr, b == nullptr) << name;
      if (!a) break;
      for (int row = 0; row < bgra->getHeight(); ++row) {
        for (int x = 0; x < bgra->getWidth(); ++x) {
          // Rows are found through the stride, which need not equal the width. The stride is in
          // pixels, hence the factor 4 here and 3 for the YUV frame.
          const unsigned char* got = a->getBuffer() + (size_t(row) * bgra->getStride() + x) * 4;
          unsigned char want[4];
          TableBgra(b->getBuffer() + (size_t(row) * yuv->getStride() + x) * 3, want);
          // Only three bytes are compared, since TableBgra leaves the fourth byte of want unset.
          for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(int(got[k]) - int(want[k])));
          ASSERT_EQ(got[3], 255) << name << " keeps the fourth byte";
        }
      }
      // Both fronts go back before the next decode, so the first ready frame is the next picture
      // and not this one again.
      bgra->getFrameQueue()->releaseFront();
      yuv->getFrameQueue()->releaseFront();
    }
    // Without this a file that decodes to nothing would pass with a worst difference of 0.
    EXPECT_GT(pictures, 0) << name;
    EXPECT_LE(worst, 1) << name;
  }
}

class FrameQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The third argument is the number of frames in the queue, kept at three so that a test can
    // use them all up.
    m_clip = m_manager.openClip(video_test::WideClip("flat30"), TH_BGRA, 3);
    ASSERT_NE(m_clip, nullptr);
    m_queue = m_clip->getFrameQueue();
  }
  TheoraVideoManager m_manager;
  TheoraVideoClip* m_clip = nullptr;
  TheoraDecodedFrameQueue* m_queue = nullptr;
};

TEST_F(FrameQueueTest, FramesStartWhiteAndSizedByTheClip) {
  TheoraDecodedFrame* frame = m_queue->getFront();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(m_queue->getSize(), 3);
  ASSERT_EQ(frame->getBufferSize(), 4 * 64 * 48);
  for (int i = 0; i < frame->getBufferSize(); ++i) ASSERT_EQ(frame->getBuffer()[i], 255);
}

TEST_F(FrameQueueTest, OnlyAReadyFrontIsReady) {
  TheoraDecodedFrame* front = m_queue->takeFreeFrame();
  TheoraDecodedFrame* second = m_queue->takeFreeFrame();
  // The later frame is finished first on purpose. The ready count looks at the whole queue, but
  // the first ready frame is given only when the front itself is ready, so pictures cannot
  // overtake each other.
  m_queue->setReady(second);
  EXPECT_EQ(m_queue->getFirstReadyFrame(), nullptr) << "the front is still being decoded";
  EXPECT_EQ(m_queue->getReadyCount(), 1);
  EXPECT_EQ(m_queue->getInUseCount(), 2);
  m_queue->setReady(front);
  EXPECT_EQ(m_queue->getFirstReadyFrame(), front);
}

TEST_F(FrameQueueTest, NoneFreeWhenAllAreInUseAndTheReleasedOneComesLast) {
  TheoraDecodedFrame* taken[3];
  for (TheoraDecodedFrame*& frame : taken) frame = m_queue->takeFreeFrame();
  EXPECT_EQ(m_queue->takeFreeFrame(), nullptr);
  // The queue goes from 0, 1, 2 to 1, 2, 0 because releasing the front also moves it to the end.
  // Releasing frame 1 afterwards frees it where it stands, so it is found before frame 0.
  m_queue->releaseFront();
  m_queue->releaseFrame(taken[1]);
  // In list order the released front now stands behind the others.
  EXPECT_EQ(m_queue->takeFreeFrame(), taken[1]);
  EXPECT_EQ(m_queue->takeFreeFrame(), taken[0]);
  EXPECT_EQ(m_queue->takeFreeFrame(), nullptr);
  // Frees all frames at once, including those never released.
  m_queue->clearFlags();
  EXPECT_EQ(m_queue->getInUseCount(), 0);
}

TEST(TheoraVideoManagerTest, AMissingFileGivesNoClip) {
  TheoraVideoManager manager;
  // A failed open leaves no entry behind in the manager's count.
  EXPECT_EQ(manager.openClip(L"/nonexistent/none.ogv", TH_BGRA), nullptr);
  EXPECT_EQ(manager.getClipCount(), 0);
}

}  // namespace
