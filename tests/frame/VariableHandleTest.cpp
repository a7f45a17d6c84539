// Handles on variables (what the main loop reads every step): they follow new values, removal and
// re-creation of their variable, and a store replaced by assignment.
#include <gtest/gtest.h>

#include "engine/frame/VariableStore.h"
#include "engine/frame/QELMasterFrame.h"

namespace {

TEST(VariableHandle, FollowsItsVariableThroughChanges) {
  VariableStore store;
  const VariableStore::Handle frametime = store.HandleOf(QELMasterFrame::kFrameTimeSetting);
  EXPECT_EQ(frametime.GetInt(), 0);  // missing
  store.SetInt(QELMasterFrame::kFrameTimeSetting, 50);
  EXPECT_EQ(frametime.GetInt(), 50);
  store.SetValue(QELMasterFrame::kFrameTimeSetting, " 30x");
  EXPECT_EQ(frametime.GetInt(), 30);
  EXPECT_EQ(frametime.GetValue(), " 30x");
  for (int i = 0; i < 100; ++i)
    store.SetInt("other" + std::to_string(i), i);  // new nodes around it
  EXPECT_EQ(frametime.GetInt(), 30);
  store.Erase(QELMasterFrame::kFrameTimeSetting);
  EXPECT_EQ(frametime.GetInt(), 0);
  store.SetInt(QELMasterFrame::kFrameTimeSetting, 20);
  EXPECT_EQ(frametime.GetInt(), 20);
  store.Clear();
  EXPECT_EQ(frametime.GetValue(), "");

  VariableStore loaded;
  loaded.SetInt(QELMasterFrame::kFrameTimeSetting, 40);
  store = loaded;
  EXPECT_EQ(frametime.GetInt(), 40);
  loaded.SetInt(QELMasterFrame::kFrameTimeSetting, 10);  // the copy is its own
  EXPECT_EQ(frametime.GetInt(), 40);
}

}  // namespace
