// The game's window shows its own icon: the archive's picture with transparent corners.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window.h"
#include "tests/game_play/PlayFixture.h"

TEST(WindowIconTest, TheWindowShowsTheGamesIcon) {
  GameFrame& frame = GameHarness::Frame();
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(plat::GetWindowIcon(frame.GetWindow(), w, h, rgba));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 64);
  ASSERT_EQ(rgba.size(), 64u * 64u * 4u);
  auto at = [&](int x, int y) { return &rgba[(size_t(y) * 64 + x) * 4]; };
  EXPECT_EQ(at(0, 0)[3], 0) << "the rounded corner is not transparent";
  const uint8_t* centre = at(32, 40);  // inside the water drop: opaque and blue
  EXPECT_EQ(centre[3], 255);
  EXPECT_GT(centre[2], centre[0] + 60)
      << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
}
