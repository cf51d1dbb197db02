/*
 * Counts destructor runs to pin down when a reference-counted object dies: on its last release, on
 * a pool drain, or when a smart pointer lets go. The autorelease tests work on the process-wide
 * pool, so they drain what they queued before their local death counter goes out of scope. An
 * object left in the pool would later write through a dangling pointer.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace {

class Probe : public rp::Ref {
 public:
  explicit Probe(int* deaths) : deaths_(deaths) {}
  ~Probe() override { ++*deaths_; }

 private:
  int* deaths_;
};

}  // namespace

TEST(Ref, NewObjectHasOneReferenceAndDiesOnLastRelease) {
  int deaths = 0;
  auto* probe = new Probe(&deaths);
  EXPECT_EQ(probe->retainCount(), 1u);
  probe->retain();
  probe->release();
  EXPECT_EQ(deaths, 0);
  probe->release();
  EXPECT_EQ(deaths, 1);
}

TEST(Ref, AutoreleaseReleasesOncePerCallWhenThePoolDrains) {
  int deaths = 0;
  auto* probe = new Probe(&deaths);
  probe->retain();
  // The count is 2 here, so the object dies only if both calls queue a release of their own.
  probe->autorelease();
  probe->autorelease();
  EXPECT_EQ(deaths, 0);
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(rp::AutoreleasePool::shared().size(), 0u);
}

TEST(Ref, ObjectAutoreleasedWhileDrainingWaitsForTheNextDrain) {
  int deaths = 0;
  class Chain : public rp::Ref {
   public:
    Chain(int* deaths, rp::Ref* next) : deaths_(deaths), next_(next) {}
    ~Chain() override {
      ++*deaths_;
      if (next_) next_->autorelease();
    }
    int* deaths_;
    rp::Ref* next_;
  };
  auto* tail = new Probe(&deaths);
  (new Chain(&deaths, tail))->autorelease();
  rp::AutoreleasePool::shared().drain();
  // The first drain destroys the Chain, whose destructor queues tail behind it.
  EXPECT_EQ(deaths, 1);
  rp::AutoreleasePool::shared().drain();
  EXPECT_EQ(deaths, 2);
}

TEST(RefPtr, RetainsOnCopyAndAdoptsWithoutRetaining) {
  int deaths = 0;
  {
    auto owner = rp::RefPtr<Probe>::adopt(new Probe(&deaths));
    EXPECT_EQ(owner->retainCount(), 1u);
    rp::RefPtr<Probe> copy = owner;
    EXPECT_EQ(owner->retainCount(), 2u);
    rp::RefPtr<Probe> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(owner->retainCount(), 2u);
    moved = nullptr;
    EXPECT_EQ(owner->retainCount(), 1u);
  }
  EXPECT_EQ(deaths, 1);
}
