// The engine's service list: look-ups by type, additions during a frame, misuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One list for all the services, so the order of calls between them can be compared. The fixture
// empties it before each test.
std::vector<std::string> gSteps;

// Writes its name and the phase for every call, which turns the engine's walks over its services
// into a list of strings.
class Logged : public EngineService {
public:
    explicit Logged(std::string name) : _name(std::move(name)) {}
    const char* ServiceName() const override { return _name.c_str(); }
    void PollEvents() override { gSteps.push_back(_name + " events"); }
    void Advance(float, float) override { gSteps.push_back(_name + " advance"); }
    void EndFrame() override { gSteps.push_back(_name + " end"); }

private:
    std::string _name;
};

class Late : public Logged {
public:
    Late() : Logged("late") {}
};

// Adds a service while the events are polled, as a click handler's lazy look-up does.
class Clicker : public Logged {
public:
    Clicker() : Logged("clicker") {}
    void PollEvents() override {
        Logged::PollEvents();
        Engine& engine = Engine::Current();
        // Adds the service only if it isn't there, so the second frame finds the first one and
        // adds nothing.
        if (!engine.Service<Late>()) {
            engine.AddService(std::make_unique<Late>());
            // Looked up again inside the same walk, to prove that an added service doesn't have to
            // wait for the next frame to be found.
            foundAtOnce = engine.Service<Late>() != nullptr;
        }
    }
    bool foundAtOnce = false;
};

class Base : public EngineService {
public:
    const char* ServiceName() const override { return "base"; }
};
class Derived : public Base {
public:
    const char* ServiceName() const override { return "derived"; }
};

class ServicesTest : public testing_support::EngineTest {
protected:
    ServicesTest() { gSteps.clear(); }
};

TEST_F(ServicesTest, OneAddedDuringAFrameIsFoundAtOnceAndJoinsTheNextWalk) {
    // The only service, so the list must grow while it is being walked.
    auto& clicker = E().AddService(std::make_unique<Clicker>());
    Frames(1);
    EXPECT_TRUE(clicker.foundAtOnce);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"clicker events", "clicker advance", "late advance",
                                                "clicker end", "late end"}))
        << "added while the events were polled, it was not polled in that walk";
    // Cleared so that the second frame is compared alone; from here on the late service takes part
    // in all three phases.
    gSteps.clear();
    Frames(1);
    EXPECT_EQ(gSteps, (std::vector<std::string>{"clicker events", "late events", "clicker advance",
                                                "late advance", "clicker end", "late end"}));
}

TEST_F(ServicesTest, FoundByTheTypeTheyWereAddedAs) {
    EXPECT_EQ(E().Service<Base>(), nullptr);
    // The type given to the call is the key, not the object's own class. It is found as Base,
    // while the virtual name still answers "derived".
    Base& base = E().AddService<Base>(std::make_unique<Derived>());
    EXPECT_EQ(E().Service<Base>(), &base);
    EXPECT_STREQ(E().Service<Base>()->ServiceName(), "derived");
    auto& logged = E().AddService(std::make_unique<Logged>("plain"));
    EXPECT_EQ(E().Service<Logged>(), &logged);
    EXPECT_EQ(E().Service<Base>(), &base);
    // Late derives from Logged, but a plain Logged is no Late, so the look-up gives null.
    EXPECT_EQ(E().Service<Late>(), nullptr);

    Engine other;
    EXPECT_EQ(other.Service<Logged>(), nullptr) << "each engine has its own list";
}

using ServicesDeathTest = ServicesTest;

TEST_F(ServicesDeathTest, MisuseStopsDebugBuilds) {
    // Runs each death test in a freshly started copy of the program instead of a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    E().AddService(std::make_unique<Logged>("first"));
    // In a debug build the statement must end the process with this message; in a release build it
    // is simply run and has to survive.
    EXPECT_DEBUG_DEATH(E().AddService(std::make_unique<Logged>("second")), "already added");
    E().AddService(std::make_unique<Derived>());
    // The service is a Base but was added as Derived, so asking for the base type counts as misuse
    // and not as a plain miss.
    EXPECT_DEBUG_DEATH(E().Service<Base>(), "not added as");
}

}  // namespace
