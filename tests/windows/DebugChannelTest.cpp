// The debug channel on Windows: a named pipe that one viewer holds. Messages arrive whole and in
// order, a second viewer on the same name is refused, and without a viewer a send fails at once.
#include <chrono>

#include "platform/debugchannel.h"
#include "tests/windows/WinTempDir.h"

namespace {

class WinDebugChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    wintest::SetEnv(L"RIVULON_DEBUG_SOCKET",
                    "rivulon-test-" + std::to_string(::GetCurrentProcessId()));
  }
  void TearDown() override { wintest::UnsetEnv(L"RIVULON_DEBUG_SOCKET"); }
};

TEST_F(WinDebugChannel, MessagesReachTheViewer) {
  EXPECT_EQ(plat::DebugChannelPath().rfind("\\\\.\\pipe\\", 0), 0u) << plat::DebugChannelPath();
  plat::DebugListener viewer;
  ASSERT_TRUE(viewer.Open());
  const std::string big(20000, 'x');
  for (const std::string& text : {std::string("first"), std::string("zweite \xC3\xA4"), big}) {
    ASSERT_TRUE(plat::SendDebugMessage(text.data(), text.size()));
    std::string got;
    ASSERT_TRUE(viewer.Receive(got, 2000));
    EXPECT_EQ(got, text);
  }
  // Nothing more: the wait ends at its time-out.
  std::string none;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(viewer.Receive(none, 100));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  plat::DebugListener second;
  EXPECT_FALSE(second.Open());
}

TEST_F(WinDebugChannel, WithoutAViewerSendingFailsAtOnce) {
  const std::string text = "nobody listens";
  EXPECT_FALSE(plat::SendDebugMessage(text.data(), text.size()));
  // A viewer that closed leaves nothing behind: the next one can open the same name.
  {
    plat::DebugListener viewer;
    ASSERT_TRUE(viewer.Open());
  }
  EXPECT_FALSE(plat::SendDebugMessage(text.data(), text.size()));
  plat::DebugListener again;
  EXPECT_TRUE(again.Open());
}

}  // namespace
