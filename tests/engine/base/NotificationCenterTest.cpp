/*
 * Checks how a notification center matches posts to observers, and how it copes when callbacks
 * change the registrations during a post. Callbacks append to a list that the tests then compare
 * as a whole, which covers the order and the number of calls together. The address of an integer
 * identifies an observer, and its value is the number written to the record. The fixture makes a
 * fresh center for each test; the last test uses the one shared by the process and has to remove
 * its observer again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/NotificationCenter.h"
#include "engine/base/String.h"

namespace {

// Each observer is an integer slot; calls are recorded as "target:name:object".
class NotificationCenterTest : public ::testing::Test {
 protected:
  // The callback copies the label but holds the fixture and the target as plain pointers, so it
  // must not be called after either is gone.
  rp::NotificationCenter::Callback recorder(int* target, const std::string& label) {
    return [this, target, label](rp::Ref* object) {
      // The cast gives null both for no object and for one that is not a string; either is
      // recorded as "-".
      auto* text = dynamic_cast<rp::String*>(object);
      calls.push_back(std::to_string(*target) + ":" + label + ":" + (text ? text->getText() : "-"));
    };
  }

  rp::NotificationCenter center;
  std::vector<std::string> calls;
  int first = 1;
  int second = 2;
  // These serve as posted objects and also as the senders an observer can be tied to. Two are
  // needed to tell a match from a mismatch.
  rp::String alpha{"alpha"};
  rp::String beta{"beta"};
};

TEST_F(NotificationCenterTest, ObserversHearOnlyTheirNameInRegistrationOrderWithTheObject) {
  center.addObserver(&first, recorder(&first, "pause"), "pause");
  center.addObserver(&second, recorder(&second, "pause"), "pause");
  center.addObserver(&second, recorder(&second, "resume"), "resume");

  center.postNotification("pause", &alpha);
  center.postNotification("resume");
  // Names are matched with their case, so this reaches neither "pause" observer. A name without
  // observers is passed over quietly.
  center.postNotification("Pause");
  center.postNotification("nobody");

  EXPECT_EQ(calls, (std::vector<std::string>{"1:pause:alpha", "2:pause:alpha", "2:resume:-"}));
}

struct SenderCase {
  const char* title;
  bool observeAlpha;  // false: the observer names no sender
  int postedObject;   // 0 none, 1 alpha, 2 beta
  bool heard;
};

// GoogleTest finds this through the argument's namespace and prints the title in place of the raw
// bytes of the struct.
void PrintTo(const SenderCase& c, std::ostream* out) { *out << c.title; }

class NotificationSenderTest : public NotificationCenterTest,
                               public ::testing::WithParamInterface<SenderCase> {};

TEST_P(NotificationSenderTest, SenderRestrictsWhichPostsReachTheObserver) {
  const SenderCase& c = GetParam();
  // A null sender accepts any post, with or without an object. An observer tied to alpha misses a
  // post of beta and also one that carries no object.
  center.addObserver(&first, recorder(&first, "hit"), "hit", c.observeAlpha ? &alpha : nullptr);
  rp::Ref* objects[] = {nullptr, &alpha, &beta};
  center.postNotification("hit", objects[c.postedObject]);
  EXPECT_EQ(calls.size(), c.heard ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotificationSenderTest,
                         ::testing::Values(SenderCase{"AnySenderNoObject", false, 0, true},
                                           SenderCase{"AnySenderSomeObject", false, 2, true},
                                           SenderCase{"ThatSender", true, 1, true},
                                           SenderCase{"OtherSender", true, 2, false},
                                           SenderCase{"NoObjectForASender", true, 0, false}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(NotificationCenterTest, RemoveObserverDropsOneNameAndRemoveAllDropsEverything) {
  center.addObserver(&first, recorder(&first, "a"), "a");
  center.addObserver(&first, recorder(&first, "a-from-alpha"), "a", &alpha);
  center.addObserver(&first, recorder(&first, "b"), "b");
  center.addObserver(&second, recorder(&second, "a"), "a");

  // No sender is given, so both "a" entries of this target go, including the one tied to alpha.
  // Its "b" entry and the other target's "a" stay.
  center.removeObserver(&first, "a");
  center.postNotification("a", &alpha);
  center.postNotification("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"2:a:alpha", "1:b:-"}));

  calls.clear();
  center.removeAllObservers(&first);
  // Removing something that was never registered does nothing, even when the target has no entries
  // left.
  center.removeObserver(&first, "never-added");
  center.postNotification("a");
  center.postNotification("b");
  EXPECT_EQ(calls, (std::vector<std::string>{"2:a:-"}));
}

TEST_F(NotificationCenterTest, RegisteringTheSameTargetNameAndSenderAgainReplacesTheCallback) {
  center.addObserver(&first, recorder(&first, "old"), "tick");
  center.addObserver(&first, recorder(&first, "new"), "tick");
  // The sender is part of what identifies a registration, so this one stands beside the entry for
  // any sender instead of replacing it, and a single post of alpha calls both.
  center.addObserver(&first, recorder(&first, "alpha-only"), "tick", &alpha);
  center.postNotification("tick", &alpha);
  EXPECT_EQ(calls, (std::vector<std::string>{"1:new:alpha", "1:alpha-only:alpha"}));
}

TEST_F(NotificationCenterTest, ObserverRemovingItselfDuringAPostIsCalledOnceAndOutlivesItsCall) {
  // The state lives only in the callback: removing the observer must not destroy it mid-call.
  auto state = std::make_shared<std::string>("still alive");
  center.addObserver(&first, [this, state](rp::Ref*) {
    center.removeAllObservers(&first);
    calls.push_back(*state);
  }, "once");
  // Leaves the callback's copy as the only owner. If the removal destroyed the callback at once,
  // its read of the string afterwards would touch freed memory.
  state.reset();

  center.postNotification("once");
  // Nobody is registered any more, so this post must add nothing to the list.
  center.postNotification("once");
  EXPECT_EQ(calls, (std::vector<std::string>{"still alive"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedByAnEarlierOneInTheSamePostIsNotCalled) {
  center.addObserver(&first, [this](rp::Ref*) {
    calls.push_back("first");
    center.removeObserver(&second, "go");
  }, "go");
  // Registered after the observer that removes it, so the removal happens while the post is still
  // on its way here. Delivering from a list fixed at the start, without looking again, would call
  // it.
  center.addObserver(&second, recorder(&second, "go"), "go");
  center.postNotification("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
  center.addObserver(&first, [this](rp::Ref*) {
    calls.push_back("first");
    center.addObserver(&second, recorder(&second, "go"), "go");
  }, "go");
  center.postNotification("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  // The first observer registers the second again during this post. The entry has the same target,
  // name and sender, so it is replaced and not doubled, and "2:go:-" appears once.
  center.postNotification("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "2:go:-"}));
}

TEST_F(NotificationCenterTest, ReplacingTheRunningCallbackFromInsideItIsSafe) {
  auto state = std::make_shared<std::string>("original");
  center.addObserver(&first, [this, state](rp::Ref*) {
    // Replaces the very registration whose callback is running. The old callback and its captured
    // state must last until it returns, because the next line still reads that state.
    center.addObserver(&first, recorder(&first, "replacement"), "go");
    calls.push_back(*state);
  }, "go");
  state.reset();
  center.postNotification("go");
  // Only the second post reaches the replacement, so the running callback is not followed by its
  // successor within one post.
  center.postNotification("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"original", "1:replacement:-"}));
}

TEST_F(NotificationCenterTest, CallbackReplacedDuringAPostIsTheOneCalledLaterInThatPost) {
  center.addObserver(&first, [this](rp::Ref*) {
    calls.push_back("first");
    center.addObserver(&second, recorder(&second, "new"), "go");
  }, "go");
  // The replacement takes over this existing entry, so it is called in the same post, unlike an
  // observer that is newly added during one.
  center.addObserver(&second, recorder(&second, "old"), "go");
  center.postNotification("go");
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "2:new:-"}));
}

TEST_F(NotificationCenterTest, PostsMayNest) {
  center.addObserver(&first, [this](rp::Ref*) {
    calls.push_back("outer");
    // Posting from inside a callback has to work while the outer post is under way, and the inner
    // observer must have been called by the time the outer post returns.
    center.postNotification("inner", &beta);
  }, "outer");
  center.addObserver(&second, recorder(&second, "inner"), "inner");
  center.postNotification("outer");
  EXPECT_EQ(calls, (std::vector<std::string>{"outer", "2:inner:beta"}));
}

TEST(NotificationCenterShared, IsOneInstanceForTheProcess) {
  rp::NotificationCenter& center = rp::NotificationCenter::shared();
  EXPECT_EQ(&center, &rp::NotificationCenter::shared());
  int target = 0;
  int heard = 0;
  // The name is an ordinary string to the center; the test posts it itself.
  center.addObserver(&target, [&heard](rp::Ref*) { ++heard; }, "event_come_to_foreground");
  rp::NotificationCenter::shared().postNotification("event_come_to_foreground");
  // The callback refers to a local variable and the shared center outlives this test, so the
  // registration has to go before the function returns. The post that follows shows that it has.
  center.removeAllObservers(&target);
  rp::NotificationCenter::shared().postNotification("event_come_to_foreground");
  EXPECT_EQ(heard, 1);
}

}  // namespace
