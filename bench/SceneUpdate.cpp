// Per-frame cost of the scene graph's clock for 10 000 running nodes: the scheduler's per-node
// updates and the action manager stepping two repeating actions per node. "per_node" is the time
// per node per frame; the bare loop does the same per-node work by direct calls, so the ratio of the
// two is the price of the scheduler and actions, which holds on a noisy machine.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/actions/MoveBy.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kNodes = 10000;
constexpr float kStep = 1 / 60.0f;

class Mover final : public rp::Node {
 public:
  void update(float dt) override { elapsed_ += dt; }

 private:
  float elapsed_ = 0;
};

void perNode(benchmark::State& state) {
  state.counters["per_node"] =
      benchmark::Counter(kNodes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SchedulerAndActions(benchmark::State& state) {
  rp::Director* director = rp::Director::shared();
  director->reset();
  rp::Scene* scene = rp::Scene::create();
  director->runWithScene(scene);
  for (int i = 0; i < kNodes; ++i) {
    auto* node = new Mover();
    scene->addChild(node);
    node->release();
    node->scheduleUpdate();
    node->runAction(rp::RepeatForever::create(
        rp::Sequence::create({rp::MoveBy::create(1, {10, 0}), rp::MoveBy::create(1, {-10, 0})})));
    node->runAction(rp::RepeatForever::create(rp::RotateBy::create(0.5f, 90)));
  }
  rp::AutoreleasePool::shared().drain();
  for (auto _ : state) director->mainLoop(kStep);
  perNode(state);
  director->reset();
}
BENCHMARK(BM_SchedulerAndActions)->Unit(benchmark::kMicrosecond);

// The same per-node work without the scheduler and actions: the update call, a position and a
// rotation step.
void BM_BareLoop(benchmark::State& state) {
  rp::Director::shared()->reset();
  std::vector<rp::RefPtr<rp::Node>> nodes;
  for (int i = 0; i < kNodes; ++i) nodes.push_back(rp::RefPtr<rp::Node>::adopt(new Mover()));
  for (auto _ : state) {
    for (const rp::RefPtr<rp::Node>& node : nodes) {
      node->update(kStep);
      node->setPosition(node->getPosition() + rp::Point(10 * kStep, 0));
      node->setRotation(node->getRotation() + 180 * kStep);
    }
    benchmark::ClobberMemory();
  }
  perNode(state);
}
BENCHMARK(BM_BareLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
