/*
 * Exercises a notification center that delivers posted names to callbacks, each registered under
 * an owner address and a name. The fixture supplies a fresh center, three owner addresses and a
 * list to which callbacks append labels, so comparing that list checks both who was called and in
 * which order. Reference-counted payloads with a destruction flag show how long a posted object
 * stays alive. The later tests change the registrations, release the object or post again from
 * inside a callback, where delivery has to stay consistent.
 */
#include "base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ref.h"

namespace {

// Writes true through the caller's pointer when the last reference goes, so the flag must outlive
// the payload.
class Payload : public qe::Ref {
public:
    explicit Payload(bool* destroyed) : destroyed_(destroyed) {}
    ~Payload() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

// Each test uses its own center so observers of one test never leak into another.
class NotificationCenterTest : public ::testing::Test {
protected:
    qe::NotificationCenter center_;
    std::vector<std::string> calls_;
    // Just the addresses serve as owner keys; the values are not read.
    int a_ = 0, b_ = 0, c_ = 0;  // owners
    auto recorder(const std::string& label) {
        return [this, label](qe::Ref*) { calls_.push_back(label); };
    }
};

}  // namespace

TEST_F(NotificationCenterTest, ObserversOfTheNameAreCalledInOrderWithTheObject) {
    bool destroyed = false;
    auto* payload = new Payload(&destroyed);
    qe::Ref* seen = nullptr;
    center_.addObserver(&a_, "event_come_to_foreground", recorder("a"));
    center_.addObserver(&b_, "event_come_to_foreground", [&](qe::Ref* object) {
        seen = object;
        calls_.push_back("b");
    });
    center_.addObserver(&c_, "other", recorder("c"));
    center_.post("event_come_to_foreground", payload);
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(seen, payload);
    center_.post("nobody_listens");
    // This gives up the reference from new. The flag turning true shows that the center kept none
    // after the post.
    payload->release();
    EXPECT_TRUE(destroyed);
}

TEST_F(NotificationCenterTest, SameOwnerAndNameIsObservedOnce) {
    EXPECT_TRUE(center_.addObserver(&a_, "n", recorder("first")));
    EXPECT_FALSE(center_.addObserver(&a_, "n", recorder("second")));
    // b_ does not observe "n" yet, so this refusal comes from the null callback and not from the
    // duplicate rule.
    EXPECT_FALSE(center_.addObserver(&b_, "n", nullptr));
    EXPECT_TRUE(center_.addObserver(&a_, "m", recorder("m")));
    center_.post("n");
    EXPECT_EQ(calls_, (std::vector<std::string>{"first"}));
}

TEST_F(NotificationCenterTest, RemovalByNameAndByOwner) {
    center_.addObserver(&a_, "n", recorder("a-n"));
    center_.addObserver(&a_, "m", recorder("a-m"));
    center_.addObserver(&b_, "n", recorder("b-n"));
    center_.removeObserver(&a_, "n");
    center_.removeObserver(&c_, "n");  // not observing: nothing
    center_.post("n");
    center_.post("m");
    EXPECT_EQ(calls_, (std::vector<std::string>{"b-n", "a-m"}));
    // The count is 1 because "n" was already removed for this owner and just "m" is left.
    EXPECT_EQ(center_.removeAllObservers(&a_), 1);
    EXPECT_FALSE(center_.isObserving(&a_, "m"));
    EXPECT_TRUE(center_.isObserving(&b_, "n"));
}

TEST_F(NotificationCenterTest, ChangesDuringAPostAreSafe) {
    // a removes itself and c; b adds a new observer, which only the next post reaches.
    center_.addObserver(&a_, "n", [&](qe::Ref*) {
        calls_.push_back("a");
        center_.removeObserver(&a_, "n");
        center_.removeAllObservers(&c_);
    });
    center_.addObserver(&b_, "n", [&](qe::Ref*) {
        calls_.push_back("b");
        // The address of calls_ acts as a fourth owner. In the second post b adds it again, but
        // the pair already exists, so "late" still appears once.
        center_.addObserver(&calls_, "n", recorder("late"));
    });
    center_.addObserver(&c_, "n", recorder("c"));
    center_.post("n");
    EXPECT_EQ(calls_, (std::vector<std::string>{"a", "b"}));
    calls_.clear();
    center_.post("n");
    EXPECT_EQ(calls_, (std::vector<std::string>{"b", "late"}));
}

TEST_F(NotificationCenterTest, ObjectOutlivesAnObserverThatReleasesIt) {
    bool destroyed = false;
    auto* payload = new Payload(&destroyed);
    bool aliveInSecond = false;
    // Without a reference held by the center during the post, this release would destroy the
    // payload before b runs.
    center_.addObserver(&a_, "n",
                        [&](qe::Ref* object) { object->release(); });  // drops the poster's reference
    center_.addObserver(&b_, "n", [&](qe::Ref*) { aliveInSecond = !destroyed; });
    center_.post("n", payload);
    EXPECT_TRUE(aliveInSecond);
    EXPECT_TRUE(destroyed);
}

TEST_F(NotificationCenterTest, NestedPostsReachEveryObserver) {
    center_.addObserver(&a_, "outer", [&](qe::Ref*) {
        calls_.push_back("outer");
        center_.post("inner");
    });
    center_.addObserver(&b_, "inner", recorder("inner"));
    center_.post("outer");
    EXPECT_EQ(calls_, (std::vector<std::string>{"outer", "inner"}));
}
