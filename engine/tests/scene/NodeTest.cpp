#include "scene/Node.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace qe {
namespace {

using NodeTest = testing::EngineFixture;

TEST_F(NodeTest, ChildOnAPageEntersTheStage) {
    Scene* page = startPage();
    Node* child = Node::create();
    page->addChild(child);
    EXPECT_TRUE(child->isRunning());
    child->removeFromParent();
}

}  // namespace
}  // namespace qe
