/*
 * Feeds hand-made SDL events to the input translator and compares the calls that reach a recording
 * app. Mouse and fingers become touches in drawable pixels, arrow keys become tilt and menu keys,
 * Escape becomes back, and focus changes move the app to the background and out again. The
 * translator remembers what is held down, so the order of the events in a list matters. No frames
 * run here, which is why each expected line starts with "0:".
 */
#include "host/SdlInputTranslator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHostApp.h"

namespace {

// The event is zeroed first, so fields not set here have fixed values. A device number of 0 stands
// for an ordinary mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  event.motion.which = which;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, whose
// positions are in window units.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.keysym.sym = code;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

SDL_Event window(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = id;
  return event;
}

class SdlInputTranslatorTest : public ::testing::Test {
 protected:
  SdlInputTranslatorTest() : translator_(app_) {
    // A high-density window: 400 × 300 in window units is 800 × 600 pixels.
    translator_.setViewSize({400, 300}, {800, 600});
  }
  // Returns all calls recorded so far, not just those caused by these events.
  std::vector<std::string> feed(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) translator_.handle(event);
    return app_.calls;
  }

  rptest::RecordingHostApp app_;
  rp::SdlInputTranslator translator_;
};

TEST_F(SdlInputTranslatorTest, TheLeftMouseButtonIsTouchZeroInDrawablePixels) {
  std::vector<std::string> calls = feed({
      mouseMotion(5, 5),
      mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
      mouseMotion(11, 21),
      mouseButton(SDL_MOUSEBUTTONUP, 12, 22),
      mouseMotion(13, 23),
      mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
  });
  // Positions double from window units to pixels, so (10, 20) becomes (20, 40). Motion before the
  // press and after the release gives nothing, and neither does the right button.
  EXPECT_EQ(calls, (std::vector<std::string>{"0:began 0@20,40", "0:moved 0@22,42", "0:ended 0@24,44"}));
}

TEST_F(SdlInputTranslatorTest, MouseEventsMadeFromTouchesAreDropped) {
  // SDL can report a touch a second time as a mouse event under this special device number. Taking
  // both would give the app two touches for one finger.
  EXPECT_FALSE(translator_.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
  EXPECT_FALSE(translator_.handle(mouseMotion(10, 20, SDL_TOUCH_MOUSEID)));
  EXPECT_TRUE(app_.calls.empty());
}

TEST_F(SdlInputTranslatorTest, EachFingerKeepsItsOwnIdWhileItIsDown) {
  std::vector<std::string> calls = feed({
      finger(SDL_FINGERDOWN, 501, 0.5f, 0.5f),
      finger(SDL_FINGERDOWN, 777, 0.25f, 0.5f),
      finger(SDL_FINGERMOTION, 501, 0.5f, 0.25f),
      finger(SDL_FINGERUP, 501, 0.5f, 0.25f),
      // The freed id 1 goes to the next finger; 2 stays with finger 777.
      finger(SDL_FINGERDOWN, 900, 1.0f, 1.0f),
      finger(SDL_FINGERMOTION, 777, 0.0f, 0.0f),
      finger(SDL_FINGERUP, 12345, 0.0f, 0.0f),
  });
  // Finger ids start at 1 because the mouse has 0. The positions are fractions of 800 × 600, so
  // (0.25, 0.5) is (200, 300). The last event lifts a finger that never went down and leaves no
  // call.
  EXPECT_EQ(calls, (std::vector<std::string>{"0:began 1@400,300", "0:began 2@200,300", "0:moved 1@400,150",
                                             "0:ended 1@400,150", "0:began 1@800,600", "0:moved 2@0,0"}));
}

// Held arrows tilt; every press and repeat of an arrow or Enter is also a key for menus.
TEST_F(SdlInputTranslatorTest, ArrowKeysTiltAndAreMenuKeysWithEnterAndEscapeIsBack) {
  std::vector<std::string> calls = feed({
      key(SDL_KEYDOWN, SDLK_LEFT),
      key(SDL_KEYDOWN, SDLK_LEFT, true),
      key(SDL_KEYDOWN, SDLK_UP),
      key(SDL_KEYUP, SDLK_LEFT),
      key(SDL_KEYDOWN, SDLK_RIGHT),
      key(SDL_KEYUP, SDLK_UP),
      key(SDL_KEYUP, SDLK_RIGHT),
      key(SDL_KEYDOWN, SDLK_DOWN),
      key(SDL_KEYUP, SDLK_DOWN),
      key(SDL_KEYDOWN, SDLK_RETURN),
      key(SDL_KEYUP, SDLK_RETURN),
      key(SDL_KEYDOWN, SDLK_KP_ENTER),
      key(SDL_KEYDOWN, SDLK_ESCAPE),
      key(SDL_KEYDOWN, SDLK_ESCAPE, true),
      key(SDL_KEYUP, SDLK_ESCAPE),
      key(SDL_KEYDOWN, SDLK_a),
  });
  // A press sends the tilt before the key, and a repeated arrow sends the key alone because the
  // tilt has not changed. Releasing Left while Up is held clears just the x part. A repeated
  // Escape is dropped, so holding it does not go back twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"0:tilt -0.5 0 0", "0:key left", "0:key left", "0:tilt -0.5 0.5 0",
                                             "0:key up", "0:tilt 0 0.5 0", "0:tilt 0.5 0.5 0", "0:key right",
                                             "0:tilt 0.5 0 0", "0:tilt 0 0 0", "0:tilt 0 -0.5 0", "0:key down",
                                             "0:tilt 0 0 0", "0:key enter", "0:key enter", "0:back"}));
}

TEST_F(SdlInputTranslatorTest, LosingTheFocusCancelsTouchesLevelsTiltAndGoesToTheBackground) {
  std::vector<std::string> calls = feed({
      mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
      finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
      key(SDL_KEYDOWN, SDLK_DOWN),
      window(SDL_WINDOWEVENT_FOCUS_LOST),
      window(SDL_WINDOWEVENT_FOCUS_LOST),
      mouseButton(SDL_MOUSEBUTTONUP, 10, 20),
      window(SDL_WINDOWEVENT_FOCUS_GAINED),
      window(SDL_WINDOWEVENT_FOCUS_GAINED),
  });
  // Touches are cancelled and the tilt is levelled before the app goes to the background, so it
  // does not sleep with input held. The second loss and the second gain add nothing, and the mouse
  // release after the cancel is ignored because that touch is already over.
  EXPECT_EQ(calls, (std::vector<std::string>{"0:began 0@20,40", "0:began 1@400,300", "0:tilt 0 -0.5 0",
                                             "0:key down", "0:cancelled 0@20,40 1@400,300", "0:tilt 0 0 0",
                                             "0:background", "0:foreground"}));
  EXPECT_FALSE(translator_.isBackground());
}

// A level maker's window (--watch) keeps playing while the editor has the focus.
TEST_F(SdlInputTranslatorTest, AWindowThatStaysInFrontOnlyCancelsTouchesAndTiltWhenTheFocusGoes) {
  // The false turns off the move to the background. This translator shares the recording app with
  // the fixture's own, which gets no events in this test.
  rp::SdlInputTranslator watching(app_, false);
  watching.setViewSize({400, 300}, {800, 600});
  for (const SDL_Event& event : {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), key(SDL_KEYDOWN, SDLK_UP),
                                 window(SDL_WINDOWEVENT_FOCUS_LOST), window(SDL_WINDOWEVENT_FOCUS_GAINED)}) {
    watching.handle(event);
    EXPECT_FALSE(watching.isBackground());
  }
  EXPECT_EQ(app_.calls, (std::vector<std::string>{"0:began 0@20,40", "0:tilt 0 0.5 0", "0:key up",
                                                  "0:cancelled 0@20,40", "0:tilt 0 0 0"}));
}

TEST_F(SdlInputTranslatorTest, OtherEventsAreNotInput) {
  // A false result tells the caller that the event was not used, so a quit request is left for the
  // caller to handle.
  EXPECT_FALSE(translator_.handle(window(SDL_WINDOWEVENT_MOVED)));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(translator_.handle(quit));
  EXPECT_TRUE(app_.calls.empty());
}

}  // namespace
