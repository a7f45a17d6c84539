// The debug channel on Windows: a named pipe that one viewer holds. Messages arrive whole and in
// order, a second viewer on the same name is refused, and without a viewer a send fails at once.
// The pipe lets only the current user in, and a server that does not read never holds a sender.
#include <chrono>
#include <future>
#include <vector>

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

// The viewer's pipe carries an access list naming the current user alone: no Everyone, no
// administrators, no anonymous logon (a pipe's default list lets all of them in).
TEST_F(WinDebugChannel, OnlyTheCurrentUserMayOpenThePipe) {
  plat::DebugListener viewer;
  ASSERT_TRUE(viewer.Open());
  const std::wstring name(viewer.Path().begin(), viewer.Path().end());  // ASCII
  HANDLE client = ::CreateFileW(name.c_str(), READ_CONTROL, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(client, INVALID_HANDLE_VALUE) << ::GetLastError();
  DWORD size = 0;
  ::GetKernelObjectSecurity(client, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
  std::vector<unsigned char> descriptor(size);
  ASSERT_TRUE(
      ::GetKernelObjectSecurity(client, DACL_SECURITY_INFORMATION, descriptor.data(), size, &size));
  ::CloseHandle(client);
  BOOL present = FALSE, defaulted = FALSE;
  ACL* acl = nullptr;
  ASSERT_TRUE(::GetSecurityDescriptorDacl(descriptor.data(), &present, &acl, &defaulted));
  ASSERT_TRUE(present && acl != nullptr) << "no access list: everybody may open the pipe";

  HANDLE token = nullptr;
  ASSERT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> user(size);
  ASSERT_TRUE(::GetTokenInformation(token, TokenUser, user.data(), size, &size));
  ::CloseHandle(token);
  PSID me = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;

  ASSERT_GT(acl->AceCount, 0);
  for (DWORD i = 0; i < acl->AceCount; ++i) {
    void* ace = nullptr;
    ASSERT_TRUE(::GetAce(acl, i, &ace));
    const auto* header = static_cast<ACE_HEADER*>(ace);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
    EXPECT_TRUE(::EqualSid(sid, me)) << "entry " << i << " lets another account in";
  }
}

// A server of that name that keeps no buffer and never reads (a stuck or hostile viewer): the
// send gives up at once instead of waiting for it.
TEST_F(WinDebugChannel, AServerThatDoesNotReadNeverHoldsTheSender) {
  const std::string path = plat::DebugChannelPath();
  const std::wstring name(path.begin(), path.end());  // ASCII
  HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                     PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 0, 0,
                                     0, nullptr);
  ASSERT_NE(server, INVALID_HANDLE_VALUE) << ::GetLastError();
  OVERLAPPED connect{};
  connect.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::ConnectNamedPipe(server, &connect);

  const std::string text(60000, 'x');
  auto send = std::async(std::launch::async,
                         [&] { return plat::SendDebugMessage(text.data(), text.size()); });
  const bool returned = send.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // Closing the server ends a write that waits for it, so that the test itself ends.
  ::CancelIo(server);
  ::CloseHandle(server);
  ::CloseHandle(connect.hEvent);
  EXPECT_TRUE(returned) << "the send waited for a server that does not read";
  EXPECT_FALSE(send.get()) << "a message nobody read counts as sent";
}

}  // namespace
