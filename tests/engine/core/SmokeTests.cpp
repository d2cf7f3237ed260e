/*
 * Checks that a scene creates a root object that counts its child.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace Brimwell::Engine;

TEST(SceneSmoke, CreatesObjects) {
    Scene scene;
    SceneObject& a = scene.CreateObject("A");
    a.CreateChild("B");
    EXPECT_EQ(a.ChildCount(), 1u);
}
