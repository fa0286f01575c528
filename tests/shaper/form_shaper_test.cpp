// The region builder's runs and edges, and the shaper taking over and giving back its form.
#include <gtest/gtest.h>

#include "platform/app/application.h"
#include "platform/display/memory_display.h"
#include "shaper/form_shaper.h"

namespace {

// Builds a palettized bitmap from rows of '#' (inside, white) and '.' (outside, black).
gdi::Bitmap Mask(const std::vector<std::string>& rows) {
  // The first row sets the width, so every row must be at least that long, and there must be at
  // least one row. The later rows are indexed without a length check.
  gdi::Bitmap bitmap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 4);
  // Entry 0 is the outside colour and entry 1 the inside one, matching the 1 and 0 written for
  // each pixel below.
  bitmap.ColorTable() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetIndex(x, y, rows[y][x] == '#' ? 1 : 0);
  return bitmap;
}

struct RegionCase {
  const char* name;
  std::vector<std::string> rows;
  std::vector<win::RECT> expected;  // empty: no region
};

TEST(CreateRegionFromBitmap, BuildsOneRectanglePerRun) {
  // Every mask here ends in '.', so black is the key colour and white makes the region. Right and
  // bottom edges are exclusive: in ".##..#." the white pixels 1 and 2 give {1, 0, 3, 1} and pixel
  // 5 gives {5, 0, 6, 1}.
  const std::vector<RegionCase> cases = {
      {"runs in a row", {".##..#.", "......."}, {{1, 0, 3, 1}, {5, 0, 6, 1}}},
      {"run reaching the right edge", {"...####", "#......"}, {{3, 0, 7, 1}, {0, 1, 1, 2}}},
      {"single pixel at the origin", {"#..", "..."}, {{0, 0, 1, 1}}},
      {"all key colour", {"...", "..."}, {}},
  };
  for (const RegionCase& c : cases) {
    auto region = shaper::CreateRegionFromBitmap(Mask(c.rows));
    if (c.expected.empty()) {
      EXPECT_FALSE(region.has_value()) << c.name;
    } else {
      // ASSERT and not EXPECT, because the next line dereferences the optional.
      ASSERT_TRUE(region.has_value()) << c.name;
      EXPECT_EQ(*region, c.expected) << c.name;
    }
  }
}

TEST(CreateRegionFromBitmap, KeyIsTheBottomRightPixelWhateverItsColour) {
  // Here the bottom-right pixel is white, so the black pixels form the region.
  auto region = shaper::CreateRegionFromBitmap(Mask({"..#", "###"}));
  // Row 0 has black at x 0 and 1, hence {0, 0, 2, 1}. Row 1 is all key colour and adds no
  // rectangle.
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(*region, (std::vector<win::RECT>{{0, 0, 2, 1}}));
}

class ShaperTest : public ::testing::Test {
 protected:
  ShaperTest() {
    auto memory = std::make_unique<display::MemoryDisplay>();
    // The plain pointer is taken before the move empties the unique_ptr. The application holds the
    // display from then on.
    display_ = memory.get();
    application_.SetDisplay(std::move(memory));
    application_.CreateForm(form_);
    // 319 by 126 matches none of the masks, so a restored size cannot be confused with a shaped
    // one.
    form_->SetClientWidth(319);
    form_->SetClientHeight(126);
  }
  app::TApplication application_;
  display::MemoryDisplay* display_ = nullptr;
  app::TForm* form_ = nullptr;
};

TEST_F(ShaperTest, AppliesTheShapeAndRestoresTheFormWhenClearedOrDestroyed) {
  auto* shaper = new shaper::TFormShaper(form_);
  shaper->SetBkgndBitmap(Mask({"....", ".##.", "...."}));
  // The same window is checked again after each later step, so its shape must really be emptied.
  display::MemoryWindow* window = display_->LastWindow();
  EXPECT_EQ(form_->BorderStyle(), app::bsNone);
  EXPECT_EQ(form_->ClientWidth(), 4);
  EXPECT_EQ(form_->ClientHeight(), 3);
  // The client area took the mask's 4 by 3 size, and the two white pixels of row 1 became one
  // rectangle.
  EXPECT_EQ(window->Shape(), (std::vector<win::RECT>{{1, 1, 3, 2}}));

  // An empty bitmap is the request to clear: border, client size and window shape all go back.
  shaper->SetBkgndBitmap(gdi::Bitmap());
  EXPECT_EQ(form_->BorderStyle(), app::bsSizeable);
  EXPECT_EQ(form_->ClientWidth(), 319);
  EXPECT_TRUE(window->Shape().empty());

  // Shaped a second time, so that destruction alone has to undo it. A height of 126 proves the
  // saved size is the form's own and not the mask's 2.
  shaper->SetBkgndBitmap(Mask({"#.", ".."}));
  delete shaper;
  EXPECT_EQ(form_->ClientHeight(), 126);
  EXPECT_EQ(form_->BorderStyle(), app::bsSizeable);
  EXPECT_TRUE(window->Shape().empty());
}

TEST_F(ShaperTest, PaintsTheMaskAsBackgroundAndPassesOtherMessagesOn) {
  auto* shaper = new shaper::TFormShaper(form_);
  shaper->SetBkgndBitmap(Mask({"....", ".##.", "...."}));
  // The inner cast settles which base pointer is turned into the integer, as the reinterpret_cast
  // does no adjustment itself.
  form_->Perform(app::WM_ERASEBKGND, reinterpret_cast<app::WPARAM>(static_cast<win::Window*>(form_->Handle())), 0);
  display::MemoryWindow* window = display_->LastWindow();
  EXPECT_EQ(window->Pixel(1, 1), 0xFFFFFFu);
  // Pixel (0, 0) lies outside the shape but is painted all the same: the whole mask is the
  // background.
  EXPECT_EQ(window->Pixel(0, 0), 0x000000u);
  EXPECT_EQ(form_->Perform(app::WM_NCHITTEST, 0, 0), app::HTCLIENT);
}

TEST(ShaperWithoutForm, OnlyHoldsTheBitmap) {
  // A plain component as owner leaves no form to reshape, yet the bitmap must still be kept and
  // readable.
  app::TComponent owner(nullptr);
  auto* shaper = new shaper::TFormShaper(&owner);
  shaper->SetBkgndBitmap(Mask({"#.", ".."}));
  EXPECT_EQ(shaper->BkgndBitmap().Width(), 2);
}

}  // namespace
