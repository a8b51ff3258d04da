// Script object types: load once, manage per object per frame, unload when a
// frame manages none and at script unload; the current object and its local
// variables; names of missing functions in the report.
#include <gtest/gtest.h>

#include <vector>

#include "CustomObject.h"
#include "CustomObjectTypeManager.h"
#include "ScriptContext.h"
#include "LuaFuncs.h"
#include "ScriptHost.h"
#include "script/ScriptTestFolder.h"

namespace {

// Four functions per type that print what they were called for.
std::string typeFunctions(int type) {
  // The number goes into four global function names. For type 2, lua_manage_2 prints "manage 2 "
  // and the object's first local variable, then adds one to it, so each frame's output shows how
  // many manages that record has had.
  std::string n = std::to_string(type);
  return "function lua_load_" + n + "() print(\"load " + n + "\") end\n" + "function lua_manage_" +
         n + "() print(\"manage " + n +
         " \" .. getObjectLocalVariable1()) setObjectLocalVariable1(getObjectLocalVariable1() + "
         "1) end\n" +
         "function lua_draw_" + n + "() print(\"draw " + n + "\") end\n" + "function lua_unload_" +
         n + "() print(\"unload " + n + "\") end\n";
}

class CustomObjectTypeManagerTest : public testing::Test {
 protected:
  // Points the global cotm at this fixture's manager before any test body runs; the destructor
  // sets it back to null once the host is deleted.
  CustomObjectTypeManagerTest() { cotm = &manager; }
  ~CustomObjectTypeManagerTest() override {
    delete host;
    cotm = nullptr;
  }

  void load(const std::string &source) {
    // Every script gets lua_onUninitGame, so the unload test can check that uninit prints before
    // the types unload.
    folder.writeScript(source + "function lua_onUninitGame() print(\"uninit\") end\n");
    // The load's own output is captured and dropped, so it never appears in what frame returns.
    testing::internal::CaptureStdout();
    host = ScriptHost::loadScript(scriptLibrary, nullptr, nullptr);
    testing::internal::GetCapturedStdout();
    scriptContext.currentState = host->lua;
  }

  // One frame's object pass over the records, as the world runs it.
  std::string frame(std::vector<CustomObject> &records) {
    testing::internal::CaptureStdout();
    // Marks are reset before the pass and idle types are unloaded after it, so a type unloads only
    // in a frame that managed no record of it. In the first test, type 2 unloads at the end of the
    // frame its record went missing.
    manager.endFrameMarks();
    for (CustomObject &record : records)
      manager.manageObject(record, Float3(0, 0, 0));
    manager.unloadIdleTypes();
    return testing::internal::GetCapturedStdout();
  }

  ScriptTestFolder folder;
  CustomObjectTypeManager manager;
  ScriptHost *host = nullptr;
};

TEST_F(CustomObjectTypeManagerTest, TypesLoadOnceManagePerObjectAndUnloadWhenIdle) {
  load(typeFunctions(0) + typeFunctions(2));
  CustomObject a, b, c;
  c.type = 2;
  c.localVariable1 = 10;
  std::vector<CustomObject> records = {a, b, c};
  EXPECT_EQ(frame(records),
            "lua print: load 0\nlua print: manage 0 0\nlua print: manage 0 0\n"
            "lua print: load 2\nlua print: manage 2 10\n");
  EXPECT_EQ(frame(records),
            "lua print: manage 0 1\nlua print: manage 0 1\nlua print: manage 2 11\n");
  // The vector is indexed by type and sized to the highest type seen plus one. Types 0 and 2, used
  // this frame, read 2; type 1, never used, reads 0.
  EXPECT_EQ(manager.customObjectIsUsed, (std::vector<int>{2, 0, 2}));
  // The region of the type-2 object leaves the view.
  records.pop_back();
  EXPECT_EQ(frame(records), "lua print: manage 0 2\nlua print: manage 0 2\nlua print: unload 2\n");
  // The pushed copy is the original c with localVariable1 10, not the record that had counted up
  // to 12, and type 2 loads again before it is managed.
  records.push_back(c);
  EXPECT_EQ(frame(records),
            "lua print: manage 0 3\nlua print: manage 0 3\nlua print: load 2\n"
            "lua print: manage 2 10\n");
  // Script unload: uninit first, then every loaded type in increasing order.
  testing::internal::CaptureStdout();
  host->unloadScript();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "lua print: uninit\nlua print: unload 0\nlua print: unload 2\n");
}

TEST_F(CustomObjectTypeManagerTest, TypeFiveGrowsTheArrayToSix) {
  load(typeFunctions(5));
  CustomObject record;
  record.type = 5;
  std::vector<CustomObject> records = {record};
  frame(records);
  EXPECT_EQ(manager.customObjectIsUsed, (std::vector<int>{0, 0, 0, 0, 0, 2}));
}

TEST_F(CustomObjectTypeManagerTest, DistanceAndCurrentObjectDuringManage) {
  load(
      "function lua_load_1() end\n"
      "function lua_manage_1() local x, y, z = getCurrentObjectPosition()\n"
      "  print(x .. \" \" .. y .. \" \" .. z .. \" \" .. getDistanceToPlayer()) end\n");
  CustomObject record;
  record.type = 1;
  // At (3, 4, 0) with the player at the origin, getDistanceToPlayer gives sqrt(9 + 16) = 5.
  record.position = Float3(3, 4, 0);
  std::vector<CustomObject> records = {record};
  // The player at the origin.
  EXPECT_EQ(frame(records), "lua print: 3 4 0 5\n");
  // The current object outlives the frame and still names the record managed last.
  EXPECT_EQ(CustomObject::currentObject, &records[0]);
}

TEST_F(CustomObjectTypeManagerTest, CurrentObjectIsForgottenWithItsRecord) {
  load("function lua_load_0() end\nfunction lua_manage_0() end\n");
  std::vector<CustomObject> records(2);
  frame(records);
  ASSERT_EQ(CustomObject::currentObject, &records[1]);
  // Erasing the first record overwrites the second's place.
  records.erase(records.begin());
  // Erasing moves the second record into the first slot and destroys the last one, which the
  // current object named; the test requires the pointer to be null after that, and again after
  // clear.
  EXPECT_EQ(CustomObject::currentObject, nullptr);
  frame(records);
  ASSERT_EQ(CustomObject::currentObject, &records[0]);
  records.clear();
  EXPECT_EQ(CustomObject::currentObject, nullptr);
}

TEST_F(CustomObjectTypeManagerTest, MissingFunctionsAndBadTypesEndTheProgram) {
  // Each EXPECT_EXIT runs its block in a child process that must exit with code 1 and print the
  // message; here a type with no load function fails at its load.
  EXPECT_EXIT(
      {
        load("");
        CustomObject record;
        record.type = 7;
        manager.manageObject(record, Float3(0, 0, 0));
      },
      testing::ExitedWithCode(1),
      literal("Message: lua ('calling function lua_load_7'): attempt to call a nil value"));
  // Here the load function exists and runs, so the failure comes one call later, at the missing
  // manage function.
  EXPECT_EXIT(
      {
        load("function lua_load_3() end\n");
        CustomObject record;
        record.type = 3;
        manager.manageObject(record, Float3(0, 0, 0));
      },
      testing::ExitedWithCode(1),
      literal("Message: lua ('calling function lua_manage_3'): attempt to call a nil value"));
  // Negative and very large types end the program with a range message rather than a
  // missing-function one; SCOPED_TRACE names the type in any failure.
  for (int type : {-1, 70000, INT32_MAX}) {
    SCOPED_TRACE(type);
    EXPECT_EXIT(
        {
          load("");
          CustomObject record;
          record.type = type;
          manager.manageObject(record, Float3(0, 0, 0));
        },
        testing::ExitedWithCode(1), "a script object type number out of range");
  }
}

}  // namespace
