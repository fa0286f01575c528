// TModEngine against a recording stand-in of the player library: which entry points are called,
// in which order, and what happens when the library cannot be loaded or lacks an entry point.
#include "music/mod_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/message_box.h"

namespace {

// What the fake library's entry points saw; static because entry points are plain functions.
struct Calls {
  // The library's load and unload and its entry points write to this one log, so the order between
  // them can be checked too.
  std::vector<std::string> log;
  int playResult = 1;
  int stopResult = 1;
};
// Points to the running fixture's calls_ from SetUp until TearDown. The fakes use it without a
// check, so an engine has to be destroyed before TearDown; engines local to a test body are.
Calls* calls = nullptr;

extern "C" int FakeInit(int device, std::uint32_t frequency, std::uint32_t flags) {
  calls->log.push_back("init " + std::to_string(device) + " " + std::to_string(frequency) + " " +
                       std::to_string(flags));
  return 1;
}
extern "C" int FakeLoad(int memory, const void* file, std::uint32_t offset, std::uint32_t length,
                        std::uint32_t flags) {
  // The file argument is read as a null-terminated path, which fits the engine's loading from disk
  // with memory 0.
  calls->log.push_back("load " + std::to_string(memory) + " " + static_cast<const char*>(file) + " " +
                       std::to_string(offset) + " " + std::to_string(length) + " " + std::to_string(flags));
  return 1;
}
extern "C" int FakePlay() {
  calls->log.push_back("play");
  return calls->playResult;
}
extern "C" int FakeStop() {
  calls->log.push_back("stop");
  return calls->stopResult;
}
extern "C" void FakeFree() { calls->log.push_back("free"); }

// Resolves the five entry points by name to the fakes above. Clearing loads makes Load fail, and
// setting missing hides one entry point; both are read at call time, so a test can change them
// after the engine has been built.
class FakeLibrary : public audio::PlayerLibrary {
 public:
  bool loads = true;
  std::string missing;
  bool Load() override {
    calls->log.push_back(loads ? "library load" : "library load failed");
    return loads;
  }
  void* Symbol(std::string_view name) override {
    if (name == missing) return nullptr;
    if (name == "ModPlayer_Init") return reinterpret_cast<void*>(&FakeInit);
    if (name == "ModPlayer_MusicLoad") return reinterpret_cast<void*>(&FakeLoad);
    if (name == "ModPlayer_MusicPlay") return reinterpret_cast<void*>(&FakePlay);
    if (name == "ModPlayer_MusicStop") return reinterpret_cast<void*>(&FakeStop);
    if (name == "ModPlayer_MusicFree") return reinterpret_cast<void*>(&FakeFree);
    return nullptr;
  }
  void Unload() override { calls->log.push_back("library unload"); }
};

class ModEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls = &calls_;
    previous_ = win::InstallMessageBoxPresenter([this](const std::string& text, const std::string& caption,
                                                       unsigned flags) {
      boxes_.push_back(caption + "|" + text + "|" + std::to_string(flags));
    });
  }
  void TearDown() override {
    win::InstallMessageBoxPresenter(previous_);
    calls = nullptr;
  }
  // The engine owns the library. The pointer handed back through the parameter lets a test adjust
  // it, and is valid only while that engine lives.
  std::unique_ptr<music::TModEngine> MakeEngine(FakeLibrary*& library) {
    auto owned = std::make_unique<FakeLibrary>();
    library = owned.get();
    return std::make_unique<music::TModEngine>(nullptr, std::move(owned));
  }
  // Empties the log as it returns it, so each check sees just the calls made since the previous
  // one.
  std::vector<std::string> TakeLog() { return std::exchange(calls_.log, {}); }

  Calls calls_;
  std::vector<std::string> boxes_;
  win::MessageBoxPresenter previous_;
};

using Log = std::vector<std::string>;

TEST_F(ModEngineTest, PlayLoadsTheLibraryOnceThenInitsLoadsLoopingAndPlays) {
  FakeLibrary* library = nullptr;
  auto engine = MakeEngine(library);
  EXPECT_TRUE(engine->Play("/tmp/song1.xm"));
  // The numbers after init are device, frequency and flags; those after load are memory, then the
  // path, offset, length and flags.
  EXPECT_EQ(TakeLog(), (Log{"library load", "init -1 44100 0", "load 0 /tmp/song1.xm 0 0 5", "play"}));
  // A second Play without Stop: init and load again, nothing freed by the engine in between.
  calls_.playResult = 0;
  EXPECT_FALSE(engine->Play("/tmp/song2.mod")) << "Play returns the play result";
  // No second "library load" appears, so the library stays loaded between plays.
  EXPECT_EQ(TakeLog(), (Log{"init -1 44100 0", "load 0 /tmp/song2.mod 0 0 5", "play"}));
}

TEST_F(ModEngineTest, StopFreesOnlyWhatItStoppedAndPauseNeverFrees) {
  FakeLibrary* library = nullptr;
  auto engine = MakeEngine(library);
  EXPECT_FALSE(engine->Stop()) << "Stop before any Play";
  EXPECT_FALSE(engine->Pause());
  EXPECT_TRUE(TakeLog().empty()) << "nothing may be called before the library is loaded";
  engine->Play("a.xm");
  TakeLog();
  EXPECT_TRUE(engine->Pause());
  EXPECT_EQ(TakeLog(), Log{"stop"});
  EXPECT_TRUE(engine->Stop());
  EXPECT_EQ(TakeLog(), (Log{"stop", "free"}));
  // From here the fake stop reports failure, and the engine has to pass that on and leave out the
  // free.
  calls_.stopResult = 0;
  EXPECT_FALSE(engine->Stop());
  EXPECT_EQ(TakeLog(), Log{"stop"}) << "nothing to free when the stop failed";
}

TEST_F(ModEngineTest, DestructionStopsFreesAndUnloadsOnlyWhenLoaded) {
  FakeLibrary* library = nullptr;
  // An engine that never played has not loaded its library, so its destruction must not log even
  // an unload.
  MakeEngine(library).reset();
  EXPECT_TRUE(TakeLog().empty());
  auto engine = MakeEngine(library);
  engine->Play("a.xm");
  TakeLog();
  engine.reset();
  // The first two entries are what a successful Stop logs; destruction then frees once more before
  // it unloads the library.
  EXPECT_EQ(TakeLog(), (Log{"stop", "free", "free", "library unload"}));
}

TEST_F(ModEngineTest, ALibraryThatCannotBeLoadedWarnsAndLaterPlaysTryAgain) {
  FakeLibrary* library = nullptr;
  auto engine = MakeEngine(library);
  library->loads = false;
  EXPECT_FALSE(engine->Play("a.xm"));
  // The failure is not remembered: the second Play tries the load again and raises a second box.
  EXPECT_FALSE(engine->Play("a.xm"));
  EXPECT_EQ(TakeLog(), (Log{"library load failed", "library load failed"}));
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0], "Music Engine : Error|Cannot Load Module Engine|" + std::to_string(win::MB_ICONWARNING));
  EXPECT_FALSE(engine->Stop());
  // The same engine recovers once the library can be loaded, without being built anew.
  library->loads = true;
  EXPECT_TRUE(engine->Play("a.xm"));
  EXPECT_TRUE(engine->LibLoaded());
}

TEST_F(ModEngineTest, AMissingEntryPointRaisesAndLeavesTheEngineUnloaded) {
  for (const char* name : {"ModPlayer_Init", "ModPlayer_MusicLoad", "ModPlayer_MusicPlay", "ModPlayer_MusicStop",
                           "ModPlayer_MusicFree"}) {
    // Each name gets a fresh engine. The log is taken before that engine is destroyed, so anything
    // its destructor logged would show up at the head of the next pass.
    FakeLibrary* library = nullptr;
    auto engine = MakeEngine(library);
    library->missing = name;
    EXPECT_THROW(engine->Play("a.xm"), std::runtime_error) << name;
    EXPECT_FALSE(engine->LibLoaded());
    // The load itself succeeded, so the engine has to unload the library again before the
    // exception leaves Play.
    EXPECT_EQ(TakeLog(), (Log{"library load", "library unload"})) << name;
  }
}

}  // namespace
