// Forms and the message loop on the memory display: ownership, the hit test gating mouse events,
// dragging, paints, the idle handler's Done flag, the close protocol and exception routing.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/app/application.h"
#include "platform/display/memory_display.h"

namespace {

using app::InputEvent;

// Exercises component ownership and the form's message loop without a real window system. Tests
// push input events into the memory display, then let ProcessMessages or Run deliver them to a
// TestForm. Probe and TestForm write what happens to them into string logs, so the order of events
// can be compared. A Probe keeps a pointer to its log and writes to it on destruction, so the log
// has to outlive it.
class Probe : public app::TComponent {
 public:
  Probe(app::TComponent* owner, std::vector<std::string>* log, std::string name)
      : TComponent(owner), log_(log), name_(std::move(name)) {}
  ~Probe() override { log_->push_back("destroy " + name_); }
  void Loaded() override { log_->push_back("loaded " + name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST(Component, OwnerListsInOrderAndDestroysLastFirst) {
  std::vector<std::string> log;
  {
    app::TComponent owner(nullptr);
    new Probe(&owner, &log, "a");
    auto* b = new Probe(&owner, &log, "b");
    new Probe(&owner, &log, "c");
    ASSERT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.Components(1), b);
    // Removing detaches b without destroying it, so the test deletes it itself and the owner later
    // destroys just c and a.
    owner.RemoveComponent(b);
    EXPECT_EQ(owner.ComponentCount(), 2);
    delete b;
  }
  EXPECT_EQ(log, (std::vector<std::string>{"destroy b", "destroy c", "destroy a"}));
}

// A form whose hit test makes the left half of the client area drag the window.
class TestForm : public app::TForm {
 public:
  explicit TestForm(app::TComponent* owner) : TForm(owner) {
    SetBorderStyle(app::bsNone);
    SetClientWidth(200);
    SetClientHeight(100);
    OnMouseDown = [this](app::TComponent*, app::TMouseButton b, app::TShiftState, int x, int y) {
      log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    OnPaint = [this](app::TComponent*) { log.push_back("paint"); };
    OnCreate = [this](app::TComponent*) { log.push_back("create"); };
  }
  std::vector<std::string> log;

 protected:
  void WndProc(app::TMessage& message) override {
    // The base class runs first because it sets a Result of its own, which the lines below then
    // replace for the left half.
    TForm::WndProc(message);
    if (message.Msg == app::WM_NCHITTEST) {
      // The hit test message carries screen coordinates. With the form at 50,40, screen point
      // 60,50 becomes client point 10,10, which lies in the dragging half.
      win::POINT p = ScreenToClient({static_cast<int>(app::LowWord(message.LParam)),
                                     static_cast<int>(app::HighWord(message.LParam))});
      if (p.x < 100) message.Result = app::HTCAPTION;
    }
    if (message.Msg == app::WM_MOVE) log.push_back("move");
  }
};

class FormTest : public ::testing::Test {
 protected:
  FormTest() {
    auto memory = std::make_unique<display::MemoryDisplay>();
    display_ = memory.get();
    // The application takes ownership of the display; display_ stays behind as a plain pointer for
    // pushing events and looking at the window.
    application_.SetDisplay(std::move(memory));
    application_.CreateForm(form_);
    form_->SetBounds(50, 40);
  }
  // Builds a mouse event in client coordinates for the form's window.
  InputEvent Pointer(InputEvent::Kind kind, int x, int y, app::TMouseButton button = app::mbLeft) {
    InputEvent e;
    e.kind = kind;
    e.window = form_->Handle();
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
  }

  app::TApplication application_;
  display::MemoryDisplay* display_ = nullptr;
  TestForm* form_ = nullptr;
};

TEST_F(FormTest, OnlyClientHitsReachTheMouseEventsAndCaptionHitsDrag) {
  display_->Push(Pointer(InputEvent::MouseDown, 150, 20, app::mbRight));
  display_->Push(Pointer(InputEvent::MouseUp, 150, 20, app::mbRight));
  display_->Push(Pointer(InputEvent::MouseDown, 10, 10));  // drags from here
  display_->Push(Pointer(InputEvent::MouseMove, 40, 15));  // 30 right, 5 down
  application_.ProcessMessages();
  EXPECT_EQ(std::count(form_->log.begin(), form_->log.end(), "down 1 150,20"), 1);
  // The left press at 10,10 hit the caption area, so it must not appear as a second "down" entry.
  EXPECT_EQ(std::count_if(form_->log.begin(), form_->log.end(), [](auto& s) { return s.rfind("down", 0) == 0; }), 1);
  // The drag adds 30 and 5 to the starting position: 50 + 30 = 80 and 40 + 5 = 45.
  EXPECT_EQ(form_->Left(), 80);
  EXPECT_EQ(form_->Top(), 45);
  EXPECT_EQ(form_->log.back(), "move");
  // Drags takes screen coordinates, so the form's new position is added: client x 5 is in the
  // dragging half, 150 is not.
  EXPECT_TRUE(display_->LastWindow()->Drags(80 + 5, 45 + 5));
  EXPECT_FALSE(display_->LastWindow()->Drags(80 + 150, 45 + 5));
}

TEST_F(FormTest, IdleRunsUntilDoneAndThePaintComesFirst) {
  int idleCalls = 0;
  application_.OnIdle = [&](app::TComponent*, bool& done) {
    ++idleCalls;
    // Leaving done false asks for another idle call at once; the third call closes the form, which
    // ends Run.
    done = false;
    if (idleCalls == 3) form_->Close();
  };
  application_.Run();
  EXPECT_EQ(idleCalls, 3);
  EXPECT_TRUE(application_.Terminated());
  EXPECT_EQ(form_->log.front(), "create");
  // Three idle rounds with nothing changed must not cause more than one paint.
  EXPECT_EQ(std::count(form_->log.begin(), form_->log.end(), "paint"), 1);
}

TEST_F(FormTest, CloseQueryCanRefuseAndOnCloseRunsBeforeTheEnd) {
  bool allow = false;
  int closes = 0;
  form_->OnCloseQuery = [&](app::TComponent*, bool& canClose) { canClose = allow; };
  form_->OnClose = [&](app::TComponent*, app::TCloseAction&) { ++closes; };
  form_->Close();
  EXPECT_FALSE(application_.Terminated());
  // The second attempt comes as a close request from the window system, so both ways of closing
  // have to ask OnCloseQuery.
  allow = true;
  InputEvent close;
  close.kind = InputEvent::CloseRequest;
  close.window = form_->Handle();
  display_->Push(close);
  application_.ProcessMessages();
  // One call, not two: the refused attempt must not have reached OnClose.
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(application_.Terminated());
}

TEST_F(FormTest, ExceptionsFromHandlersAndIdleGoToTheExceptionEvent) {
  std::vector<std::string> errors;
  application_.OnException = [&](app::TComponent* sender, const std::exception& e) {
    // The sender tells the two routes apart: a handler's exception arrives with the form as
    // sender, an idle exception with another object.
    errors.push_back(std::string(sender == form_ ? "form: " : "app: ") + e.what());
  };
  form_->OnKeyDown = [](app::TComponent*, app::TKey&, app::TShiftState) { throw std::runtime_error("key"); };
  InputEvent key;
  key.kind = InputEvent::KeyDown;
  key.window = form_->Handle();
  key.key = app::VK_ESCAPE;
  display_->Push(key);
  int calls = 0;
  application_.OnIdle = [&](app::TComponent*, bool& done) {
    done = false;
    if (++calls == 1) throw std::runtime_error("idle");
    // Reached on the second idle call, which shows that the loop went on after the first one
    // threw.
    application_.Terminate();
  };
  application_.Run();
  EXPECT_EQ(errors, (std::vector<std::string>{"form: key", "app: idle"}));
}

TEST_F(FormTest, ClientSizeChangesReachTheWindowAndRaiseSizeMessagesOnce) {
  // Asked for before the counter is installed, so messages raised by this call are not counted.
  form_->Handle();
  int sizes = 0;
  auto old = form_->WindowProc;
  form_->WindowProc = [&](app::TMessage& m) {
    if (m.Msg == app::WM_SIZE) ++sizes;
    // Passing each message on keeps the form's normal handling in place while sizes are counted.
    old(m);
  };
  form_->SetClientWidth(596);
  form_->SetClientWidth(596);
  form_->SetClientHeight(692);
  // Three calls but two changes: width 200 to 596, the same width again without a message, then
  // height 100 to 692.
  EXPECT_EQ(sizes, 2);
  EXPECT_EQ(display_->LastWindow()->ClientWidth(), 596);
  EXPECT_EQ(display_->LastWindow()->ClientHeight(), 692);
  EXPECT_TRUE(display_->LastWindow()->Borderless());
}

}  // namespace
